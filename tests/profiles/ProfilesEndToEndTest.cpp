// SPDX-License-Identifier: GPL-2.0-or-later
#include "TestSupport.h"
#include "conversion/CommandLine.h"
#include "conversion/ProfileChoices.h"
#include "jobs/JobList.h"
#include "jobs/SharedState.h"
#include "platform/IniFile.h"
#include "profiles/ProfileCatalog.h"
#include "profiles/ProfileSelection.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// The clip length asked of every conversion. Each output stream must last between 0.5 s less and
// 0.6 s more than this.
constexpr int kClipSeconds = 2;

// The ffprobe format name that each extension's container reads as.
QString containerOf(const QString &ext)
{
    // Extensions not listed here give an empty string.
    static const QHash<QString, QString> formats = {
        {".mp4", "mp4"},   {".MP4", "mp4"},      {".mov", "mov"}, {".3gp", "3gp"},  {".3g2", "3g2"},   {".m4a", "m4a"},
        {".avi", "avi"},   {".mkv", "matroska"}, {".wmv", "asf"}, {".asf", "asf"},  {".wma", "asf"},   {".rm", "rm"},
        {".ra", "rm"},     {".flv", "flv"},      {".swf", "swf"}, {".mpg", "mpeg"}, {".mpeg", "mpeg"}, {".vob", "mpeg"},
        {".ts", "mpegts"}, {".aac", "aac"},      {".ac3", "ac3"}, {".mp3", "mp3"},  {".mp2", "mp3"},   {".ogg", "ogg"},
        {".wav", "wav"},   {".aiff", "aiff"},    {".au", "au"},   {".amr", "amr"},  {".webm", "webm"}, {".opus", "ogg"},
        {".flac", "flac"},
    };
    return formats.value(ext);
}

// The brand that tells the ISO media files apart.
QString brandPrefixOf(const QString &ext)
{
    // Only these three extensions have their major brand checked; every other extension gives an
    // empty prefix, and the brand check is skipped.
    if (ext == QLatin1String(".3gp"))
        return QStringLiteral("3gp");
    if (ext == QLatin1String(".3g2"))
        return QStringLiteral("3g2");
    if (ext == QLatin1String(".mov"))
        return QStringLiteral("qt");
    return {};
}

// The codec that an encoder named in the options writes.
QString codecOf(const QString &encoder)
{
    // An encoder not in the table maps to itself, so "aac" stays "aac". An empty option value
    // gives an empty codec.
    static const QHash<QString, QString> codecs = {
        {"libxvid", "mpeg4"},
        {"libx264", "h264"},
        {"msmpeg4", "msmpeg4v3"},
        {"flv", "flv1"},
        {"libmp3lame", "mp3"},
        {"libvorbis", "vorbis"},
        {"libopencore_amrnb", "amr_nb"},
        {"libx265", "hevc"},
        {"libsvtav1", "av1"},
        {"libvpx-vp9", "vp9"},
        {"libopus", "opus"},
    };
    return codecs.value(encoder, encoder);
}

QString optionValue(const QString &options, const char *option)
{
    // Matches the option at the start of the text or after a space, and captures the value up to
    // the next whitespace. For example, "-f mp4 -vcodec libx264 -b 800" gives "libx264". Only the
    // first occurrence is used.
    const QRegularExpression pattern(QStringLiteral("(?:^| )-%1 (\\S+)").arg(QLatin1String(option)));
    const auto match = pattern.match(options);
    return match.hasMatch() ? match.captured(1) : QString();
}

struct Probe {
    QJsonObject format;
    QJsonArray streams;
};

std::optional<Probe> probe(const QString &file)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"), {"-v", "error", "-show_format", "-show_streams", "-of", "json", file});
    // Returns no probe if ffprobe has not finished within 30 s or exits with a non-zero code. JSON
    // that cannot be parsed gives empty objects instead.
    if (!ffprobe.waitForFinished(30000) || ffprobe.exitCode() != 0)
        return std::nullopt;
    const QJsonObject root = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
    return Probe{root.value("format").toObject(), root.value("streams").toArray()};
}

// The time from the first to the end of the last packet of a stream: it holds
// for containers that do not record a duration (SWF).
double streamSeconds(const QString &file, const char *selector)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {"-v", "error", "-select_streams", selector, "-show_entries",
                   "packet=pts_time,dts_time,duration_time", "-of", "csv=p=0", file});
    // The exit code is not checked here. A timeout gives 0, which then fails the lower duration
    // bound.
    if (!ffprobe.waitForFinished(30000))
        return 0;
    // Each line holds pts, dts and duration. The dts is used only when the pts does not parse, and
    // lines with fewer than three fields are skipped. For example, packets at 0.0 and 1.5, each
    // lasting 0.5, give 2.0 − 0.0 = 2.0 s.
    double first = -1, last = 0;
    for (const QByteArray &line : ffprobe.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(',');
        if (fields.size() < 3)
            continue;
        bool ok = false;
        double at = fields[0].toDouble(&ok);
        if (!ok)
            at = fields[1].toDouble(&ok);
        if (!ok)
            continue;
        const double end = at + fields[2].toDouble();
        if (first < 0 || at < first)
            first = at;
        last = std::max(last, end);
    }
    // If no packet was read, the result is 0.
    return first < 0 ? 0 : last - first;
}

class EveryProfile : public ::testing::TestWithParam<int> { };

}  // namespace

