// SPDX-License-Identifier: GPL-2.0-or-later
#include "FileImport.h"

#include "platform/TimeText.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <dirent.h>

namespace tw {

namespace {

// One entry of the open dialog's filter list: the label shown, and its patterns joined by
// semicolons.
struct FilterEntry {
    const char *label;
    const char *patterns;
};

// The first entry names many patterns at once and comes first in the dialog; the last one's
// pattern "*" matches every name.
constexpr FilterEntry kFilters[] = {
    {"All Support Files",
     "*.3gp;*.3g2;*.asf;*.gif;*.avi;*.dv;*.vob;*.dif;*.flv;*.mts;*.m2ts;*.m4v;*.swf;*.mkv;*dvr-ms;*.mjpg;"
     "*.mjpeg;*.mpg;*.mpeg;*.mpa;*.dat;*.vob;*.mp4;*.ts;*.mpv;*.nut;*.nsv;*.mov;*.qt;*.h261;*.h264;*.rm;"
     "*.rmvb;*.wmv;*.xwmv;*.yuv"},
    {"3GPP Files (*.3gp)", "*.3gp"},
    {"3GPP2 Files (*.3g2)", "*.3g2"},
    {"Advanced Systems Format File (*.asf)", "*.asf"},
    {"Animated GIF Files (*.gif)", "*.gif"},
    {"Audio-Video Interleaved HD Video (*.avi)", "*.avi"},
    {"Digital Video Files (*.dv;*.dif)", "*.dv;*.dif"},
    {"DVD Video Files (*.vob)", "*.vob"},
    {"Flash Video Format (*.flv)", "*.flv"},
    {"H.264/MPEG4 AVC Video (*.m2ts;*.mts)", "*.m2ts;*.mts"},
    {"iTunes Video File (*.m4v)", "*.m4v"},
    {"Macromedia Flash Files (*.swf)", "*.swf"},
    {"Matroska Media file (*.mkv)", "*.mkv"},
    {"Microsoft Digital Video Recording (*.dvr-ms)", "*.dvr-ms"},
    {"MJPEG Video Files (*.mjpg;*.mjpeg)", "*.mjpg;*.mjpeg"},
    {"MPEG Video Files (*.mpg;*.mpeg;*.mpa;*.dat;*.vob)", "*.mpg;*.mpeg;*.mpa;*.dat;*.vob"},
    {"MPEG2 HD Video (*.mpg;*.mpeg)", "*.mpg;*.mpeg"},
    {"MPEG4 HD Video (*.mp4)", "*.mp4"},
    {"MPEG4 TS HD Video (*.ts)", "*.ts"},
    {"MPEG-4 Video Files (*.mp4)", "*.mp4"},
    {"MPV Files(*.mpv)", "*.mpv"},
    {"NUT Files (*.nut)", "*.nut"},
    {"Nullsoft stream video(*.nsv)", "*.nsv"},
    {"Quick Time Files (*.mov;*.qt)", "*.mov;*.qt"},
    {"Quick Time HD Video (*.mov)", "*.mov"},
    {"Raw h261 Files (*.h261)", "*.h261"},
    {"Raw h264 Video Files (*.h264)", "*.h264"},
    {"Real Media Files (*.rm;*.rmvb)", "*.rm;*.rmvb"},
    {"VCD Video File (*.dat)", "*.dat"},
    {"Video Transport Stream File (*.ts)", "*.ts"},
    {"VOB HD Video (*.vob)", "*.vob"},
    {"Windows Media Video Files (*.wmv;*.asf)", "*.wmv;*.asf"},
    {"WMV HD Video (*.xwmv)", "*.xwmv"},
    {"YUV Video File (*.yuv)", "*.yuv"},
    {"All File (*.*)", "*"},
};

}  // namespace

QStringList openDialogFilters()
{
    // Qt reads the patterns from the last parenthesised group and, with the
    // dialog's HideNameFilterDetails option, shows the label without it.
    QStringList filters;
    for (const FilterEntry &entry : kFilters) {
        // Semicolons become blanks, as Qt separates patterns by blanks: the DV entry gives
        // "Digital Video Files (*.dv;*.dif) (*.dv *.dif)", whose last group Qt reads.
        filters << QString::fromLatin1(entry.label) + QLatin1String(" (")
                + QString::fromLatin1(entry.patterns).replace(u';', u' ') + u')';
    }
    return filters;
}

const QStringList &folderVideoExtensions()
{
    // Lower case with the leading dot, as isVideoName compares the lowered text from a name's last
    // dot; this list, not the dialog's patterns, decides what a folder gives.
    static const QStringList extensions{".avi", ".mpg",  ".vob",  ".mpeg", ".3gp",  ".mp4", ".flv", ".rm",
                                        ".m4v", ".rmvb", ".wmv",  ".asf",  ".qt",   ".asx", ".mkv", ".3g2",
                                        ".mov", ".ts",   ".m2ts", ".xwmv", ".h264", ".dv"};
    return extensions;
}

QStringList folderVideoFiles(const QString &folder)
{
    QStringList files;
    const QDir dir(folder);
    // Only the folder's own files are listed, hidden and system ones included; subfolders are not
    // entered, and the order comes from the sort below.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    const auto isVideoName = [](const QString &name) {
        // "Clip.MP4" gives ".mp4" and is kept; "a.tar.gz" gives ".gz", and a name with no dot is
        // never kept.
        const qsizetype dot = name.lastIndexOf(u'.');
        return dot >= 0 && folderVideoExtensions().contains(name.mid(dot).toLower());
    };
    for (const QFileInfo &entry : entries) {
        if (isVideoName(entry.fileName()))
            files << entry.filePath();
    }
    // Qt's listing leaves out names whose bytes are no UTF-8. They are given
    // as far as they can be read, for the import to name them as left out.
    if (DIR *stream = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent *entry = ::readdir(stream)) {
            const QByteArray bytes(entry->d_name);
            const QString name = QFile::decodeName(bytes);
            // A name whose bytes come back unchanged was already listed by Qt; only names that do
            // not round-trip are added, in their lossy decoded form.
            if (QFile::encodeName(name) != bytes && isVideoName(name))
                files << dir.filePath(name);
        }
        ::closedir(stream);
    }
    // The C locale's collation knows neither numbers nor case: there, the
    // order is English.
    QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale());
    // Numeric mode puts "ep2.mp4" before "ep10.mp4"; case is ignored, leaving such ties to the
    // comparison below.
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names the collator holds equal ("a.mp4", "A.mp4") still get one order.
    std::sort(files.begin(), files.end(), [&collator](const QString &a, const QString &b) {
        const int order = collator.compare(a, b);
        // On a tie the UTF-16 comparison decides, so "A.mp4" always comes before "a.mp4".
        return order != 0 ? order < 0 : a < b;
    });
    return files;
}

