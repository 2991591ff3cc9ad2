#include "CliRun.h"
#include "EncoderRun.h"
#include "MediaMeasures.h"
#include "TestSupport.h"

#include "conversion/WorkingFiles.h"
#include "platform/ConsoleProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace tw::test {
namespace {

QStringList filesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

TEST(CliConvert, TwoFilesAtOnceWithTheStoredChoicesAndNoOutputOverwritten)
{
    const Cli cli;
    // The window stored the smallest frame size for profile 4.
    cli.writeSettings("pro tarnwick.ini", "[4]\nsize=0\n");
    QTemporaryDir out;
    const Cli::Result first = cli.run(
        {"convert", "--profile", "4", "--jobs", "2", "--output", out.path(), fixture("clip.mp4"), fixture("clip.avi")});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString() << first.out.toStdString();
    // Both are titled "clip": the second takes the next free name.
    EXPECT_EQ(filesIn(out.path()), (QStringList{"clip.mp4", "clip_1.mp4"}));
    for (const QString name : {"clip.mp4", "clip_1.mp4"}) {
        const QJsonObject video = streamOf(ffprobe(out.filePath(name)), "video");
        EXPECT_EQ(video["width"].toInt(), 176) << name.toStdString();
        EXPECT_EQ(video["height"].toInt(), 144) << name.toStdString();
        EXPECT_FALSE(streamOf(ffprobe(out.filePath(name)), "audio").isEmpty());
    }
    // Not a terminal: plain lines, the last of each job saying how it ended.
    EXPECT_TRUE(first.lines().contains("clip\tFinish\t" + out.filePath("clip.mp4"))) << first.out.toStdString();
    EXPECT_TRUE(first.lines().contains("clip\tFinish\t" + out.filePath("clip_1.mp4"))) << first.out.toStdString();
    EXPECT_FALSE(first.out.contains(u'\x1b'));

    // A second run over the same folder, as a second machine would do it,
    // trimmed and with a frame size of its own.
    const Cli::Result again = cli.run({"convert", "--profile", "4", "--size", "320x240", "--from", "00:00:01", "--to",
                                       "00:00:02", "--output", out.path(), fixture("clip.mp4")});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(filesIn(out.path()), (QStringList{"clip.mp4", "clip_1.mp4", "clip_2.mp4"}));
    const QJsonObject trimmed = ffprobe(out.filePath("clip_2.mp4"));
    EXPECT_EQ(streamOf(trimmed, "video")["width"].toInt(), 320);
    EXPECT_NEAR(trimmed["format"].toObject()["duration"].toString().toDouble(), 1.0, 0.3);
}

TEST(CliConvert, OnATerminalEachJobKeepsOneLineRewrittenInPlace)
{
    const Cli cli;
    QTemporaryDir out;
    const Cli::Result result = cli.runOnTerminal({"convert", "--profile", "17", "--jobs", "2", "--output", out.path(),
                                                  fixture("clip.mp4"), fixture("clip.avi")});
    ASSERT_EQ(result.exitCode, 0) << result.out.toStdString();
    // Two lines are written, then only rewritten: the cursor goes up to a
    // job's line, clears it and comes back below the last one.
    EXPECT_EQ(result.out.count(u'\n'), 2) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("\x1b[2A\r\x1b[2K"))) << result.out.toStdString();
    for (const QString output : {"clip.mp3", "clip_1.mp3"}) {
        EXPECT_TRUE(result.out.contains("clip  Finish  " + out.filePath(output) + QStringLiteral("\r\x1b[")))
            << result.out.toStdString();
    }
}

