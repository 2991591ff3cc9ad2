// SPDX-License-Identifier: GPL-2.0-or-later
#include "DiscRequest.h"

#include "AmrConversion.h"
#include "FfmpegRun.h"
#include "Invocation.h"
#include "dvd/DiscTracks.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace tw::disc {

namespace {

// The options of the grammar that take no value.
bool isFlag(const QString &option)
{
    return encoder::isStandaloneOption(option.toStdString());
}

}  // namespace

QString ffmpegStreamSpecifier(int dvdId)
{
    const int pesId = dvdId >= 0xC0 && dvdId <= 0xDF ? 0x100 + dvdId : dvdId;
    return QStringLiteral("0:i:0x%1").arg(pesId, 0, 16);
}

std::optional<DiscRequest> parseDiscRequest(const QStringList &arguments, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return std::nullopt;
    };
    if (arguments.isEmpty())
        return fail(QStringLiteral("usage: mydvd.dll [options] -i vts://NN*first*last*audio*sub*/root output"));

    DiscRequest request;
    std::optional<DvdAddress> address;
    const qsizetype last = arguments.size() - 1;
    for (qsizetype i = 0; i < last; ++i) {
        const QString &word = arguments.at(i);
        if (!word.startsWith(QLatin1Char('-')) || word.size() < 2)
            return fail(QStringLiteral("unexpected argument: %1").arg(word));
        if (isFlag(word)) {
            request.options.append(word);
            continue;
        }
        if (i + 1 >= last)
            return fail(QStringLiteral("option %1 has no value").arg(word));
        const QString &value = arguments.at(++i);
        if (word == QLatin1String("-i")) {
            address = parseDvdAddress(value);
            if (!address)
                return fail(QStringLiteral("not a disc address: %1").arg(value));
            continue;
        }
        if (word == kDiscAudioOption || word == kDiscSubtitleOption) {
            const bool audio = word == kDiscAudioOption;
            if (value != (audio ? kAllAudioValue : kSubtitleTrackValue))
                return fail(QStringLiteral("%1 takes \"%2\", not %3")
                                .arg(word, audio ? kAllAudioValue : kSubtitleTrackValue, value));
            (audio ? request.allAudio : request.subtitleTrack) = true;
            continue;
        }
        const encoder::Option modern = encoder::modernised({word.toStdString(), value.toStdString()});
        request.options << QString::fromStdString(modern.name) << QString::fromStdString(modern.value.value_or(""));
    }
    if (!address)
        return fail(QStringLiteral("no disc address (-i vts://...)"));
    const QString output = arguments.at(last);
    if (output.isEmpty() || output.startsWith(QLatin1Char('-')))
        return fail(QStringLiteral("no output file"));
    request.address = *address;
    request.output = QDir::cleanPath(QFileInfo(output).absoluteFilePath());
    return request;
}

