// SPDX-License-Identifier: GPL-2.0-or-later
#include "TestSupport.h"
#include "conversion/CompletionAction.h"
#include "conversion/ConversionLog.h"
#include "conversion/Progress.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

TEST(Progress, ReadsTheSecondsOfAProgressLine)
{
    // Only a plain seconds value after "time=", followed by a bitrate, counts, truncated to whole
    // seconds (96.40 gives 96). A clock form, a missing or earlier bitrate, N/A, or more than
    // 100000 gives 0.
    const struct {
        const char *line;
        int seconds;
    } cases[] = {
        {"frame= 2410 q=4.0 size= 9046kB time=96.40 bitrate= 768.7kbits/s", 96},
        {"frame=  50 fps=0.0 q=2.0 size=  256kB time=00:01:36.40 bitrate= 1.2kbits/s", 0},
        {"size= 9046kB time=96.40", 0},
        {"bitrate= 768.7kbits/s time=96.40", 0},
        {"time=12 bitrate=1", 12},
        {"time=100001.00 bitrate=1", 0},
        {"time=100000.00 bitrate=1", 100000},
        {"time=N/A bitrate=N/A", 0},
        {"no progress here", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(progressSeconds(c.line), c.seconds) << c.line;
}

TEST(Progress, StatusTextsAndPercentages)
{
    // The argument is in hundredths of a percent: 745 shows as 07.45%. 10000 and above show as
    // 99.99%.
    EXPECT_EQ(statusText(745), "07.45%");
    EXPECT_EQ(statusText(9999), "99.99%");
    EXPECT_EQ(statusText(10000), "99.99%");
    EXPECT_EQ(statusText(0), "00.00%");
    // progressHundredths is done × 10000 / total, not capped here. A total of 0 gives 0 rather
    // than dividing.
    EXPECT_EQ(progressHundredths(100, 200), 5000);
    EXPECT_EQ(progressHundredths(250, 200), 12500);  // shown capped
    EXPECT_EQ(progressHundredths(10, 0), 0);
    // 30 s of preparation, then half the job: 00.30% plus half of the rest.
    EXPECT_EQ(30 + progressHundredths(50, 100, 30), 5015);
    // 1000 hundredths is 10% done in 10 s, so 100 s in all and 90 s left. No progress gives -1.
    EXPECT_EQ(remainingSeconds(1000, 10), 90);
    EXPECT_EQ(remainingSeconds(0, 10), -1);
}

TEST(ConversionLog, StoresEveryByteRaisedByAHundred)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("yrlogfg");
    ConversionLog log(path);
    log.start();
    log.append("Ver:");
    log.append("Ünï ");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    // Each byte is stored plus 100 modulo 256: 'V' (86) becomes 186, and ':' (58) becomes 158.
    EXPECT_EQ(stored.left(4), QByteArray("\xBA\xC9\xD6\x9E"));  // 186 201 214 158
    EXPECT_EQ(ConversionLog::unscramble(stored), QByteArray("Ver:Ünï "));
    file.close();

    // Starting again empties the file.
    log.start();
    EXPECT_EQ(QFile(path).size(), 0);

    ConversionLog nowhere("/proc/forbidden/yrlogfg");
    nowhere.start();
    // A path that cannot be opened disables the log, and append then writes nothing and does not
    // fail.
    EXPECT_FALSE(nowhere.enabled());
    nowhere.append("nothing");
}

TEST(CompletionAction, RunsTheChosenActionOnly)
{
    struct Recorder : CompletionActions {
        QStringList calls;
        void openFolder(const QString &folder) override { calls << "open " + folder; }
        void powerOff() override { calls << "off"; }
    };
    // Choice 1 opens the folder and 2 powers off. 0, 3 and -1 do nothing.
    for (int choice : {0, 1, 2, 3, -1}) {
        Recorder recorder;
        runCompletionAction(recorder, choice, "/out/", 1, [] { return true; });
        const QStringList expected = choice == 1 ? QStringList{"open /out/"}
            : choice == 2                        ? QStringList{"off"}
                                                 : QStringList{};
        EXPECT_EQ(recorder.calls, expected) << choice;
    }
}

TEST(CompletionAction, PowersOffOnlyAfterAFinishedJobAndWhenTheCountdownRanOut)
{
    struct Recorder : CompletionActions {
        QStringList calls;
        void openFolder(const QString &folder) override { calls << "open " + folder; }
        void powerOff() override { calls << "off"; }
    };
    const struct {
        int finished;
        bool countdownRanOut;
        bool asked;
        bool off;
    } cases[] = {
        {0, true, false, false},  // every job failed or was stopped: nothing to come back to
        {1, false, true, false},  // the user cancelled the countdown
        {3, true, true, true},
    };
    for (const auto &c : cases) {
        Recorder recorder;
        bool asked = false;
        runCompletionAction(recorder, 2, "/out/", c.finished, [&] {
            asked = true;
            return c.countdownRanOut;
        });
        EXPECT_EQ(asked, c.asked) << c.finished;
        EXPECT_EQ(recorder.calls, c.off ? QStringList{"off"} : QStringList{}) << c.finished;
    }
    // Opening the folder needs no finished job: it shows what is there.
    Recorder recorder;
    // No countdown callback is given, since opening the folder never asks one.
    runCompletionAction(recorder, 1, "/out/", 0, {});
    EXPECT_EQ(recorder.calls, QStringList{"open /out/"});
}
