// SPDX-License-Identifier: GPL-2.0-or-later
#include "EncoderRun.h"
#include "Probe.h"
#include "ProbeReport.h"
#include "TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// An exit code of -1 stands for a process that did not end normally.
struct Outcome {
    int exitCode = -1;
    QByteArray out, err;
};

// If the process crashed, its exit code is reported as -1. Both output streams are read only after
// the wait.
Outcome run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// Running ffmpeg in the folder makes relative names such as clip.mp4 and words.srt resolve there,
// and -nostdin keeps it from reading the test's input. The result is true only if ffmpeg finished
// within 60 s and exited with 0.
bool makeMedia(const QString &folder, const QStringList &args)
{
    QProcess ffmpeg;
    ffmpeg.setWorkingDirectory(folder);
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-loglevel", "error", "-y"} + args);
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

// Empty lines are dropped, so a trailing newline adds no empty last line.
QStringList lines(const QByteArray &text)
{
    return QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
}

// Gives an empty string for text with no non-empty line.
QString lastLine(const QByteArray &text)
{
    const QStringList all = lines(text);
    return all.isEmpty() ? QString() : all.last();
}

// A failing ASSERT in a void helper only leaves the helper. The test goes on, with the failure
// recorded.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Facts {
    bool video, audio;
    // No aspect is expected when there is no video to show.
    std::optional<double> aspect;
    bool interlaced;
};

void expectFacts(const char *from, const tw::encoder::SourceFacts &facts, const Facts &expected)
{
    SCOPED_TRACE(from);
    EXPECT_EQ(facts.video, expected.video);
    EXPECT_EQ(facts.audio, expected.audio);
    // Presence is checked on its own, so a value missing on one side is reported. Values are
    // compared only when both are present.
    EXPECT_EQ(facts.displayAspect.has_value(), expected.aspect.has_value());
    if (facts.displayAspect && expected.aspect) {
        EXPECT_DOUBLE_EQ(*facts.displayAspect, *expected.aspect);
    }
    EXPECT_EQ(facts.interlaced, expected.interlaced);
}

}  // namespace