TEST(CliConvert, DvdTitlesWithTheChosenAudioAndSubtitle)
{
    const Cli cli;
    const QString ifo = dvdFixture("disc/VIDEO_TS/VTS_01_0.IFO");
    QTemporaryDir plain;
    QTemporaryDir chosen;
    const Cli::Result first =
        cli.run({"convert", "--profile", "4", "--size", "320x240", "--output", plain.path(), ifo});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString() << first.out.toStdString();
    const Cli::Result second = cli.run({"convert", "--profile", "4", "--size", "320x240", "--audio", "0x81",
                                        "--subtitle", "0x20", "--output", chosen.path(), ifo});
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString() << second.out.toStdString();

    for (const QString &folder : {plain.path(), chosen.path()})
        EXPECT_EQ(filesIn(folder), (QStringList{"Title_01.mp4", "Title_02.mp4"}));
    EXPECT_NEAR(toneOf(plain.filePath("Title_01.mp4")), 440, 30);
    EXPECT_NEAR(toneOf(chosen.filePath("Title_01.mp4")), 1000, 30);
    EXPECT_NEAR(toneOf(chosen.filePath("Title_02.mp4")), 1000, 30);
    // The title is read from its first long cell on: the subpicture shown
    // when the read begins started earlier, so the bar shows from the next one.
    for (double at : {5.0, 7.0}) {
        EXPECT_GT(meanDifference(lowerPicture(plain.filePath("Title_01.mp4"), at),
                                 lowerPicture(chosen.filePath("Title_01.mp4"), at)),
                  20)
            << at;
    }
}

TEST(CliConvert, AFailedJobOrAnUnreadablePathEndsWithOne)
{
    const Cli cli;
    QTemporaryDir out;
    const Cli::Result unreadable = cli.run({"convert", "--profile", "4", "--size", "176x144", "--output", out.path(),
                                            fixture("broken.mp4"), fixture("clip.mp4")});
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_TRUE(unreadable.err.contains(fixture("broken.mp4"))) << unreadable.err.toStdString();
    EXPECT_EQ(filesIn(out.path()), QStringList{"clip.mp4"}) << "the readable file is converted all the same";

    QTemporaryDir failing;
    const Cli::Result failed = cli.run(
        {"convert", "--profile", "4", "--size", "99998x99998", "--output", failing.path(), fixture("clip.mp4")});
    EXPECT_EQ(failed.exitCode, 1) << failed.out.toStdString();
    EXPECT_FALSE(failed.lines().contains("clip\tFinish\t" + failing.filePath("clip.mp4"))) << failed.out.toStdString();
    // The job is named with the encoder's reason, not a bare "failed".
    const QStringList reasons = failed.err.split('\n').filter(QRegularExpression("^clip failed: \\S"));
    ASSERT_EQ(reasons.size(), 1) << failed.err.toStdString();
    EXPECT_FALSE(reasons[0].contains("Conversion failed!")) << reasons[0].toStdString();
}

// Names keep what tells files apart; a clip shorter than a second converts
// whole, as every clip converts to its last frame, not its last whole second.
TEST(CliConvert, OutputsKeepTheWholeNameAndTheWholeClip)
{
    const Cli cli;
    QTemporaryDir in;
    QTemporaryDir out;
    for (const char *name : {"show.s01e01.mp4", "show.s01e02.mp4"})
        ASSERT_TRUE(QFile::copy(fixture("clip.mp4"), in.filePath(name)));
    const QString shortClip = in.filePath("blink.mp4");
    QProcess cut;
    cut.start("ffmpeg",
              {"-v", "error", "-i", fixture("clip.mp4"), "-t", "0.6", "-c:v", "mpeg4", "-c:a", "aac", shortClip});
    ASSERT_TRUE(cut.waitForFinished(60000) && cut.exitCode() == 0);
    const Cli::Result result = cli.run({"convert", "--profile", "4", "--size", "176x144", "--output", out.path(),
                                        in.filePath("show.s01e01.mp4"), in.filePath("show.s01e02.mp4"), shortClip});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
    EXPECT_EQ(filesIn(out.path()), (QStringList{"blink.mp4", "show.s01e01.mp4", "show.s01e02.mp4"}));
    const auto lengthOf = [](const QString &path) {
        return ffprobe(path)["format"].toObject()["duration"].toString().toDouble();
    };
    EXPECT_NEAR(lengthOf(out.filePath("blink.mp4")), 0.6, 0.15);
    EXPECT_NEAR(lengthOf(out.filePath("show.s01e01.mp4")), lengthOf(fixture("clip.mp4")), 0.15);
}

