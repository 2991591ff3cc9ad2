// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProfileRuns.h"

#include "TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tw::test {

namespace {

// This uses the last occurrence of option. The result is empty when option is missing or is the
// last word; {"-f","mp4"} gives "mp4".
QString valueAfter(const QStringList &words, const QString &option)
{
    const qsizetype at = words.lastIndexOf(option);
    return at >= 0 && at + 1 < words.size() ? words[at + 1] : QString();
}

}  // namespace

QList<ProfileFragment> distinctProfileFragments()
{
    // The profile list is read from the app folder; if it cannot be opened, the result is an empty
    // list.
    QFile file(appFolder() + QStringLiteral("/profiles.pop"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n');
    // This maps the format name after -f to the output file extension.
    static const QMap<QString, QString> extensions{
        {"mp4", ".mp4"},      {"psp", ".mp4"},  {"ipod", ".m4a"}, {"mov", ".mov"}, {"avi", ".avi"},
        {"matroska", ".mkv"}, {"asf", ".wmv"},  {"rm", ".rm"},    {"flv", ".flv"}, {"swf", ".swf"},
        {"3gp", ".3gp"},      {"3g2", ".3g2"},  {"mpeg", ".mpg"}, {"vob", ".vob"}, {"mpegts", ".ts"},
        {"mp3", ".mp3"},      {"adts", ".aac"}, {"ac3", ".ac3"},  {"ogg", ".ogg"}, {"wav", ".wav"},
        {"aiff", ".aif"},     {"mp2", ".mp2"},  {"au", ".au"},    {"amr", ".amr"}, {"webm", ".webm"},
        {"opus", ".opus"},    {"flac", ".flac"}};
    // This maps the format after -f to the container the result is checked as. Some formats share
    // one: vob gives "mpeg", opus gives "ogg", and mp2 gives "mp3".
    static const QMap<QString, QString> containers{
        {"mp4", "mp4"},   {"psp", "mp4"},  {"ipod", "mp4"},      {"mov", "mov"},
        {"3gp", "3gp"},   {"3g2", "3g2"},  {"avi", "avi"},       {"matroska", "matroska"},
        {"asf", "asf"},   {"rm", "rm"},    {"flv", "flv"},       {"swf", "swf"},
        {"mpeg", "mpeg"}, {"vob", "mpeg"}, {"mpegts", "mpegts"}, {"mp3", "mp3"},
        {"adts", "aac"},  {"ac3", "ac3"},  {"ogg", "ogg"},       {"wav", "wav"},
        {"aiff", "aiff"}, {"mp2", "mp3"},  {"au", "au"},         {"amr", "amr"},
        {"webm", "webm"}, {"opus", "ogg"}, {"flac", "flac"}};
    // This maps the encoder named after -vcodec or -acodec to the codec name of what it produces,
    // for example libx264 to h264. An unknown encoder maps to an empty string.
    static const QMap<QString, QString> codecs{{"mpeg4", "mpeg4"},
                                               {"libxvid", "mpeg4"},
                                               {"libx264", "h264"},
                                               {"libx265", "hevc"},
                                               {"libsvtav1", "av1"},
                                               {"libvpx-vp9", "vp9"},
                                               {"libopus", "opus"},
                                               {"flac", "flac"},
                                               {"msmpeg4", "msmpeg4v3"},
                                               {"wmv2", "wmv2"},
                                               {"rv20", "rv20"},
                                               {"flv", "flv1"},
                                               {"mpeg1video", "mpeg1video"},
                                               {"mpeg2video", "mpeg2video"},
                                               {"aac", "aac"},
                                               {"ac3", "ac3"},
                                               {"libmp3lame", "mp3"},
                                               {"wmav2", "wmav2"},
                                               {"libopencore_amrnb", "amr_nb"},
                                               {"mp2", "mp2"},
                                               {"libvorbis", "vorbis"},
                                               {"pcm_s16le", "pcm_s16le"},
                                               {"pcm_s16be", "pcm_s16be"}};

    QList<ProfileFragment> result;
    // Each record is four lines: a "[n]" label, a line whose first word holds the frame size, a
    // line not read here, and the ffmpeg option fragment. A trailing partial record is ignored.
    for (qsizetype i = 0; i + 3 < lines.size(); i += 4) {
        static const QRegularExpression label(QStringLiteral("^\\[(\\d+)\\]$"));
        const QRegularExpressionMatch match = label.match(lines[i].trimmed());
        const QString fragment = lines[i + 3].simplified();
        // Records with no numeric label or with an empty fragment are skipped; the loop still
        // moves on by four lines.
        if (!match.hasMatch() || fragment.isEmpty())
            continue;
        const int index = match.captured(1).toInt();
        // Profiles whose simplified fragments are identical share one entry, with each profile's
        // index appended, so each distinct fragment is run once.
        auto known = std::find_if(result.begin(), result.end(),
                                  [&](const ProfileFragment &p) { return p.fragment == fragment; });
        if (known != result.end()) {
            known->profiles.append(index);
            continue;
        }
        ProfileFragment p;
        p.profiles = {index};
        p.fragment = fragment;
        const QStringList words = fragment.split(u' ');
        const QString target = valueAfter(words, "-target");
        p.discTarget = !target.isEmpty();
        p.video = !words.contains("-vn");
        // The frame size is the first word of the second line, cut at '('. A line starting
        // "320x240(4:3)" gives "320x240", and an empty line gives an empty size.
        p.frameSize = lines[i + 1].split(u' ', Qt::SkipEmptyParts).value(0).section(u'(', 0, 0);
        if (p.discTarget) {
            p.extension = ".mpg";
            p.container = "mpeg";
            // A disc target always writes an MPEG program stream. vcd uses MPEG-1 video and any
            // other target MPEG-2. dvd uses AC-3 audio and the others MP2.
            p.videoCodec = target == "vcd" ? "mpeg1video" : "mpeg2video";
            p.audioCodec = target == "dvd" ? "ac3" : "mp2";
        } else {
            const QString format = valueAfter(words, "-f");
            // A format missing from the maps leaves extension and container empty.
            p.extension = extensions.value(format);
            p.container = containers.value(format);
            // An audio-only profile (-vn) gets no video codec to check.
            p.videoCodec = p.video ? codecs.value(valueAfter(words, "-vcodec")) : QString();
            p.audioCodec = codecs.value(valueAfter(words, "-acodec"));
        }
        result.append(p);
    }
    return result;
}

QStringList windowOptions(const ProfileFragment &profile, int seconds)
{
    // The seconds are padded to two digits: 5 gives "00:00:05".
    const QString length = QStringLiteral("00:00:%1").arg(seconds, 2, 10, QLatin1Char('0'));
    const QStringList fragment = profile.fragment.split(u' ');
    if (profile.discTarget) {
        QStringList words = fragment;
        // The target gets a "pal-" prefix, so "dvd" becomes "pal-dvd". The -target word is present
        // because discTarget was set from it.
        words[words.indexOf("-target") + 1] = "pal-" + words[words.indexOf("-target") + 1];
        // Disc targets get only a stereo channel count and the length before their own options.
        return QStringList{"-ac", "2", "-t", length} + words;
    }
    // AMR outputs (.3gp and .amr) get 12.2 kbit/s mono audio at 8000 Hz; all others get 128 kbit/s
    // stereo at 44100 Hz.
    const bool amr = profile.extension == ".3gp" || profile.extension == ".amr";
    QStringList words{"-r", "25", "-b", "600000", "-ab", amr ? "12200" : "128000", "-ac", amr ? "1" : "2"};
    if (!profile.frameSize.isEmpty()) {
        const QStringList size = profile.frameSize.split(u'x');
        // The aspect ratio comes from the frame size with four decimals: 320x240 gives 1.3333.
        words << "-aspect" << QString::number(size[0].toDouble() / size[1].toDouble(), 'f', 4);
    }
    words << "-t" << length;
    if (!profile.frameSize.isEmpty())
        words << "-s" << profile.frameSize;
    words << "-ar" << (amr ? "8000" : "44100");
    // The profile's own fragment is appended after these options.
    return words + fragment;
}

int streamCount(const QJsonObject &description, const QString &type)
{
    int count = 0;
    for (const QJsonValue &stream : description.value("streams").toArray())
        count += stream.toObject().value("codec_type").toString() == type;
    return count;
}

// This averages rows [from, to) across the full width. The max(1, ...) guard keeps an empty range
// from dividing by zero, so it returns 0.
double GrayPicture::rowsMean(int from, int to) const
{
    double sum = 0;
    for (int y = from; y < to; ++y) {
        for (int x = 0; x < width; ++x)
            sum += quint8(pixels[y * width + x]);
    }
    return sum / std::max(1, (to - from) * width);
}

// This averages columns [from, to) over every row, with the same guard against an empty range.
double GrayPicture::columnsMean(int from, int to) const
{
    double sum = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = from; x < to; ++x)
            sum += quint8(pixels[y * width + x]);
    }
    return sum / std::max(1, (to - from) * height);
}