// register.dat reads its input itself; its report, line for line, and what a
// conversion learns of the source must be those made from ffprobe's own
// description of the same file, and a file ffprobe cannot read it cannot
// read either, with ffprobe's reason.
TEST(ProbeEquivalence, InProcessDescriptionMatchesFfprobe)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // These lavfi inputs are generated sources, so no fixture files are needed.
    const QStringList video{"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=1"};
    const QStringList sound{"-f", "lavfi", "-i", "sine=sample_rate=48000:duration=1"};
    const QStringList h264{"-c:v", "libx264", "-preset", "veryfast"};
    tw::test::writeFile(dir, "words.srt", "1\n00:00:00,000 --> 00:00:00,500\nHello\n");
    const QList<QStringList> media{
        video + sound + h264 + QStringList{"-c:a", "aac", "clip.mp4"},
        video + sound
            + QStringList{"-f", "lavfi", "-i", "sine=frequency=880:sample_rate=44100:duration=1", "-i", "words.srt",
                          "-map", "0:v", "-map", "1:a", "-map", "2:a", "-map", "3:s"}
            + h264 + QStringList{"-c:a:0", "aac", "-c:a:1", "ac3", "-c:s", "srt", "tracks.mkv"},
        video + sound + QStringList{"-c:v", "mpeg4", "-c:a", "libmp3lame", "clip.avi"},
        video + sound + QStringList{"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "mpegts", "clip.ts"},
        // A phone's picture: stored lying, shown upright through the display matrix.
        QStringList{"-i", "clip.mp4", "-c", "copy", "-metadata:s:v:0", "rotate=90", "rotated.mov"},
        sound + QStringList{"-c:a", "aac", "audio.m4a"},
        sound
            + QStringList{"-f", "lavfi", "-i", "testsrc=size=64x64:rate=1:duration=1", "-map", "0:a", "-map", "1:v",
                          "-c:a", "aac", "-c:v", "mjpeg", "-frames:v", "1", "-disposition:v:0", "attached_pic",
                          "cover.mp4"},
        QStringList{"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=50:duration=1"} + sound
            + QStringList{"-vf", "tinterlace=interleave_top", "-c:v", "mpeg2video", "-flags", "+ilme+ildct", "-top",
                          "1", "-c:a", "mp2", "interlaced.mpg"},
    };
    for (const QStringList &args : media)
        ASSERT_TRUE(makeMedia(dir.path(), args)) << args.join(u' ').toStdString();
    const QByteArray clip = readBytes(dir.filePath("clip.mp4"));
    // Keeping the first half of the mp4 makes a file that ffprobe is expected to reject.
    writeBytes(dir.filePath("truncated.mp4"), clip.left(clip.size() / 2));
    QByteArray damaged = readBytes(dir.filePath("clip.ts"));
    // Overwrites 4096 bytes from a third of the way into the stream, which is still expected to
    // read with its facts intact.
    damaged.replace(damaged.size() / 3, 4096, QByteArray(4096, '\x5a'));
    writeBytes(dir.filePath("damaged.ts"), damaged);
    tw::test::writeFile(dir, "notes.txt", "not a video\n");

    // The 160x120 test picture. The rotated file is expected to show its inverse, 120/160 = 0.75.
    constexpr double kFour3 = 160.0 / 120;
    struct Case {
        const char *file;
        std::optional<Facts> facts;  // none: unreadable
    };
    const Case cases[] = {
        {"clip.mp4", Facts{true, true, kFour3, false}},
        {"tracks.mkv", Facts{true, true, kFour3, false}},
        {"clip.avi", Facts{true, true, kFour3, false}},
        {"clip.ts", Facts{true, true, kFour3, false}},
        {"rotated.mov", Facts{true, true, 1 / kFour3, false}},
        {"audio.m4a", Facts{false, true, std::nullopt, false}},
        {"cover.mp4", Facts{false, true, std::nullopt, false}},
        {"interlaced.mpg", Facts{true, true, kFour3, true}},
        {"truncated.mp4", std::nullopt},
        {"damaged.ts", Facts{true, true, kFour3, false}},
        {"notes.txt", std::nullopt},
        {"missing.mp4", std::nullopt},
    };
    // Collects every path NUL-terminated for the --probe-list run, and each single-file report
    // followed by an empty line as its expected output.
    QByteArray listInput, listExpected;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(c.file);
        const std::string address = ("file:" + path).toStdString();
        const Outcome truth =
            run(QStringLiteral("ffprobe"),
                {"-v", "error", "-print_format", "json", "-show_format", "-show_streams", "file:" + path});
        const Outcome ours = run(tw::test::encoderPath(), {"-i", path});
        listInput += QFile::encodeName(path) + '\0';
        listExpected += ours.out + '\n';
        const std::optional<QJsonObject> description = tw::encoder::probeInput(address);
        // Like ffmpeg given no output, the probe ends with a complaint.
        EXPECT_NE(ours.exitCode, 0);
        // Fatal, because the rest of the loop depends on whether ffprobe read the file as the case
        // expects.
        ASSERT_EQ(truth.exitCode == 0, c.facts.has_value()) << truth.err.constData();
        if (!c.facts) {
            EXPECT_TRUE(ours.out.isEmpty()) << ours.out.constData();
            // For an unreadable file, the final error line must equal ffprobe's.
            EXPECT_EQ(lastLine(ours.err), lastLine(truth.err));
            EXPECT_FALSE(description);
            continue;
        }
        const QJsonObject ffprobe = QJsonDocument::fromJson(truth.out).object();
        QStringList expected;
        // The expected report is built from ffprobe's JSON by the same report function, so both
        // paths must produce the same lines.
        for (const std::string &line : tw::encoder::probeReport(ffprobe))
            expected.append(QString::fromStdString(line));
        EXPECT_EQ(lines(ours.out), expected);
        EXPECT_EQ(lastLine(ours.err), "At least one output file must be specified");
        ASSERT_TRUE(description);
        expectFacts("ffprobe", tw::encoder::sourceFacts(ffprobe), *c.facts);
        expectFacts("in process", tw::encoder::sourceFacts(*description), *c.facts);
    }

    // One process given every path prints the same reports, each ended by an
    // empty line, and carries on past the files it cannot read.
    QProcess list;
    list.start(tw::test::encoderPath(), {"--probe-list"});
    ASSERT_TRUE(list.waitForStarted());
    list.write(listInput);
    // Closing the write channel tells the process the path list is complete.
    list.closeWriteChannel();
    ASSERT_TRUE(list.waitForFinished(60000));
    // Exits with 0 even though some paths in the list are unreadable or missing.
    EXPECT_EQ(list.exitCode(), 0);
    EXPECT_EQ(list.readAllStandardOutput(), listExpected);
}