SettledRates settleRates(const ProbeResult &probe)
{
    SettledRates r{probe.videoKbps, probe.audioKbps, probe.resolution};
    const auto number = [](const QString &text) { return text.toLongLong(); };
    // A missing video rate is the overall rate less the audio rate, so overall "1000" with audio
    // "128" gives "872"; with the overall rate alone it is that rate, with neither 768.
    if (r.videobit.isEmpty()) {
        if (!probe.overallKbps.isEmpty() && !probe.audioKbps.isEmpty())
            r.videobit = QString::number(number(probe.overallKbps) - number(probe.audioKbps));
        else if (!probe.overallKbps.isEmpty())
            r.videobit = probe.overallKbps;
        else
            r.videobit = QStringLiteral("768");
    }
    if (r.audiobit.isEmpty()) {
        // A missing audio rate is what the overall rate leaves after video, so "1000" and "872"
        // give "128"; without an overall rate, or when that leaves 0, it is 128.
        r.audiobit = probe.overallKbps.isEmpty() ? QStringLiteral("128")
                                                 : QString::number(number(probe.overallKbps) - number(r.videobit));
        if (r.audiobit == QLatin1String("0"))
            r.audiobit = QStringLiteral("128");
    }
    if (r.resolution.isEmpty())
        r.resolution = QStringLiteral("320x240");
    // Each rate is brought to a plain integer; text that is no integer, such as "872.5", falls
    // back to 768 or 128.
    bool ok = false;
    r.videobit = QString::number(r.videobit.toInt(&ok));
    if (!ok)
        r.videobit = QStringLiteral("768");
    r.audiobit = QString::number(r.audiobit.toInt(&ok));
    if (!ok)
        r.audiobit = QStringLiteral("128");
    return r;
}

QString fileRowTitle(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // The name loses its last extension, so "clip.final.mp4" gives "clip.final"; a name whose only
    // dot leads it, such as ".mp4", stays whole.
    return dot > 0 ? name.left(dot) : name;
}

QString newRowStatus(const SharedState &state)
{
    // The [Add] Status text of the language file, with "Status" as the default given; without a
    // language file it is "Status".
    return state.langIni()
        ? state.langIni()->readString(QStringLiteral("Add"), QStringLiteral("Status"), QStringLiteral("Status"))
        : QStringLiteral("Status");
}

std::optional<JobList::Entry> probedFileEntry(const QString &path, const ProbeResult &probe, const QString &status)
{
    // The file gets no entry unless its duration starts with a digit, an empty duration included.
    if (probe.duration.isEmpty() || !probe.duration.front().isDigit())
        return std::nullopt;
    const SettledRates rates = settleRates(probe);
    JobList::Entry entry;
    SourceInfo &info = entry.info;
    info.filename = path;
    info.resolution = rates.resolution;
    info.duration = probe.duration;
    info.videobit = rates.videobit;
    info.audiobit = rates.audiobit;
    info.videoformat = probe.videoFormat;
    info.frame = probe.frame;
    info.audioformat = probe.audioFormat;
    info.sample = probe.sample;
    info.channels = probe.channels;
    entry.span.endtime = secondsOf(probe.duration);
    // The row holds the title from the file name, the duration twice, an empty field and the
    // status text.
    entry.row = JobList::Row{fileRowTitle(path), probe.duration, probe.duration, QString(), status};
    return entry;
}

}  // namespace tw