GrayPicture grayPicture(const QString &file, double at)
{
    QProcess probe;
    // ffprobe reports the first video stream's size as "width,height". If that fails, both become
    // 0.
    probe.start(
        "ffprobe",
        {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=width,height", "-of", "csv=p=0", file});
    probe.waitForFinished(30000);
    const QStringList size = QString::fromLatin1(probe.readAllStandardOutput()).trimmed().split(u',');
    GrayPicture picture;
    picture.width = size.value(0).toInt();
    picture.height = size.value(1).toInt();
    QProcess decode;
    // With -ss before -i, this decodes one frame at `at` as raw gray, one byte per pixel.
    decode.start("ffmpeg",
                 {"-v", "error", "-ss", QString::number(at), "-i", file, "-frames:v", "1", "-pix_fmt", "gray", "-f",
                  "rawvideo", "-"});
    decode.waitForFinished(30000);
    picture.pixels = decode.readAllStandardOutput();
    // The byte count must equal width × height (320x240 needs 76800 bytes); otherwise the result
    // is an empty default picture.
    if (picture.pixels.size() != picture.width * picture.height)
        picture = {};
    return picture;
}

// The script and its log are only paths inside folder, so they disappear when the temporary folder
// is removed.
LoggingFfmpeg::LoggingFfmpeg(const QTemporaryDir &folder)
    : program(folder.filePath("logging-ffmpeg")),
      log(folder.filePath("ffmpeg-commands.log"))
{
    QFile script(program);
    if (script.open(QIODevice::WriteOnly)) {
        // The script appends its arguments to the log, joined by spaces on one line, then runs the
        // real ffmpeg with the same arguments. The log path is in single quotes.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + log.toUtf8() + "'\nexec ffmpeg \"$@\"\n");
        script.close();
        // The owner execute bit is added. If the file cannot be opened, no script is written.
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
}

QProcessEnvironment LoggingFfmpeg::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The system environment is copied, and the program's ffmpeg variable is pointed at the
    // logging script.
    environment.insert("TARNWICK_FFMPEG", program);
    return environment;
}

QStringList LoggingFfmpeg::commandLines() const
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // There is one line per ffmpeg run. Empty lines are skipped, and a missing log gives an empty
    // list.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

FieldCount detectFields(const QString &file)
{
    QProcess idet;
    idet.setProcessChannelMode(QProcess::MergedChannels);
    // The idet filter runs on the first 60 frames, with audio dropped and a null output. The
    // channels are merged because the summary goes to the log stream.
    idet.start("ffmpeg",
               {"-hide_banner", "-nostats", "-i", file, "-an", "-frames:v", "60", "-vf", "idet", "-f", "null", "-"});
    idet.waitForFinished(60000);
    const QString text = QString::fromUtf8(idet.readAll());
    static const QRegularExpression multi(
        QStringLiteral("Multi frame detection: TFF:\\s*(\\d+) BFF:\\s*(\\d+) Progressive:\\s*(\\d+)"));
    const QRegularExpressionMatch match = multi.match(text);
    // If there is no multi-frame summary line, the result is a default FieldCount.
    if (!match.hasMatch())
        return {};
    // The first value adds the top-field-first and bottom-field-first frames; the second is the
    // progressive count.
    return {match.captured(1).toInt() + match.captured(2).toInt(), match.captured(3).toInt()};
}

}  // namespace tw::test