namespace {

bool isAudioOption(const QString &name)
{
    static const QStringList names{QStringLiteral("-acodec"), QStringLiteral("-c:a"), QStringLiteral("-codec:a"),
                                   QStringLiteral("-c:a:0"),  QStringLiteral("-b:a"), QStringLiteral("-ar"),
                                   QStringLiteral("-ac"),     QStringLiteral("-af"),  QStringLiteral("-filter:a"),
                                   QStringLiteral("-q:a"),    QStringLiteral("-aq"),  QStringLiteral("-aframes")};
    return names.contains(name);
}

bool isVideoFilterOption(const QString &name)
{
    return name == QLatin1String("-vf") || name == QLatin1String("-filter:v") || name == QLatin1String("-filter:v:0");
}

// Output options that still make sense for the decoded audio of an AMR run.
bool keptForAudioDecode(const QString &name)
{
    return name == QLatin1String("-t") || name == QLatin1String("-to") || name == QLatin1String("-af")
        || name == QLatin1String("-filter:a");
}

struct OptionWord {
    QString name;
    QString value;
    bool hasValue = false;
};

// The options as name and value, with the length as ffmpeg is to get it.
QList<OptionWord> optionWords(const QStringList &options)
{
    QList<OptionWord> words;
    for (qsizetype i = 0; i < options.size(); ++i) {
        OptionWord word{options.at(i), {}, false};
        if (!isFlag(word.name) && i + 1 < options.size()) {
            word.value = options.at(++i);
            word.hasValue = true;
        }
        if (word.name == QLatin1String("-t"))
            word.value = discLength(word.value);
        words.append(word);
    }
    return words;
}

void append(QStringList &args, const OptionWord &word)
{
    args << word.name;
    if (word.hasValue)
        args << word.value;
}

QString lastValue(const DiscRequest &request, const QStringList &names)
{
    QString value;
    for (const OptionWord &word : optionWords(request.options)) {
        if (names.contains(word.name))
            value = word.value;
    }
    return value;
}

bool hasFlag(const DiscRequest &request, const char *flag)
{
    return request.options.contains(QLatin1String(flag));
}

QString paletteText(const DiscPlan &plan)
{
    QStringList colours;
    for (std::uint32_t rgb : plan.palette)
        colours.append(QStringLiteral("%1").arg(rgb, 6, 16, QLatin1Char('0')));
    return colours.join(QLatin1Char(','));
}

// The subtitle stream that goes into the picture; -1 for none.
int burnedSubtitle(const DiscRequest &request)
{
    return request.subtitleTrack ? -1 : dvdStreamId(request.address.subId);
}

// The subtitle stream that goes into the file as a stream; -1 for none.
int subtitleStream(const DiscRequest &request)
{
    return request.subtitleTrack ? dvdStreamId(request.address.subId) : -1;
}

QList<DiscStream> soundStreams(const DiscRequest &request, const DiscPlan &plan)
{
    if (!plan.audio.isEmpty())
        return plan.audio;
    const int audioId = dvdStreamId(request.address.audioId);
    return audioId >= 0 ? QList<DiscStream>{DiscStream{audioId, {}, {}}} : QList<DiscStream>{};
}

QStringList inputArguments(const DiscRequest &request, const DiscPlan &plan, bool withSilence)
{
    QStringList args{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                     QStringLiteral("error"),        QStringLiteral("-nostats"),
                     QStringLiteral("-progress"),    QStringLiteral("pipe:%1").arg(encoder::kProgressFd)};
    // The subpictures are decoded with the title's colours, whether they
    // are burned in or encoded anew as a stream.
    if (dvdStreamId(request.address.subId) >= 0)
        args << QStringLiteral("-palette") << paletteText(plan);
    args << QStringLiteral("-f") << QStringLiteral("mpeg") << QStringLiteral("-i") << QStringLiteral("pipe:0");
    if (withSilence)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i") << QStringLiteral("anullsrc");
    return args;
}

void appendTags(QStringList &args, const QString &stream, const DiscStream &tags)
{
    if (!tags.language.isEmpty())
        args << QStringLiteral("-metadata:") + stream << QStringLiteral("language=") + tags.language;
    // Matroska keeps a stream's title, MP4 and MOV its handler's name.
    if (!tags.title.isEmpty())
        args << QStringLiteral("-metadata:") + stream << QStringLiteral("title=") + tags.title
             << QStringLiteral("-metadata:") + stream << QStringLiteral("handler_name=") + tags.title;
}

// The output's chapters and the tags of its streams: with several sound
// tracks the first is the one a player starts with; a subtitle stream was
// chosen to be seen.
QStringList tagArguments(const DiscPlan &plan, const QList<DiscStream> &sound, int chaptersInput, bool withSubtitle)
{
    QStringList args;
    if (!plan.chaptersFile.isEmpty())
        args << QStringLiteral("-map_chapters") << QString::number(chaptersInput);
    // Once any stream's disposition is given ffmpeg sets none by itself.
    const bool dispositions = sound.size() > 1 || withSubtitle;
    if (dispositions)
        args << QStringLiteral("-disposition:v:0") << QStringLiteral("default");
    for (qsizetype i = 0; i < sound.size(); ++i) {
        appendTags(args, QStringLiteral("s:a:%1").arg(i), sound.at(i));
        if (dispositions)
            args << QStringLiteral("-disposition:a:%1").arg(i)
                 << (i == 0 ? QStringLiteral("default") : QStringLiteral("0"));
    }
    if (withSubtitle) {
        appendTags(args, QStringLiteral("s:s:0"), plan.subtitle);
        args << QStringLiteral("-disposition:s:0") << QStringLiteral("default");
    }
    return args;
}

// A DVD subtitle is copied as the bitmaps it is: decoded and encoded again
// as a DVD subtitle with the title's own colours, which the file then
// carries, on the canvas of the title's pictures whatever the output's
// frame size (placed after the caller's options, whose -s would set it).
QStringList subtitleArguments(const DiscPlan &plan)
{
    QStringList args{QStringLiteral("-c:s"), QStringLiteral("dvdsub"), QStringLiteral("-palette"), paletteText(plan)};
    if (!plan.subtitleCanvas.isEmpty())
        args << QStringLiteral("-s:s") << plan.subtitleCanvas;
    return args;
}

// The video's mapping and filters, then the caller's options that `keep`
// accepts, with our filters ahead of the caller's own.
QStringList videoArguments(const DiscRequest &request, const DiscPlan &plan,
                           const std::function<bool(const OptionWord &)> &keep)
{
    QStringList args;
    QList<OptionWord> words = optionWords(request.options);
    const int subId = burnedSubtitle(request);
    if (subId >= 0) {
        // ffmpeg takes either a stream's -vf or the complex graph that makes
        // it: the caller's filters join the graph.
        QString userFilters;
        for (qsizetype i = words.size() - 1; i >= 0; --i) {
            if (isVideoFilterOption(words[i].name)) {
                userFilters = words[i].value;
                words.removeAt(i);
                break;
            }
        }
        QString graph;
        QString source = QStringLiteral("[0:v:0]");
        if (!plan.filters.deinterlace.empty()) {
            graph = source + QString::fromStdString(plan.filters.deinterlace) + QStringLiteral("[dv];");
            source = QStringLiteral("[dv]");
        }
        graph += source + QStringLiteral("[%1]overlay").arg(ffmpegStreamSpecifier(subId));
        const encoder::PictureFilters after{.deinterlace = {}, .shape = plan.filters.shape};
        const QString rest = QString::fromStdString(after.chain(userFilters.toStdString()));
        if (!rest.isEmpty())
            graph += u',' + rest;
        args << QStringLiteral("-filter_complex") << graph + QStringLiteral("[v]") << QStringLiteral("-map")
             << QStringLiteral("[v]");
    } else {
        args << QStringLiteral("-map") << QStringLiteral("0:v:0");
    }
    bool filtersPlaced = subId >= 0 || plan.filters.chain().empty();
    for (OptionWord word : words) {
        if (!keep(word))
            continue;
        if (!filtersPlaced && isVideoFilterOption(word.name)) {
            word.value = QString::fromStdString(plan.filters.chain(word.value.toStdString()));
            filtersPlaced = true;
        }
        append(args, word);
    }
    if (!filtersPlaced)
        args << QStringLiteral("-vf") << QString::fromStdString(plan.filters.chain());
    return args;
}

}  // namespace

