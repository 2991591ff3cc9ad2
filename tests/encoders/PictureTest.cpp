// SPDX-License-Identifier: GPL-2.0-or-later
#include "EncoderRun.h"
#include "ProfileRuns.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using tw::test::fixture;
using tw::test::runEncoder;

namespace {

// Black in a decoded gray picture, and what the test pictures never come
// near in a whole band of rows or columns.
constexpr double kBlack = 20;
constexpr double kPicture = 40;

}  // namespace

// A picture of another shape than the frame is scaled into it whole, with
// black bars where it does not reach; the frame keeps the size and shape the
// command line gives it.
TEST(Picture, AnotherShapeGetsBlackBarsInsideTheFrame)
{
    enum class Bars { None, TopAndBottom, LeftAndRight };
    struct Case {
        const char *source;
        const char *size;
        const char *aspect;  // nullptr: none given
        int width, height;
        Bars bars;
        int barSize;  // rows or columns of each bar
        const char *sampleAspect;  // the frame's, whatever the source's
    };
    const Case cases[] = {
        {"clip.mkv", "320x240", "1.3333", 320, 240, Bars::TopAndBottom, 30, "1:1"},  // 16:9 into 4:3
        {"clip.mp4", "640x360", "1.7778", 640, 360, Bars::LeftAndRight, 80, "1:1"},  // 4:3 into 16:9
        {"clip.mkv", "480x360", nullptr, 480, 360, Bars::TopAndBottom, 45, "1:1"},  // the frame's shape from -s
        {"clip.mp4", "320x240", "1.3333", 320, 240, Bars::None, 0, "1:1"},
        // Within 2 %: no bars; ffmpeg's scaling keeps the shape in the pixels.
        {"clip.mkv", "704x400", nullptr, 704, 400, Bars::None, 0, "100:99"},
        // A 4:3 frame of wide pixels: the same shape, no bars.
        {"clip.avi", "352x288", "1.3333", 352, 288, Bars::None, 0, "12:11"},
    };
    QTemporaryDir out;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + c.size);
        const QString target = out.filePath(QStringLiteral("%1-%2.mp4").arg(c.source, c.size));
        QStringList args{"-y", "-i", fixture(c.source), "-t", "00:00:02", "-s", c.size};
        if (c.aspect)
            args << "-aspect" << c.aspect;
        const tw::test::EncoderResult result =
            runEncoder(args + QStringList{"-f", "mp4", "-vcodec", "mpeg4", "-acodec", "aac", "-sn", target});
        ASSERT_EQ(result.exitCode, 0) << result.output.constData();
        const QJsonObject video = tw::test::streamOf(tw::test::ffprobe(target), "video");
        EXPECT_EQ(video.value("width").toInt(), c.width);
        EXPECT_EQ(video.value("height").toInt(), c.height);
        EXPECT_EQ(video.value("sample_aspect_ratio").toString(), c.sampleAspect);

        const tw::test::GrayPicture picture = tw::test::grayPicture(target, 1.0);
        ASSERT_EQ(picture.width, c.width);
        const int edge = std::max(c.barSize - 4, 2);
        switch (c.bars) {
        case Bars::TopAndBottom:
            EXPECT_LT(picture.rowsMean(0, edge), kBlack);
            EXPECT_LT(picture.rowsMean(c.height - edge, c.height), kBlack);
            EXPECT_GT(picture.rowsMean(c.barSize + 4, c.height - c.barSize - 4), kPicture);
            EXPECT_GT(picture.rowsMean(c.barSize + 2, c.barSize + 6), kPicture);
            break;
        case Bars::LeftAndRight:
            EXPECT_LT(picture.columnsMean(0, edge), kBlack);
            EXPECT_LT(picture.columnsMean(c.width - edge, c.width), kBlack);
            EXPECT_GT(picture.columnsMean(c.barSize + 4, c.width - c.barSize - 4), kPicture);
            EXPECT_GT(picture.rowsMean(0, 4), kPicture);
            break;
        case Bars::None:
            EXPECT_GT(picture.rowsMean(0, 4), kPicture);
            EXPECT_GT(picture.rowsMean(c.height - 4, c.height), kPicture);
            EXPECT_GT(picture.columnsMean(0, 4), kPicture);
            EXPECT_GT(picture.columnsMean(c.width - 4, c.width), kPicture);
            break;
        }
    }
}

// ffmpeg's command line shows whether the program deinterlaces; the output
// shows whether it worked.
TEST(Picture, InterlacedFilesAreDeinterlacedAndOthersAreNot)
{
    QTemporaryDir out;
    const tw::test::FieldCount source = tw::test::detectFields(fixture("interlaced.mp4"));
    ASSERT_GT(source.interlaced, source.progressive);

    struct Case {
        const char *source;
        bool deinterlaced;
    };
    for (const Case &c : {Case{"interlaced.mp4", true}, Case{"clip.mp4", false}}) {
        SCOPED_TRACE(c.source);
        const tw::test::LoggingFfmpeg ffmpeg(out);
        QFile::remove(ffmpeg.log);
        const QString target = out.filePath(QStringLiteral("%1.avi").arg(c.source));
        const tw::test::EncoderResult result = runEncoder({"-y", "-i", fixture(c.source), "-vcodec", "mpeg4", "-b",
                                                           "4000000", "-acodec", "libmp3lame", "-sn", target},
                                                          {}, ffmpeg.environment());
        ASSERT_EQ(result.exitCode, 0) << result.output.constData();
        const QStringList commands = ffmpeg.commandLines();
        ASSERT_EQ(commands.size(), 1) << commands.join('\n').toStdString();
        EXPECT_EQ(commands.first().contains("bwdif"), c.deinterlaced) << commands.first().toStdString();
        if (c.deinterlaced) {
            const tw::test::FieldCount made = tw::test::detectFields(target);
            EXPECT_GT(made.progressive, 4 * made.interlaced) << made.progressive << " " << made.interlaced;
        }
    }
}
