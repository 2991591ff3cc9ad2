// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/ConsoleProcess.h"
#include "TestSupport.h"
#include "platform/ConsoleLine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

using tw::ConsoleLine;
using tw::ConsoleProcess;
using tw::ProcessEnd;
using tw::ProcessPriority;

TEST(ConsoleLine, FollowsTerminalRulesWhateverTheChunks)
{
    // The output mixes \n endings, lone \r returns and one \r\n; a \r moves back to the line start
    // without ending the line, so the next text overwrites from the first column.
    const QByteArray output = "Input #0\nframe=1 time=1.00 bitrate=9\rframe=2 time=2.00 bitrate=9\r"
                              "frame=3 time=3.5\r\ndone\n";
    // The shorter third progress text overwrites only the start of the second.
    const QString lastProgress = "frame=3 time=3.50 bitrate=9";
    {
        ConsoleLine console;
        // Fed in one piece, only finished lines are reported. "frame=3 time=3.5" is 16 characters
        // and covers "frame=2 time=2.0", leaving "0 bitrate=9" of the earlier text, which gives
        // lastProgress.
        EXPECT_EQ(console.feed(output), (QStringList{"Input #0", lastProgress, "done"}));
    }
    // Byte by byte and in odd chunks the same lines end the same way; between
    // them the progress line is reported as it stands after each read.
    for (int chunkSize : {1, 7}) {
        ConsoleLine console;
        QStringList reports;
        // Chunks of 1 and 7 bytes split words, the \r returns and the \r\n pair at different
        // points.
        for (int at = 0; at < output.size(); at += chunkSize)
            reports += console.feed(output.mid(at, chunkSize));
        // The first report is the partial line after the first read: the single byte "I", or the
        // seven bytes "Input #".
        EXPECT_EQ(reports.first(), chunkSize == 1 ? "I" : "Input #") << chunkSize;
        EXPECT_TRUE(reports.contains("Input #0")) << chunkSize;
        EXPECT_TRUE(reports.contains("frame=2 time=2.00 bitrate=9")) << chunkSize;
        // From the last progress report onwards, the final report must be "done", so no earlier
        // line appears after it.
        EXPECT_EQ(reports.mid(reports.indexOf(lastProgress)).last(), "done") << chunkSize;
        // Nothing is left pending because the output ends with \n.
        EXPECT_EQ(console.current(), "");
    }
}

TEST(ConsoleLine, ReportsAGrowingLineAfterEachRead)
{
    ConsoleLine console;
    // An unfinished line is still reported as it stands after each read.
    EXPECT_EQ(console.feed("frame=1 ti"), QStringList{"frame=1 ti"});
    EXPECT_EQ(console.feed("me=1.00"), QStringList{"frame=1 time=1.00"});
    // A lone \r reports nothing, since the line's text has not changed.
    EXPECT_EQ(console.feed("\r"), QStringList{});
    // "frame=2" overwrites seven characters and keeps " time=1.00" from before.
    EXPECT_EQ(console.feed("frame=2"), QStringList{"frame=2 time=1.00"});
    // The \n finishes the line, which is reported once more, and "next" starts a new one.
    EXPECT_EQ(console.feed("\nnext"), (QStringList{"frame=2 time=1.00", "next"}));
}

namespace {

// Owns a process and records each reported line and how it ended. The connections capture this, so
// they record into this object for as long as it lives.
struct ChildRun {
    ConsoleProcess process;
    QStringList lines;
    // Stays empty until ended is emitted; waitEnd polls it.
    std::optional<ProcessEnd> end;

    ChildRun()
    {
        QObject::connect(&process, &ConsoleProcess::lineReported, [this](const QString &line) { lines.append(line); });
        QObject::connect(&process, &ConsoleProcess::ended, [this](ProcessEnd how) { end = how; });
    }
    void start(const QStringList &args, const QString &folder = QStringLiteral("/"),
               ProcessPriority priority = ProcessPriority::Normal)
    {
        process.start(QStringLiteral("/bin/sh"), args, folder, priority);
    }
    bool waitEnd(int ms = 10000)
    {
        // True when ended arrived within ms milliseconds, 10 s by default.
        return tw::test::waitUntil([this] { return end.has_value(); }, ms);
    }
};

}  // namespace