QString discLength(const QString &lengthText)
{
    double seconds = 0;
    for (const QString &part : lengthText.split(u':')) {
        bool ok = false;
        const double value = part.toDouble(&ok);
        if (!ok || value < 0)
            return lengthText;
        seconds = seconds * 60 + value;
    }
    // No title lasts anywhere near a year; a length beyond that (or not a
    // number at all) is passed on as given rather than cast out of range.
    constexpr double kLongest = 366.0 * 24 * 3600;
    if (!(seconds < kLongest))
        return lengthText;
    return QString::number(static_cast<qint64>(seconds) + 1);
}

std::vector<std::string> outputWords(const DiscRequest &request)
{
    std::vector<std::string> words;
    for (const QString &word : request.options)
        words.push_back(word.toStdString());
    return words;
}

QString outputFormat(const DiscRequest &request)
{
    const QString format = lastValue(request, {QStringLiteral("-f")});
    return format.isEmpty() ? QFileInfo(request.output).suffix().toLower() : format;
}

DiscAudio discAudio(const DiscRequest &request)
{
    if (dvdStreamId(request.address.audioId) < 0 || hasFlag(request, "-an"))
        return DiscAudio::Ffmpeg;
    const QString codec = lastValue(
        request,
        {QStringLiteral("-acodec"), QStringLiteral("-c:a"), QStringLiteral("-codec:a"), QStringLiteral("-c:a:0")});
    const std::string format = outputFormat(request).toStdString();
    if (!encoder::isAmrNbCodec(codec.toStdString()) && !(codec.isEmpty() && encoder::amrByDefault(format)))
        return DiscAudio::Ffmpeg;
    return format == "amr" ? DiscAudio::AmrFile : DiscAudio::AmrContainer;
}

