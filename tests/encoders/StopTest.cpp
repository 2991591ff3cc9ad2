// SPDX-License-Identifier: GPL-2.0-or-later
#include "EncoderRun.h"
#include "TestSupport.h"
#include "platform/ConsoleProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

using tw::ConsoleProcess;
using tw::ProcessEnd;

namespace {

// A conversion slow enough to be caught in the middle.
QStringList slowConversion(const QString &output)
{
    return {"-y",  "-i",  tw::test::fixture("long.mp4"), "-vcodec", "libx264", "-preset", "slower", "-s", "1280x960",
            "-sn", output};
}

struct EncoderRun {
    ConsoleProcess process;
    bool progressed = false;
    std::optional<ProcessEnd> end;

    explicit EncoderRun(const QString &output)
    {
        QObject::connect(&process, &ConsoleProcess::lineReported, [this](const QString &line) {
            progressed = progressed || line.contains(QLatin1String("time="));
        });
        QObject::connect(&process, &ConsoleProcess::ended, [this](ProcessEnd how) { end = how; });
        process.start(tw::test::encoderPath(), slowConversion(output), tw::test::appFolder(),
                      tw::ProcessPriority::Idle);
    }
};

bool allGone(const QList<qint64> &pids)
{
    return std::none_of(pids.begin(), pids.end(), [](qint64 pid) { return tw::test::processAlive(pid); });
}

}  // namespace

// However the encoder is ended, its ffmpeg goes with it and the output stops
// growing.
TEST(Stop, NoFfmpegOutlivesTheEncoder)
{
    enum class How { StopGroup, TerminateEncoder, KillEncoderAlone };
    for (How how : {How::StopGroup, How::TerminateEncoder, How::KillEncoderAlone}) {
        SCOPED_TRACE(static_cast<int>(how));
        QTemporaryDir out;
        const QString output = out.filePath("slow.mp4");
        EncoderRun run(output);
        ASSERT_TRUE(tw::test::waitUntil([&] { return run.progressed; }, 30000));
        const qint64 encoder = run.process.pid();
        const QList<qint64> ffmpeg = tw::test::childrenOf(encoder);
        ASSERT_EQ(ffmpeg.size(), 1);

        switch (how) {
        case How::StopGroup: run.process.stop(); break;
        case How::TerminateEncoder: ::kill(static_cast<pid_t>(encoder), SIGTERM); break;
        case How::KillEncoderAlone: ::kill(static_cast<pid_t>(encoder), SIGKILL); break;
        }
        ASSERT_TRUE(tw::test::waitUntil([&] { return run.end.has_value(); }, 15000));
        EXPECT_TRUE(tw::test::waitUntil([&] { return allGone(ffmpeg) && allGone({encoder}); }, 5000));
        if (how == How::TerminateEncoder) {
            EXPECT_EQ(*run.end, ProcessEnd::Exited);
            EXPECT_NE(run.process.exitCode(), 0);
        }
        const qint64 size = QFileInfo(output).size();
        // Only a while without a write can show that nothing writes any more.
        QThread::msleep(700);
        EXPECT_EQ(QFileInfo(output).size(), size);
    }
}

namespace {

// The AMR working files beside an output.
QStringList workingFiles(const QString &folder)
{
    return QDir(folder).entryList({"*.video-*", "*.audio-*"}, QDir::Files | QDir::Hidden);
}

// A 3GPP conversion with an AMR-NB track, slow enough to be caught in the
// middle, when both working files exist.
QStringList slowAmrConversion(const QString &output)
{
    return {"-y",
            "-i",
            tw::test::fixture("long.mp4"),
            "-vcodec",
            "libx264",
            "-preset",
            "slower",
            "-s",
            "1280x960",
            "-ab",
            "12200",
            "-ac",
            "1",
            "-ar",
            "8000",
            "-acodec",
            "libopencore_amrnb",
            "-f",
            "3gp",
            "-sn",
            output};
}

struct SignalledRun {
    int exitCode = -1;
    bool endedInTime = false;
    QList<qint64> ffmpeg;
    QStringList workingFilesWhileRunning;
};

// Starts the encoder, waits for its progress, sends it the signal and waits
// at most as long as the window waits before it kills the group.
SignalledRun signalled(const QStringList &args, int signal, const QString &folder)
{
    SignalledRun result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tw::test::encoderPath(), args);
    QByteArray console;
    if (!tw::test::waitUntil(
            [&] {
                console += process.readAll();
                return console.contains("time=") && !tw::test::childrenOf(process.processId()).isEmpty();
            },
            30000))
        return result;
    result.ffmpeg = tw::test::childrenOf(process.processId());
    result.workingFilesWhileRunning = workingFiles(folder);
    ::kill(static_cast<pid_t>(process.processId()), signal);
    result.endedInTime = process.waitForFinished(ConsoleProcess::kStopGraceMs);
    if (!result.endedInTime) {
        process.kill();
        process.waitForFinished();
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

}  // namespace

// However the program ends, the AMR working files do not survive it; a stop
// request ends it, and its ffmpeg, promptly.
TEST(Stop, AmrWorkingFilesNeverSurvive)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QTemporaryDir out;
        const SignalledRun run = signalled(slowAmrConversion(out.filePath("phone.3gp")), signal, out.path());
        ASSERT_FALSE(run.ffmpeg.isEmpty());
        EXPECT_EQ(run.workingFilesWhileRunning.size(), 2) << run.workingFilesWhileRunning.join(' ').toStdString();
        EXPECT_TRUE(run.endedInTime);
        EXPECT_EQ(run.exitCode, 128 + signal);
        EXPECT_TRUE(workingFiles(out.path()).isEmpty()) << workingFiles(out.path()).join(' ').toStdString();
        EXPECT_TRUE(allGone(run.ffmpeg));
    }

    // A failure: the disk fills up while the working files are written.
    QTemporaryDir out;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setChildProcessModifier([] {
        const rlimit small{256 * 1024, 256 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &small);
    });
    process.start(tw::test::encoderPath(),
                  slowAmrConversion(out.filePath("full.3gp")).replaceInStrings("slower", "ultrafast"));
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_NE(process.exitCode(), 0);
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << QDir(out.path()).entryList(QDir::Files).join(' ').toStdString();
}