TEST(ConsoleProcess, MergesBothStreamsInOrderAndRunsInTheWorkingFolder)
{
    QTemporaryDir dir;
    ChildRun run;
    // The script writes to both streams, then a progress text with \r and no newline, pauses so
    // the rest arrives in a later read, prints its working folder and exits with 3.
    run.start({"-c", "echo out; echo err >&2; printf 'p=1\\rp=2'; sleep 0.2; printf '\\rp=3\\n'; pwd; exit 3"},
              dir.path());
    ASSERT_TRUE(run.waitEnd());
    EXPECT_EQ(*run.end, ProcessEnd::Exited);
    EXPECT_EQ(run.process.exitCode(), 3);
    // Standard error is merged into the same lines as standard output, so "err" appears among
    // them.
    EXPECT_EQ(run.lines.first(), "out");
    EXPECT_TRUE(run.lines.contains("err"));
    EXPECT_TRUE(run.lines.contains("p=2"));
    EXPECT_TRUE(run.lines.contains("p=3"));
    // pwd printing the temporary folder shows that the folder argument became the child's working
    // directory.
    EXPECT_EQ(run.lines.last(), dir.path());
}

TEST(ConsoleProcess, PassesArgumentsAsTheyAreWithoutAShell)
{
    ChildRun run;
    const QString tricky = QStringLiteral("a b \"c\" $(echo no) ; 'd' -e Ünï");
    // With sh -c the word after the script becomes $0 and tricky becomes $1, which printf writes
    // once. It arrives intact, with its quotes, $(...), semicolon and non-ASCII letters, as one
    // word.
    run.start({"-c", "printf '%s\\n' \"$1\"", "sh", tricky});
    ASSERT_TRUE(run.waitEnd());
    EXPECT_EQ(run.lines, QStringList{tricky});
}

TEST(ConsoleProcess, IdlePriorityReachesTheChild)
{
    ChildRun run;
    // Errors from chrt are discarded and || true keeps the exit clean, so a system without chrt
    // still runs the nice check.
    run.start({"-c", "cat /proc/self/stat; chrt -p $$ 2>/dev/null || true"}, "/", ProcessPriority::Idle);
    ASSERT_TRUE(run.waitEnd());
    ASSERT_FALSE(run.lines.isEmpty());
    // Field 19 of /proc/<pid>/stat is the nice value.
    const QString stat = run.lines.first();
    // The process name in the second field sits in parentheses and may hold spaces, so the split
    // starts two characters past the last ')', at the third field; field 19 is then index 16.
    const QStringList fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    EXPECT_EQ(fields.value(16), "19") << stat.toStdString();
    const QString chrt = run.lines.join('\n');
    // The scheduling policy is checked only when chrt printed one.
    if (chrt.contains("policy")) {
        EXPECT_TRUE(chrt.contains("SCHED_IDLE")) << chrt.toStdString();
    }
}

TEST(ConsoleProcess, StopEndsTheProcessAndEverythingItStarted)
{
    ChildRun run;
    // The shell starts a background sleep, prints its pid as "child <pid>", then sleeps itself, so
    // there is a grandchild that must not outlive the stop.
    run.start({"-c", "sleep 60 & echo child $!; sleep 60"});
    ASSERT_TRUE(tw::test::waitUntil([&] { return !run.lines.isEmpty(); }));
    // From "child 4711", section(' ', 1) takes the pid 4711.
    const qint64 child = run.lines.first().section(' ', 1).toLongLong();
    const qint64 parent = run.process.pid();
    ASSERT_GT(child, 0);
    ASSERT_TRUE(tw::test::processAlive(child));

    run.process.stop();
    ASSERT_TRUE(run.waitEnd());
    EXPECT_EQ(*run.end, ProcessEnd::Stopped);
    EXPECT_TRUE(
        tw::test::waitUntil([&] { return !tw::test::processAlive(child) && !tw::test::processAlive(parent); }, 5000));
}

TEST(ConsoleProcess, AMissingProgramEndsAsFailedToStart)
{
    ConsoleProcess process;
    std::optional<ProcessEnd> end;
    QObject::connect(&process, &ConsoleProcess::ended, [&](ProcessEnd how) { end = how; });
    // The failure is not returned by start; it arrives through ended, so the test waits for the
    // signal.
    process.start(QStringLiteral("/nonexistent/register.dat"), {}, "/", ProcessPriority::Idle);
    ASSERT_TRUE(tw::test::waitUntil([&] { return end.has_value(); }));
    EXPECT_EQ(*end, ProcessEnd::FailedToStart);
    EXPECT_FALSE(process.isRunning());
}

// An encoder asked to stop removes its working files and ffmpeg closes its
// output; a kill at once would leave both behind.
TEST(ConsoleProcess, StopLetsTheChildCleanUpBeforeItEnds)
{
    QTemporaryDir dir;
    const QString cleaned = dir.filePath("cleaned");
    ChildRun run;
    // On TERM the trap writes the file in the working folder and exits 0. The sleep runs in the
    // background under wait because a shell runs a trap only after a foreground command finishes,
    // while wait returns at once on the signal.
    run.start({"-c", "trap 'echo done > cleaned; exit 0' TERM; echo ready; sleep 60 & wait $!"}, dir.path());
    ASSERT_TRUE(tw::test::waitUntil([&] { return run.lines.contains("ready"); }));
    run.process.stop();
    ASSERT_TRUE(run.waitEnd());
    EXPECT_EQ(*run.end, ProcessEnd::Stopped);
    // The file shows that the child got a request it could act on before anything killed it.
    EXPECT_TRUE(QFile::exists(cleaned));
}

