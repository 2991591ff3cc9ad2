// SPDX-License-Identifier: GPL-2.0-or-later
#include "CommandLine.h"

#include "dvd/DiscTracks.h"
#include "dvd/DvdAddress.h"
#include "dvd/DvdDisc.h"
#include "platform/TimeText.h"
#include "profiles/BitRates.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <climits>
#include <unistd.h>

namespace tw {

namespace {

QString audioRateText(const EncoderChoices &choices)
{
    const int q = std::clamp(choices.audioQuality, 0, 4);
    if (isAmrExtension(choices.extension))
        return QString::number(qRound(kAmrBitRates[q] * 1000));
    return QString::number(kAudioBitRates[q] * 1000);
}

// Width / height rounded to five significant digits, written with four decimals.
QString aspectText(int width, int height)
{
    const double ratio = static_cast<double>(width) / height;
    const double rounded = QString::number(ratio, 'g', 5).toDouble();
    return QString::number(rounded, 'f', 4);
}

struct Segment {
    QString text;
    bool isPath = false;
};

QList<Segment> segments(const EncoderRecord &rec, EncoderMode mode)
{
    const auto piece = [](const QString &text) { return Segment{text, false}; };
    const auto path = [](const QString &text) { return Segment{text, true}; };
    if (mode == EncoderMode::Disc) {
        return {path(rec.encoder),   piece(" -y "),        piece(" -i "),        path(rec.input),
                piece(rec.vrateopt), piece(rec.arateopt),  piece(rec.chanopt),   piece(rec.aspectopt),
                piece(rec.startopt), piece(rec.lengthopt), piece(rec.sizeopt),   piece(" "),
                piece(rec.srateopt), piece(rec.formatopt), piece(rec.tracksopt), piece(" -sn "),
                path(rec.output)};
    }
    return {path(rec.encoder),   piece(" -y "),       piece(rec.startopt), piece(" -i "),        path(rec.input),
            piece(rec.vrateopt), piece(rec.arateopt), piece(rec.chanopt),  piece(rec.aspectopt), piece(rec.lengthopt),
            piece(rec.sizeopt),  piece(" "),          piece(rec.srateopt), piece(rec.formatopt), piece(" -sn "),
            piece(" "),          path(rec.output)};
}

QString quoted(const QString &path)
{
    return path.contains(u' ') ? u'"' + path + u'"' : path;
}

// A title may hold anything a user typed; it must stay one name in the folder.
QString safeFileName(QString name)
{
    name.replace(u'/', u'_');
    name.remove(QChar(0));
    return name;
}

}  // namespace

bool isDiscTargetProfile(int profile)
{
    return profile >= 112 && profile <= 114;
}

bool offersDiscTracks(const EncoderChoices &choices)
{
    return holdsDiscTracks(containerOf(choices.formatOptions, choices.extension));
}

bool isAmrExtension(const QString &extension)
{
    return extension == QLatin1String(".3gp") || extension == QLatin1String(".amr");
}

void fillOptionPieces(EncoderRecord &rec, const EncoderChoices &choices, EncoderMode mode,
                      const QString &sourceChannels, const JobSpan &span, const DiscJob &convert)
{
    const bool target = isDiscTargetProfile(choices.profile);
    const bool amr = isAmrExtension(choices.extension);

    rec.sizeopt.clear();
    if (choices.sizeEnabled && !target) {
        const qsizetype paren = choices.sizeText.indexOf(u'(');
        rec.sizeopt = QLatin1String(" -s ") + (paren < 0 ? choices.sizeText : choices.sizeText.left(paren));
    }

    rec.aspectopt.clear();
    if (choices.sizeEnabled && !rec.sizeopt.isEmpty() && !target) {
        const QString size = rec.sizeopt.mid(4);
        const int x = size.indexOf(u'x');
        const int width = size.left(x).toInt();
        const int height = size.mid(x + 1).toInt();
        if (x > 0 && width > 0 && height > 0)
            rec.aspectopt = QLatin1String(" -aspect ") + aspectText(width, height);
    }

    rec.vrateopt.clear();
    if (!target) {
        const int q = std::clamp(choices.videoQuality, 0, 4);
        if (choices.profile < 15 || choices.profile > 101) {
            // The total holds the audio at the rate the profile's audio really
            // takes (AMR in 3GPP), so that is what leaves room for the video.
            const int videoKbit =
                choices.profileBitRate - audioBitRate(choices.extension, std::clamp(choices.audioQuality, 0, 4));
            rec.vrateopt = QLatin1String(" -r 25 -b ") + QString::number(qint64(videoKbit) * 1000);
        } else if (choices.videoRates.value(0) != QLatin1String("*")) {
            rec.vrateopt = QLatin1String(" -r 25 -b ") + choices.videoRates.value(q) + QLatin1String("000");
        }
    }

    rec.arateopt = target ? QString() : QLatin1String(" -ab ") + audioRateText(choices);

    rec.srateopt.clear();
    if (!rec.arateopt.isEmpty()) {
        bool ok = false;
        const qint64 rate = rec.arateopt.mid(5).toLongLong(&ok);
        if (!ok)
            rec.srateopt = QLatin1String(" -ar 44100 ");
        else if (rate > 192000)
            rec.srateopt = QLatin1String(" -ar 48000 ");
        else if (rate > 64000)
            rec.srateopt = QLatin1String(" -ar 44100 ");
        else
            rec.srateopt = QLatin1String(" -ar 22050 ");
        if (amr)
            rec.srateopt = QLatin1String(" -ar 8000 ");
        if (choices.channel == 2)
            rec.srateopt = QLatin1String(" -ar 48000 ");
    }

    rec.chanopt = QLatin1String(" -ac ") + QString::number(std::clamp(choices.channel, 0, 1) + 1);
    if (choices.channel == 2) {
        rec.chanopt = QLatin1String(" -ac 6 ");
        if (mode == EncoderMode::File && sourceChannels.contains(u'1'))
            rec.chanopt = QLatin1String(" -ac 2 ");
    }
    if (amr)
        rec.chanopt = QLatin1String(" -ac 1 ");

    int seconds = 0;
    if (mode == EncoderMode::File) {
        rec.startopt = QLatin1String(" -ss ") + timeTextMs(span.beginMs());
        seconds = span.endtime - span.begintime;
        // An untrimmed row ends at the clip's last whole second, which means
        // its end, fraction and all; a clip under a second has no whole
        // second to give. A mark set in the preview ends at its frame.
        const bool toTheEnd =
            span.endms == 0 && (rec.srcseconds > 0 ? span.endtime >= rec.srcseconds : span.endtime == 0);
        rec.lengthopt = toTheEnd ? QString() : QLatin1String(" -t ") + timeTextMs(span.endMs() - span.beginMs());
    } else {
        rec.startopt.clear();
        seconds = convert.endtime - convert.begintime;
        rec.lengthopt = QLatin1String(" -t ") + timeText(seconds);
    }
    // Asked for whatever the profile: the disc encoder refuses a container
    // that cannot hold them rather than leave them out.
    rec.tracksopt.clear();
    if (mode == EncoderMode::Disc && convert.allaudio && dvdStreamId(convert.audioid) >= 0)
        rec.tracksopt += u' ' + kDiscAudioOption + u' ' + kAllAudioValue;
    if (mode == EncoderMode::Disc && convert.subtrack && dvdStreamId(convert.subid) >= 0)
        rec.tracksopt += u' ' + kDiscSubtitleOption + u' ' + kSubtitleTrackValue;
    rec.jobseconds = seconds;

    if (target) {
        static const char *const kinds[] = {"-vcd ", "-svcd ", "-dvd "};
        rec.formatopt =
            QLatin1String(" -target ") + choices.sizeText.toLower() + QLatin1String(kinds[choices.profile - 112]);
    } else {
        rec.formatopt = choices.formatOptions;
    }
}

EncoderRecord snapshotRecord(const QString &source, const QString &output, const EncoderChoices &choices,
                             const QString &positionText)
{
    EncoderRecord rec;
    rec.input = source;
    rec.output = output;
    if (choices.sizeEnabled && !isDiscTargetProfile(choices.profile)) {
        const qsizetype paren = choices.sizeText.indexOf(u'(');
        rec.sizeopt = QLatin1String(" -s ") + (paren < 0 ? choices.sizeText : choices.sizeText.left(paren));
    }
    rec.startopt = QLatin1String(" -ss ") + positionText;
    rec.lengthopt = QLatin1String(" -t 0.01");
    rec.formatopt = QLatin1String(" -f image2 ");
    return rec;
}

QString discInputText(const DiscJob &convert, const JobSpan &span)
{
    const QString fileName = QFileInfo(convert.ifopath).fileName();
    const QString titleSet = fileName.mid(4, 2);
    // The disc root: the folder above VIDEO_TS, or the image or drive.
    const QString root = locateIfo(convert.ifopath).root;
    return QLatin1String("vts://") + titleSet + u'*' + QString::number(span.beginlba) + u'*'
        + QString::number(span.endlba) + u'*' + convert.audioid + u'*' + convert.subid + QLatin1String("*/") + root;
}

QString commandText(const EncoderRecord &rec, EncoderMode mode)
{
    QString text;
    for (const Segment &segment : segments(rec, mode))
        text += segment.isPath ? quoted(segment.text) : segment.text;
    return text;
}

QStringList commandArguments(const EncoderRecord &rec, EncoderMode mode)
{
    QStringList args;
    const QList<Segment> parts = segments(rec, mode);
    // The first segment is the program itself.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].isPath)
            args.append(parts[i].text);
        else
            args += parts[i].text.split(u' ', Qt::SkipEmptyParts);
    }
    return args;
}