// A stop, as the window sends it to the encoder's process group or as a
// terminal sends Ctrl-C or a hang-up to it, reaches ffmpeg once: it leaves a
// file a player opens (ffmpeg wrote the MP4's index), or none.
TEST(Stop, AStoppedConversionLeavesAPlayableFileOrNone)
{
    const QStringList h264 = {"-vcodec", "libx264", "-preset", "slower", "-s", "1280x960", "-f", "mp4"};
    const QStringList h265 = {"-vcodec", "libx265", "-preset",  "faster",  "-x265-params", "log-level=error",
                              "-tag:v",  "hvc1",    "-pix_fmt", "yuv420p", "-f",           "mp4"};
    const struct {
        const char *name;
        QStringList options;
        int signal;
    } cases[] = {
        {"H.264, stopped", h264, SIGTERM},
        {"H.265, stopped", h265, SIGTERM},
        {"H.264, Ctrl-C", h264, SIGINT},
        {"H.265, hang-up", h265, SIGHUP},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir out;
        const QString output = out.filePath("stopped.mp4");
        ConsoleProcess process;
        bool progressed = false;
        std::optional<ProcessEnd> end;
        QObject::connect(&process, &ConsoleProcess::lineReported,
                         [&](const QString &line) { progressed = progressed || line.contains("time="); });
        QObject::connect(&process, &ConsoleProcess::ended, [&](ProcessEnd how) { end = how; });
        process.start(tw::test::encoderPath(),
                      QStringList{"-y", "-i", tw::test::fixture("long.mp4")} + c.options + QStringList{"-sn", output},
                      tw::test::appFolder(), tw::ProcessPriority::Idle);
        ASSERT_TRUE(tw::test::waitUntil([&] { return progressed; }, 60000));
        if (c.signal == SIGTERM)
            process.stop();
        else
            ::kill(static_cast<pid_t>(-process.pid()), c.signal);
        ASSERT_TRUE(tw::test::waitUntil([&] { return end.has_value(); }, ConsoleProcess::kStopGraceMs + 5000));
        EXPECT_FALSE(process.wasKilled());
        if (QFile::exists(output)) {
            EXPECT_TRUE(tw::test::playable(output)) << QFileInfo(output).size() << " bytes";
        }
    }
}

// A stopped conversion keeps what it wrote; one that fails by itself leaves
// nothing under the output's name, and a file it never touched stays.
TEST(Stop, StoppedOutputIsKeptAndFailedOutputRemoved)
{
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        QTemporaryDir out;
        const QString output = out.filePath("stopped.mp4");
        const SignalledRun run = signalled(slowConversion(output), signal, out.path());
        EXPECT_TRUE(run.endedInTime);
        EXPECT_EQ(run.exitCode, 128 + signal);
        EXPECT_TRUE(tw::test::playable(output));
    }

    struct Failure {
        const char *name;
        QStringList options;
        qint64 fileSizeLimit;  // 0: none
    };
    const Failure failures[] = {
        // The muxer refuses the codec once the file is open.
        {"codec not for the container", {"-vcodec", "wmv2", "-acodec", "aac", "-f", "mp4"}, 0},
        {"disk full", {"-vcodec", "mpeg4", "-b", "4000000", "-acodec", "aac", "-f", "mp4"}, 128 * 1024},
    };
    for (const Failure &f : failures) {
        SCOPED_TRACE(f.name);
        for (bool existed : {false, true}) {
            QTemporaryDir out;
            const QString output = out.filePath("failed.mp4");
            if (existed) {
                QFile old(output);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write("an older file");
            }
            QProcess process;
            process.setProcessChannelMode(QProcess::MergedChannels);
            const qint64 limit = f.fileSizeLimit;
            process.setChildProcessModifier([limit] {
                if (limit > 0) {
                    const rlimit small{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
                    ::setrlimit(RLIMIT_FSIZE, &small);
                }
            });
            process.start(tw::test::encoderPath(),
                          QStringList{"-y", "-i", tw::test::fixture("long.mp4")} + f.options
                              + QStringList{"-sn", output});
            ASSERT_TRUE(process.waitForFinished(60000));
            EXPECT_NE(process.exitCode(), 0) << process.readAll().constData();
            EXPECT_FALSE(QFile::exists(output)) << existed;
        }
    }

    // Without -y an existing output is no part of the failed run.
    QTemporaryDir out;
    const QString output = out.filePath("kept.mp4");
    QFile old(output);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file");
    old.close();
    const tw::test::EncoderResult refused = tw::test::runEncoder({"-i", tw::test::fixture("clip.mp4"), output});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_EQ(QFileInfo(output).size(), 13);
}
