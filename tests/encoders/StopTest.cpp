#include "EncoderRun.h"
#include "TestSupport.h"
#include "platform/ConsoleProcess.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

using tw::ConsoleProcess;
using tw::ProcessEnd;

namespace {

// A conversion slow enough to be caught in the middle.
QStringList slowConversion(const QString &output)
{
    return {"-y", "-i", tw::test::fixture("long.mp4"), "-vcodec", "libx264", "-preset", "slower",
            "-s", "1280x960", "-sn", output};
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
        case How::StopGroup:
            run.process.stop();
            break;
        case How::TerminateEncoder:
            ::kill(static_cast<pid_t>(encoder), SIGTERM);
            break;
        case How::KillEncoderAlone:
            ::kill(static_cast<pid_t>(encoder), SIGKILL);
            break;
        }
        ASSERT_TRUE(tw::test::waitUntil([&] { return run.end.has_value(); }, 15000));
        EXPECT_TRUE(tw::test::waitUntil([&] { return allGone(ffmpeg) && allGone({encoder}); }, 5000));
        if (how == How::TerminateEncoder) {
            EXPECT_EQ(*run.end, ProcessEnd::Exited);
            EXPECT_NE(run.process.exitCode(), 0);
        }
        const qint64 size = QFileInfo(output).size();
        QThread::msleep(700);
        EXPECT_EQ(QFileInfo(output).size(), size);
    }
}