int amrBitRate(const DiscRequest &request)
{
    return encoder::nearestAmrRate(lastValue(request, {QStringLiteral("-b:a")}).toStdString());
}

QStringList ffmpegArguments(const DiscRequest &request, const DiscPlan &plan)
{
    const QList<DiscStream> sound = soundStreams(request, plan);
    const bool silence = plan.silentAudio && sound.isEmpty();
    QStringList args = inputArguments(request, plan, silence);
    if (!plan.chaptersFile.isEmpty())
        args << QStringLiteral("-f") << QStringLiteral("ffmetadata") << QStringLiteral("-i")
             << QStringLiteral("file:") + plan.chaptersFile;
    const int subtitle = subtitleStream(request);
    // A subtitle asked for as a stream is not one that -sn leaves out.
    const QStringList video = videoArguments(request, plan, [subtitle](const OptionWord &word) {
        return subtitle < 0 || word.name != QLatin1String("-sn");
    });
    // The maps come first, then the caller's options.
    const qsizetype mapsEnd = video.indexOf(QStringLiteral("-map")) + 2;
    args << video.mid(0, mapsEnd);
    for (const DiscStream &stream : sound)
        args << QStringLiteral("-map") << ffmpegStreamSpecifier(stream.id);
    if (silence)
        args << QStringLiteral("-map") << QStringLiteral("1:a:0") << QStringLiteral("-shortest");
    if (subtitle >= 0)
        args << QStringLiteral("-map") << ffmpegStreamSpecifier(subtitle);
    args << tagArguments(plan, hasFlag(request, "-an") ? QList<DiscStream>{} : sound, silence ? 2 : 1, subtitle >= 0);
    args << video.mid(mapsEnd);
    if (subtitle >= 0)
        args << subtitleArguments(plan);
    // "file:" keeps a name with a colon or a leading dash a plain local file.
    args << QStringLiteral("file:") + request.output;
    return args;
}

QStringList amrDecodeArguments(const DiscRequest &request, const DiscPlan &plan, const QString &videoTemp)
{
    QStringList args = inputArguments(request, plan, false);
    args << QStringLiteral("-y");
    if (!videoTemp.isEmpty()) {
        args << videoArguments(request, plan, [](const OptionWord &word) {
            return !isAudioOption(word.name) && word.name != QLatin1String("-an") && word.name != QLatin1String("-y");
        });
        args << QStringLiteral("-an") << QStringLiteral("file:") + videoTemp;
    }
    args << QStringLiteral("-map") << ffmpegStreamSpecifier(dvdStreamId(request.address.audioId));
    for (const OptionWord &word : optionWords(request.options)) {
        if (keptForAudioDecode(word.name))
            append(args, word);
    }
    args << QStringLiteral("-vn") << QStringLiteral("-sn") << QStringLiteral("-dn") << QStringLiteral("-ac")
         << QStringLiteral("1") << QStringLiteral("-ar") << QStringLiteral("8000") << QStringLiteral("-c:a")
         << QStringLiteral("pcm_s16le") << QStringLiteral("-f") << QStringLiteral("s16le") << QStringLiteral("pipe:1");
    return args;
}

}  // namespace tw::disc