// Out of room (here a file-size limit, which the encoders take as a full
// disk) two jobs at once: neither leaves a file, and the batch stops with one
// message rather than a failure per job.
TEST(CliConvert, AFullDiskStopsTheBatchWithOneMessageAndNoStub)
{
    const Cli cli;
    QTemporaryDir out;
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const rlimit small{256 * 1024, saved.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::unique_ptr<QProcess> convert =
        cli.start({"convert", "--profile", "4", "--size", "1280x720", "--jobs", "2", "--output", out.path(),
                   fixture("long.mp4"), fixture("long.mp4"), fixture("clip.mp4")});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ASSERT_TRUE(convert->waitForFinished(180000));
    EXPECT_EQ(convert->exitCode(), 1);
    const QString err = QString::fromLocal8Bit(convert->readAllStandardError());
    EXPECT_EQ(err.count("The disk of the output folder is full."), 1) << err.toStdString();
    EXPECT_FALSE(err.contains(" failed: ")) << err.toStdString();
    EXPECT_EQ(filesIn(out.path()), QStringList{}) << err.toStdString();
}

// Every process below pid, as long as it lives.
QList<qint64> descendantsOf(qint64 pid)
{
    QList<qint64> found;
    for (qint64 child : childrenOf(pid))
        found << child << descendantsOf(child);
    return found;
}

QStringList workingFilesIn(const QString &folder)
{
    QStringList working;
    for (const QString &name : filesIn(folder)) {
        for (const QString &output : filesIn(folder)) {
            if (isWorkingFileOf(name, output))
                working << name;
        }
    }
    return working;
}

TEST(CliConvert, AnInterruptStopsEveryEncoderAndLeavesNoWorkingFile)
{
    // 3GPP with AMR audio: the encoders work through working files; H.265
    // in MP4: ffmpeg must be left to write the index.
    const struct {
        int signalNumber;
        int status;
        const char *profile;
    } cases[] = {{SIGINT, 130, "8"}, {SIGTERM, 143, "8"}, {SIGHUP, 129, "8"}, {SIGTERM, 143, "135"}};
    for (const auto &[signalNumber, status, profile] : cases) {
        SCOPED_TRACE(signalNumber);
        SCOPED_TRACE(profile);
        const bool amr = QLatin1String(profile) == "8";
        const Cli cli;
        QTemporaryDir out;
        const std::unique_ptr<QProcess> convert =
            cli.start({"convert", "--profile", profile, "--jobs", "2", "--output", out.path(), fixture("long.mp4"),
                       fixture("long.mp4"), fixture("clip.mp4")});
        ASSERT_TRUE(convert->waitForStarted());
        QList<qint64> encoders;
        ASSERT_TRUE(waitUntil(
            [&] {
                for (qint64 pid : descendantsOf(convert->processId())) {
                    if (!encoders.contains(pid))
                        encoders << pid;
                }
                if (amr)
                    return workingFilesIn(out.path()).size() >= 2;
                const QStringList outputs = filesIn(out.path());
                return outputs.size() >= 2 && QFileInfo(out.filePath(outputs[0])).size() > 0
                    && QFileInfo(out.filePath(outputs[1])).size() > 0;
            },
            // Encoders run at idle priority: on a busy machine they start slowly.
            180000))
            << filesIn(out.path()).join(' ').toStdString();
        for (qint64 pid : descendantsOf(convert->processId())) {
            if (!encoders.contains(pid))
                encoders << pid;
        }
        ASSERT_FALSE(encoders.isEmpty());
        ::kill(static_cast<pid_t>(convert->processId()), signalNumber);
        ASSERT_TRUE(convert->waitForFinished(ConsoleProcess::kStopGraceMs + 10000));
        EXPECT_EQ(convert->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(convert->exitCode(), status) << convert->readAllStandardError().toStdString();
        for (qint64 pid : encoders)
            EXPECT_TRUE(waitUntil([pid] { return !processAlive(pid); }, 2000)) << "process " << pid << " still runs";
        EXPECT_EQ(workingFilesIn(out.path()), QStringList{}) << filesIn(out.path()).join(' ').toStdString();
        // What a stopped job leaves, a player opens.
        for (const QString &name : filesIn(out.path()))
            EXPECT_TRUE(playable(out.filePath(name))) << name.toStdString();
    }
}

}  // namespace
}  // namespace tw::test