TEST(ConsoleProcess, AChildDeafToTheStopRequestIsKilledAfterTheGraceTimeWhileEventsGoOn)
{
    ChildRun run;
    // trap '' TERM makes the shell ignore the stop request, so only the kill after the grace time
    // can end it.
    run.start({"-c", "trap '' TERM; echo ready; while :; do sleep 0.1; done"});
    ASSERT_TRUE(tw::test::waitUntil([&] { return run.lines.contains("ready"); }));
    const qint64 parent = run.process.pid();
    int ticks = 0;
    // A 100 ms timer counts how often the event loop runs while the stop waits.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(100);
    QElapsedTimer clock;
    clock.start();
    run.process.stop();
    EXPECT_LT(clock.elapsed(), 500) << "stop() returns at once";
    ASSERT_TRUE(run.waitEnd(ConsoleProcess::kStopGraceMs + 5000));
    // ended comes no sooner than the grace time, with 50 ms of slack for timer accuracy.
    EXPECT_GE(clock.elapsed(), ConsoleProcess::kStopGraceMs - 50);
    EXPECT_EQ(*run.end, ProcessEnd::Stopped);
    // Twenty ticks at 100 ms need about two seconds of events being handled during the wait.
    EXPECT_GE(ticks, 20) << "the window's events went on during the grace time";
    EXPECT_TRUE(tw::test::waitUntil([&] { return !tw::test::processAlive(parent); }, 5000));
}

TEST(ConsoleProcess, DestroyedWhileRunningTheChildStillCleansUp)
{
    QTemporaryDir dir;
    const QString cleaned = dir.filePath("cleaned");
    {
        // Leaving this block destroys the ConsoleProcess while the shell is still running.
        ChildRun run;
        run.start({"-c", "trap 'echo done > cleaned; exit 0' TERM; echo ready; sleep 60 & wait $!"}, dir.path());
        ASSERT_TRUE(tw::test::waitUntil([&] { return run.lines.contains("ready"); }));
    }
    // The file is checked right after the block, with no wait in between.
    EXPECT_TRUE(QFile::exists(cleaned));
}

// A child that talks over its pipes (the probe list) is answered as it
// answers: what it was given reaches it while it runs, its answers arrive as
// it writes them, its complaints go nowhere, and it goes at once with all it
// started, even deaf to the stop request.
TEST(ConsoleProcess, APipedChildIsWrittenToAndReadAsItGoesAndKilledWithItsGroup)
{
    ConsoleProcess process;
    QByteArray read;
    std::optional<ProcessEnd> end;
    QObject::connect(&process, &ConsoleProcess::outputRead, [&](const QByteArray &bytes) { read += bytes; });
    QObject::connect(&process, &ConsoleProcess::ended, [&](ProcessEnd how) { end = how; });
    // Called before start; the test reads the raw bytes delivered by outputRead.
    process.streamOutput();
    process.start(QStringLiteral("/bin/sh"),
                  {"-c",
                   "trap '' TERM; sleep 60 & echo child $!; echo complaint >&2;"
                   " while read -r line; do echo \"got $line\"; done; sleep 60"},
                  "/", ProcessPriority::Normal);
    // The write comes straight after start, before any answer has arrived.
    process.write("one\n");
    ASSERT_TRUE(tw::test::waitUntil([&] { return read.contains("got one\n"); }));
    process.write("two\n");
    ASSERT_TRUE(tw::test::waitUntil([&] { return read.contains("got two\n"); }));
    EXPECT_FALSE(end.has_value());
    // The child's standard error is not among the bytes read.
    EXPECT_FALSE(read.contains("complaint"));
    // The first line read is "child <pid>"; the second word is the background sleep's pid.
    const qint64 child = QString::fromUtf8(read).section('\n', 0, 0).section(' ', 1).toLongLong();
    const qint64 parent = process.pid();
    ASSERT_GT(child, 0);

    process.kill();
    // kill must end the child within half the grace time, though it ignores TERM.
    ASSERT_TRUE(tw::test::waitUntil([&] { return end.has_value(); }, ConsoleProcess::kStopGraceMs / 2));
    EXPECT_EQ(*end, ProcessEnd::Stopped);
    EXPECT_TRUE(
        tw::test::waitUntil([&] { return !tw::test::processAlive(child) && !tw::test::processAlive(parent); }, 5000));
}