bool isValidFrameSize(const QString &sizeText)
{
    const qsizetype paren = sizeText.indexOf(u'(');
    static const QRegularExpression form(QStringLiteral("^[0-9]+x[0-9]+$"));
    const QString size = paren < 0 ? sizeText : sizeText.left(paren);
    if (!form.match(size).hasMatch())
        return false;
    const QStringList parts = size.split(u'x');
    return parts[0].toInt() > 0 && parts[1].toInt() > 0;
}

namespace {

// The title is the name already (a file row's name less its extension): a
// dot in it is part of what tells files apart.
QString outputBaseName(const QString &title)
{
    const QString name = safeFileName(title.trimmed());
    return name.isEmpty() ? QStringLiteral("output") : name;
}

QString folderOf(const QString &outputDir)
{
    return outputDir.endsWith(u'/') ? outputDir : outputDir + u'/';
}

// The name base + tail, with base cut (at a character boundary) so that the
// whole fits the longest file name the output folder's file system takes: a
// long title must not leave only a "File name too long" at the end of a run.
QString fittedName(const QString &folder, QString base, const QString &tail)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    const qsizetype room = (limit > 0 ? qsizetype(limit) : qsizetype(NAME_MAX)) - QFile::encodeName(tail).size();
    while (!base.isEmpty() && QFile::encodeName(base).size() > room)
        base.chop(base.size() >= 2 && base.back().isLowSurrogate() ? 2 : 1);
    return base + tail;
}

}  // namespace

QString firstOutputName(const QString &outputDir, const QString &title, const QString &extension)
{
    const QString folder = folderOf(outputDir);
    return folder + fittedName(folder, outputBaseName(title), extension);
}

QString chooseOutputName(const QString &outputDir, const QString &title, const QString &extension,
                         const QSet<QString> &reserved)
{
    const QString folder = folderOf(outputDir);
    const QString name = outputBaseName(title);
    QString candidate = firstOutputName(outputDir, title, extension);
    const auto taken = [&](const QString &path) {
        return reserved.contains(path) || QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    };
    for (int n = 1; taken(candidate); ++n)
        candidate = folder + fittedName(folder, name, u'_' + QString::number(n) + extension);
    return candidate;
}

QString discOutputTitle(const JobList &jobs, int row)
{
    const QString own = jobs.cell(row, JobList::Title).trimmed();
    if (jobs.jobSpans().at(row).istitle != 0)
        return own;
    // A chapter names its title: chapters of several titles share numbers.
    for (int above = row - 1; above >= 0; --above) {
        if (jobs.jobSpans().at(above).istitle != 0)
            return jobs.cell(above, JobList::Title).trimmed() + u'_' + own;
    }
    return own;
}

}  // namespace tw
