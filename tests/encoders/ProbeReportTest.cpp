// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProbeReport.h"
#include "EncoderRun.h"
#include "ProbeRules.h"
#include "TestSupport.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using tw::test::ProbeValues;

namespace {

QStringList reportLines(const QByteArray &output)
{
    return QString::fromUtf8(output).split(u'\n');
}

QString kbpsOf(const QJsonObject &object)
{
    const qint64 rate = object.value("bit_rate").toString().toLongLong();
    return rate > 0 ? QString::number(rate / 1000) : QString();
}

ProbeValues readSynthetic(const char *json)
{
    QStringList lines;
    for (const std::string &line : tw::encoder::probeReport(QJsonDocument::fromJson(json).object()))
        lines.append(QString::fromStdString(line));
    return tw::test::readProbeReport(lines);
}

}  // namespace

// Each generated file probed by register.dat, read with the reader's rules,
// against what ffprobe itself says of the file.
TEST(ProbeReport, RealFilesReadIntoTheRightValues)
{
    struct Case {
        const char *file;
        const char *resolution, *videoFormat, *audioFormat, *sample, *channels;
    };
    const Case cases[] = {
        {"clip.mp4", "640x480", "h264", "aac", " 48000 Hz", " stereo"},
        {"surround.mkv", "640x480", "h264", "ac3", " 48000 Hz", " 5.1(side)"},
        {"audio-only.mp3", "", "", "mp3", " 44100 Hz", " mono"},
        {"video-only.mp4", "320x240", "h264", "", "", ""},
        {"clip.mpg", "720x576", "mpeg2video", "mp2", " 48000 Hz", " stereo"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = tw::test::fixture(c.file);
        const tw::test::EncoderResult result = tw::test::runEncoder({"-i", path});
        // Like ffmpeg given no output, the probe ends with a complaint.
        EXPECT_NE(result.exitCode, 0);
        const ProbeValues values = tw::test::readProbeReport(reportLines(result.output));
        const QJsonObject truth = tw::test::ffprobe(path);

        EXPECT_EQ(values.duration, "00:00:03");
        EXPECT_EQ(values.overall, kbpsOf(truth.value("format").toObject()));
        EXPECT_EQ(values.video, kbpsOf(tw::test::streamOf(truth, "video")));
        EXPECT_EQ(values.audio, kbpsOf(tw::test::streamOf(truth, "audio")));
        EXPECT_EQ(values.resolution, c.resolution);
        EXPECT_EQ(values.videoFormat, c.videoFormat);
        EXPECT_EQ(values.frame, QString(*c.videoFormat ? " 25 fps, 25 tbr" : ""));
        EXPECT_EQ(values.audioFormat, c.audioFormat);
        EXPECT_EQ(values.sample, c.sample);
        EXPECT_EQ(values.channels, c.channels);
    }
}

TEST(ProbeReport, UnreadableOrMissingInputGivesNoDuration)
{
    for (const QString &path : {tw::test::fixture("broken.mp4"), tw::test::fixture("no such file.mp4")}) {
        const tw::test::EncoderResult result = tw::test::runEncoder({"-i", path});
        EXPECT_NE(result.exitCode, 0);
        EXPECT_FALSE(result.output.contains("Duration:")) << result.output.constData();
    }
}

// Values a file's own data could use to throw the reader off.
TEST(ProbeReport, AwkwardStreamDataStillReadsRight)
{
    // A codec name with a lower-case x before the frame size, a stream
    // without bit rate, size or frame rate, a comma in a channel layout, cover
    // art, and a Matroska statistics tag for the rate.
    const ProbeValues awkward = readSynthetic(R"json({
        "format": {"format_name": "matroska,webm", "duration": "3723.456", "bit_rate": "1000000"},
        "streams": [
          {"index": 0, "codec_type": "video", "codec_name": "dnxhd", "pix_fmt": "yuv422p10le",
           "width": 1920, "height": 1080, "avg_frame_rate": "30000/1001", "r_frame_rate": "30000/1001",
           "tags": {"BPS": "880000"}},
          {"index": 1, "codec_type": "audio", "codec_name": "pcm_s16le", "sample_rate": "44100",
           "channel_layout": "6 channels (FL,FR,FC,LFE,BL,BR)", "channels": 6},
          {"index": 2, "codec_type": "video", "codec_name": "mjpeg", "width": 500, "height": 500,
           "disposition": {"attached_pic": 1}}
        ]})json");
    EXPECT_EQ(awkward.duration, "01:02:03");
    EXPECT_EQ(awkward.overall, "1000");
    EXPECT_EQ(awkward.video, "880");
    EXPECT_EQ(awkward.resolution, "1920x1080");
    EXPECT_EQ(awkward.videoFormat, "dnXhd");
    EXPECT_EQ(awkward.frame, " 29.97 fps, 29.97 tbr");
    EXPECT_EQ(awkward.audio, "");
    EXPECT_EQ(awkward.sample, " 44100 Hz");
    EXPECT_EQ(awkward.channels, " 6 channels (FL FR FC LFE BL BR)");

    const ProbeValues bare = readSynthetic(R"json({
        "format": {"format_name": "h264"},
        "streams": [{"index": 0, "codec_type": "video", "codec_name": "h264"}]})json");
    // No duration: the program leaves such a file out.
    EXPECT_FALSE(bare.duration.isEmpty() || bare.duration[0].isDigit()) << bare.duration.toStdString();
    EXPECT_EQ(bare.overall, "");
    EXPECT_EQ(bare.video, "");
    EXPECT_EQ(bare.resolution, "");
    EXPECT_EQ(bare.videoFormat, "h264");
}