// Applies profile k at its default choices, builds the encoder command for the first kClipSeconds
// of the fixture clip, and runs it. It then checks the container, brand, codecs and stream lengths
// of the output with ffprobe.
TEST_P(EveryProfile, ConvertsAClipThatAPlayerOpens)
{
    const int k = GetParam();
    const QString encoder = test::appFolder() + QLatin1String("/register.dat");
    ASSERT_TRUE(QFile::exists(encoder)) << "build the register_dat target first";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SharedState state;
    state.setAppFolder(test::appFolder());
    state.setChosenProfile(k);
    SettingsLists lists;
    JobList jobs;
    // The choices file lives in the per-test temporary directory, so parallel or repeated runs do
    // not share choices.
    IniFile choices(dir.filePath(QStringLiteral("pro tarnwick.ini")));
    ProfileSelection selection(state, lists);
    selection.setChoicesIni(&choices);
    ASSERT_TRUE(selection.applyProfile(k));

    // The profile at its default choices, as the settings lists hold them.
    const EncoderChoices c = currentChoices(state, selection, lists);

    EncoderRecord rec;
    rec.input = test::fixture(QStringLiteral("clip.mp4"));
    rec.output = dir.filePath(QStringLiteral("out") + c.extension);
    rec.encoder = encoder;
    JobSpan span;
    span.endtime = kClipSeconds;
    fillOptionPieces(rec, c, EncoderMode::File, QStringLiteral("stereo"), span, {});
    const QStringList arguments = commandArguments(rec, EncoderMode::File);

    QProcess run;
    run.setWorkingDirectory(test::appFolder());
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(encoder, arguments);
    // The encoder's exit code is not checked; a failed run shows up when the output is probed.
    // Only the last 2000 characters of its console output go into failure messages.
    ASSERT_TRUE(run.waitForFinished(240000)) << "timed out";
    const QString console = QString::fromLocal8Bit(run.readAll()).right(2000);
    const QString context = QStringLiteral("profile %1: %2\n%3").arg(k).arg(arguments.join(u' '), console);

    const auto probed = probe(rec.output);
    ASSERT_TRUE(probed) << qPrintable(context);
    const QStringList formats = probed->format.value("format_name").toString().split(u',');
    EXPECT_TRUE(formats.contains(containerOf(c.extension))) << qPrintable(context);
    const QString brand = probed->format.value("tags").toObject().value("major_brand").toString();
    if (!brandPrefixOf(c.extension).isEmpty()) {
        EXPECT_TRUE(brand.startsWith(brandPrefixOf(c.extension))) << brand.toStdString();
    }

    QString videoCodec, audioCodec;
    for (const auto &stream : probed->streams) {
        const QJsonObject s = stream.toObject();
        // Streams that are neither video nor audio bind to the audio slot but never write to it.
        // When a type has several streams, the last one wins.
        QString &codec = s.value("codec_type") == QLatin1String("video") ? videoCodec : audioCodec;
        if (s.value("codec_type") == QLatin1String("video") || s.value("codec_type") == QLatin1String("audio"))
            codec = s.value("codec_name").toString();
    }
    const bool audioOnly = isAudioOnly(k);
    // A video stream must be present exactly when the profile is not audio-only.
    EXPECT_EQ(videoCodec.isEmpty(), audioOnly) << qPrintable(context);
    ASSERT_FALSE(audioCodec.isEmpty()) << qPrintable(context);

    // The codecs the options name, and what the disc targets prescribe.
    QString wantVideo = codecOf(optionValue(rec.formatopt, "vcodec"));
    QString wantAudio = codecOf(optionValue(rec.formatopt, "acodec"));
    // For disc formats, the expected codecs are fixed rather than taken from the options: 112
    // expects mpeg1video with mp2, 113 expects mpeg2video with mp2, and 114 expects mpeg2video
    // with ac3.
    if (isDiscFormat(k)) {
        wantVideo = k == 112 ? QStringLiteral("mpeg1video") : QStringLiteral("mpeg2video");
        wantAudio = k == 114 ? QStringLiteral("ac3") : QStringLiteral("mp2");
    }
    if (!audioOnly) {
        EXPECT_EQ(videoCodec, wantVideo) << qPrintable(context);
    }
    EXPECT_EQ(audioCodec, wantAudio) << qPrintable(context);

    const double audioSeconds = streamSeconds(rec.output, "a:0");
    // With a 2 s clip, the audio must last more than 1.5 s and less than 2.6 s; the video below
    // gets the same window.
    EXPECT_GT(audioSeconds, kClipSeconds - 0.5) << qPrintable(context);
    EXPECT_LT(audioSeconds, kClipSeconds + 0.6) << qPrintable(context);
    if (!audioOnly) {
        const double videoSeconds = streamSeconds(rec.output, "v:0");
        EXPECT_GT(videoSeconds, kClipSeconds - 0.5) << qPrintable(context);
        EXPECT_LT(videoSeconds, kClipSeconds + 0.6) << qPrintable(context);
    }
}

// Lists every index up to kLastProfile that has a display name, so each named profile becomes one
// test case.
static std::vector<int> namedProfiles()
{
    std::vector<int> named;
    for (int k = 1; k <= kLastProfile; ++k) {
        if (profileDisplayName(k))
            named.push_back(k);
    }
    return named;
}

// Each case is named "profile_" followed by its index, so a failure points straight at the
// profile.
INSTANTIATE_TEST_SUITE_P(Profiles, EveryProfile, ::testing::ValuesIn(namedProfiles()),
                         [](const auto &test) { return "profile_" + std::to_string(test.param); });
