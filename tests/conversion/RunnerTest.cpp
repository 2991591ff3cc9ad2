// SPDX-License-Identifier: GPL-2.0-or-later
#include "FakePrompts.h"
#include "RecordingCompletion.h"
#include "TestSupport.h"
#include "conversion/ConversionRunner.h"
#include "platform/TimeText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// Stands in for the encoder programs so the runner's bookkeeping can be
// checked quickly: it reports progress like an encoder, writes its output,
// and fails for an input named "fail", dawdles for one named "slow" and
// ends after one second of progress for one named "short". One named "broken"
// fails after writing part of its output, one named "full" fails as ffmpeg
// does on a full disk, and one named "keep" writes part of its output and
// dawdles. One named "stubborn" makes working files as the encoders' AMR
// path does and will not end when asked.
const char kFakeEncoder[] = R"(#!/bin/sh
for a; do last=$a; done
prev=""; for a; do [ "$prev" = "-i" ] && input=$a; prev=$a; done
echo "start $input" >> "$TW_TRACE"
case "$input" in *fail*) echo "cannot open $input"; echo "end $input" >> "$TW_TRACE"; exit 1;; esac
case "$input" in *broken*) echo partial > "$last"; echo "conversion failed"; exit 1;; esac
case "$input" in *full*) echo partial > "$last"; printf 'frame=1 time=1.00 bitrate=1.0kbits/s\r';
    echo "av_interleaved_write_frame(): No space left on device"; echo "Conversion failed!"; exit 1;; esac
case "$input" in *keep*) echo partial > "$last"; sleep 30;; esac
case "$input" in *slow*) sleep 30;; esac
case "$input" in *stubborn*) trap '' TERM; : > "$last.audio-AbC123.amr"; : > "$last.video-AbC123.3gp"; sleep 30;; esac
case "$input" in *short*) printf 'frame=1 time=1.00 bitrate=1.0kbits/s\n'; echo data > "$last"; exit 0;; esac
sleep "${TW_PREP:-0}"
printf 'frame=1 time=1.00 bitrate=1.0kbits/s\r'
sleep 0.1
printf 'frame=2 time=2.00 bitrate=1.0kbits/s\r'
sleep 0.1
printf 'frame=3 time=3.00 bitrate=1.0kbits/s\n'
echo data > "$last"
echo "end $input" >> "$TW_TRACE"
)";

class Host : public RunnerHost {
public:
    explicit Host(QString outputFolder) : output(std::move(outputFolder)) { }
    std::optional<QString> showHintLine(int n) override
    {
        hints << n;
        return QStringLiteral("hint %1").arg(n);
    }
    UserPrompts &prompts() override { return fakePrompts; }
    EncoderChoices choicesFor(int) override { return choices; }
    QString outputFolderText() override { return output; }
    CompletionActions &completion() override { return recorder; }
    void encoderEnded() override { ++ended; }
    void discRunEnded(bool ranWell) override
    {
        discRuns << ranWell;
        if (duringLogOffer)
            duringLogOffer();
    }
    bool confirmPowerOff() override
    {
        ++powerOffQuestions;
        return powerOffConfirmed;
    }

    QString output;
    EncoderChoices choices;
    FakePrompts fakePrompts;
    RecordingCompletion recorder{true};
    QList<int> hints;
    QList<bool> discRuns;
    std::function<void()> duringLogOffer;  // the send-log window, while it is open
    int powerOffQuestions = 0;
    bool powerOffConfirmed = true;
    int ended = 0;
};

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : {"register.dat", "mydvd.dll"}) {
            QFile encoder(app.filePath(name));
            encoder.open(QIODevice::WriteOnly);
            encoder.write(kFakeEncoder);
            encoder.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // The runner refuses to start without the profiles file the command
        // lines come from, as an installation that lacks it would.
        ASSERT_TRUE(QFile::copy(test::appFolder() + "/profiles.pop", app.filePath("profiles.pop")));
        trace = app.filePath("trace");
        qputenv("TW_TRACE", QFile::encodeName(trace));
        qputenv("TW_PREP", "0");
        state.setAppFolder(app.path());
        state.setLogPath(app.filePath("yrlogfg"));
        state.setVersionStamp("Ver:20240101000000");
        state.setLangIni(std::make_unique<IniFile>(app.filePath("lug.ini")));
        host.choices.profile = 119;
        host.choices.extension = ".mp4";
        host.choices.sizeText = "320x240";
        host.choices.profileBitRate = 1000;
        QObject::connect(&jobs, &QAbstractItemModel::dataChanged, [this](const QModelIndex &at) {
            if (at.column() == JobList::Status)
                statuses[at.row()].append(jobs.cell(at.row(), JobList::Status));
        });
    }
    void addFile(const QString &title, const QString &source = {})
    {
        SourceInfo info;
        info.filename = source.isEmpty() ? "/src/" + title + ".mp4" : source;
        info.duration = "00:00:03";
        JobSpan span;
        span.endtime = 3;
        jobs.append({title, "00:00:03", "00:00:03", "", "Status"}, info, span);
    }
    void addDiscRow(const QString &title)
    {
        DiscJob convert;
        convert.ifopath = "/media/dvd/VIDEO_TS/VTS_01_0.IFO";
        convert.audioid = "0x80";
        convert.endtime = 4;
        JobSpan span;
        span.beginlba = 100;
        span.endlba = 5000;
        jobs.append({title, "00:00:04", "00:00:04", "", "Status"}, {}, span, convert);
        state.setFileMode(false);
    }
    QStringList traceLines() const
    {
        QFile file(trace);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    int mostAtOnce() const
    {
        int running = 0, most = 0;
        for (const QString &line : traceLines()) {
            running += line.startsWith("start") ? 1 : -1;
            most = std::max(most, running);
        }
        return most;
    }
    bool waitIdle(ConversionRunner &runner, int ms = 20000)
    {
        return test::waitUntil([&] { return !state.converting() && runner.runningEncoders() == 0; }, ms);
    }

    QTemporaryDir app, out;
    QString trace;
    SharedState state;
    JobList jobs;
    Host host{out.path()};
    QMap<int, QStringList> statuses;
};

}  // namespace

TEST_F(RunnerTest, FiveJobsInTwoSlotsEachTakingTheNextQueuedJob)
{
    for (int i = 0; i < 5; ++i)
        addFile(QStringLiteral("clip%1").arg(i));
    state.setHighestSlot(1);
    state.setCompletionChoice(1);
    ConversionRunner runner(state, jobs, host);
    runner.start();
    EXPECT_TRUE(state.converting());
    EXPECT_EQ(runner.topSlot(), 1);
    ASSERT_TRUE(waitIdle(runner));

    EXPECT_EQ(mostAtOnce(), 2);
    EXPECT_EQ(traceLines().size(), 10);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(jobs.cell(i, JobList::Status), "Finish") << i;
        EXPECT_TRUE(statuses[i].contains("66.67%")) << i;
        EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("clip%1.mp4").arg(i))));
    }
    EXPECT_EQ(host.recorder.calls, QStringList{"open " + out.path() + "/"});
    EXPECT_EQ(state.outputFolder(), out.path() + "/");
}

TEST_F(RunnerTest, ManySlotsStartOnlyAsManyEncodersAsJobs)
{
    addFile("a");
    addFile("b");
    state.setHighestSlot(10);
    ConversionRunner runner(state, jobs, host);
    runner.start();
    EXPECT_EQ(runner.topSlot(), 1);
    EXPECT_EQ(runner.runningEncoders(), 2);
    ASSERT_TRUE(waitIdle(runner));
    EXPECT_EQ(host.recorder.calls.size(), 0);  // completion choice 0: nothing
}

TEST_F(RunnerTest, AFailedJobIsMarkedAndTheBatchGoesOn)
{
    addFile("good1");
    addFile("bad", "/src/fail.mp4");
    addFile("good2");
    state.setCompletionChoice(2);
    ConversionRunner runner(state, jobs, host);
    runner.start();
    ASSERT_TRUE(waitIdle(runner));
    EXPECT_EQ(jobs.cell(0, JobList::Status), "Finish");
    EXPECT_EQ(jobs.cell(1, JobList::Status), "Failed");
    EXPECT_EQ(jobs.cell(2, JobList::Status), "Finish");
    EXPECT_FALSE(QFile::exists(out.filePath("bad.mp4")));  // no empty file left behind
    EXPECT_EQ(host.recorder.calls, QStringList{"off"});
    EXPECT_EQ(runner.outcomes(),
              (QMap<int, JobOutcome>{{0, JobOutcome::Finished}, {1, JobOutcome::Failed}, {2, JobOutcome::Finished}}));
}

TEST_F(RunnerTest, SameTitlesGetTheirOwnFilesAndNothingIsOverwritten)
{
    QFile existing(out.filePath("clip.mp4"));
    existing.open(QIODevice::WriteOnly);
    existing.write("precious");
    existing.close();
    addFile("clip", "/src/one.mp4");
    addFile("clip", "/src/two.mp4");
    state.setHighestSlot(1);
    ConversionRunner runner(state, jobs, host);
    runner.start();
    ASSERT_EQ(runner.jobRecords().size(), 2);
    EXPECT_EQ(runner.jobRecords()[0].output, out.filePath("clip_1.mp4"));
    EXPECT_EQ(runner.jobRecords()[1].output, out.filePath("clip_2.mp4"));
    ASSERT_TRUE(waitIdle(runner));
    QFile check(out.filePath("clip.mp4"));
    check.open(QIODevice::ReadOnly);
    EXPECT_EQ(check.readAll(), "precious");
}

TEST_F(RunnerTest, StopEndsEveryEncoderWithoutTheCompletionAction)
{
    addFile("slow1", "/src/slow1.mp4");
    addFile("slow2", "/src/slow2.mp4");
    addFile("later");
    state.setHighestSlot(1);
    state.setCompletionChoice(2);
    ConversionRunner runner(state, jobs, host);
    runner.start();
    ASSERT_TRUE(test::waitUntil([&] { return traceLines().size() == 2; }));
    host.fakePrompts.answer = false;
    runner.stop();
    EXPECT_TRUE(state.converting());
    host.fakePrompts.answer = true;
    runner.stop();
    EXPECT_TRUE(host.fakePrompts.questions.last().startsWith("Are you sure to sop converting?"));
    ASSERT_TRUE(waitIdle(runner));
    EXPECT_EQ(jobs.cell(0, JobList::Status), "Stop");
    EXPECT_EQ(jobs.cell(1, JobList::Status), "Stop");
    EXPECT_EQ(jobs.cell(2, JobList::Status), "Status");
    EXPECT_TRUE(host.recorder.calls.isEmpty());
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(RunnerTest, StartIsRefusedWithAReasonAndNeverLeftHalfway)
{
    ConversionRunner runner(state, jobs, host);
    runner.start();
    EXPECT_EQ(host.fakePrompts.informations.value(0), "Please add blu-ray movie.");

    addFile("a");
    state.setPreviewing(true);
    runner.start();
    EXPECT_EQ(host.fakePrompts.warnings.value(0), "hint 27");
    state.setPreviewing(false);

    jobs.setAllChecked(false);
    runner.start();
    EXPECT_EQ(host.fakePrompts.informations.value(1), "Please select one file.");
    jobs.setAllChecked(true);

    host.choices.sizeText = "640x";
    runner.start();
    host.choices.sizeText = "320x240";
    host.output = "  ";
    runner.start();
    host.output = "/proc/not-here";
    runner.start();
    host.output = out.path();
    QFile::remove(app.filePath("register.dat"));
    runner.start();

    EXPECT_EQ(host.fakePrompts.warnings.size(), 5);
    EXPECT_TRUE(host.fakePrompts.warnings[1].contains("640x"));
    EXPECT_TRUE(host.fakePrompts.warnings[4].contains("register.dat"));
    EXPECT_FALSE(state.converting());
    EXPECT_EQ(runner.runningEncoders(), 0);
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(RunnerTest, SnapshotRunsWithoutAJob)
{
    addFile("a");
    ConversionRunner runner(state, jobs, host);
    std::optional<bool> result;
    QObject::connect(&runner, &ConversionRunner::snapshotEnded, [&](const QString &, bool ok) { result = ok; });
    EncoderChoices choices = host.choices;
    runner.startSnapshot(snapshotRecord("/src/a.mp4", out.filePath("a.bmp"), choices, "00:00:01"));
    ASSERT_TRUE(test::waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_EQ(jobs.cell(0, JobList::Status), "Status");
    EXPECT_TRUE(host.recorder.calls.isEmpty());
}

TEST_F(RunnerTest, DiscRowsRunOneAfterTheOtherAndAreLogged)
{
    addDiscRow("Title_1");
    addDiscRow("Title_2");
    addDiscRow("Title_3");
    jobs.setChecked(1, false);
    state.setCompletionChoice(1);
    qputenv("TW_PREP", "1.3");
    ConversionRunner runner(state, jobs, host);
    QList<int> bar;
    QObject::connect(&runner, &ConversionRunner::progressShown, [&](int v) { bar << v; });
    runner.start();
    ASSERT_TRUE(waitIdle(runner, 30000));

    EXPECT_EQ(jobs.cell(0, JobList::Status), "Finish");
    EXPECT_EQ(jobs.cell(1, JobList::Status), "Status");
    EXPECT_EQ(jobs.cell(2, JobList::Status), "Finish");
    EXPECT_EQ(traceLines().size(), 4);
    EXPECT_EQ(mostAtOnce(), 1);
    EXPECT_EQ(host.discRuns, (QList<bool>{true, true}));  // both got past 2 seconds
    EXPECT_EQ(host.recorder.calls.size(), 1);
    // Pseudo-progress while the encoder prepared, then the real progress on top of it.
    EXPECT_GE(runner.prepTicks(), 2);
    EXPECT_TRUE(statuses[0].contains("00.01%"));
    EXPECT_TRUE(bar.contains(0));

    QFile log(state.logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ConversionLog::unscramble(log.readAll()));
    EXPECT_TRUE(text.startsWith("Ver:20240101000000" + app.filePath("mydvd.dll")
                                + " -y  -i vts://01*100*5000*0x80*0*//media/dvd"));
    EXPECT_TRUE(text.endsWith("frame=3 time=3.00 bitrate=1.0kbits/s"));
}

TEST_F(RunnerTest, OnlyAFailedDiscRunCountsAsOneThatWentWrong)
{
    addDiscRow("Title_1");
    jobs.convertInfo(0).ifopath = "/media/dvd-short/VIDEO_TS/VTS_01_0.IFO";
    addDiscRow("Title_2");
    jobs.convertInfo(1).ifopath = "/media/dvd-fail/VIDEO_TS/VTS_01_0.IFO";
    ConversionRunner runner(state, jobs, host);
    runner.start();
    ASSERT_TRUE(waitIdle(runner, 30000));
    EXPECT_EQ(jobs.cell(0, JobList::Status), "Finish");
    EXPECT_NE(jobs.cell(1, JobList::Status), "Finish");
    // A short title that converted is no failure, though it never got past 2 s.
    EXPECT_EQ(host.discRuns, (QList<bool>{true, false}));
}

// A row shows what happened to it in this batch: an earlier batch's "Finish"
// goes when the row is ticked again, and a row that a Stop kept from running
// does not keep it either.
TEST_F(RunnerTest, StartGivesEveryTickedRowTheWaitingStatus)
{
    addFile("slow", "/src/slow.mp4");
    addFile("quick");
    jobs.setChecked(0, false);
    ConversionRunner runner(state, jobs, host);
    runner.start();
    ASSERT_TRUE(waitIdle(runner));
    ASSERT_EQ(jobs.cell(1, JobList::Status), "Finish");

    // A finished row is unticked; the user ticks it again to redo it.
    EXPECT_FALSE(jobs.isChecked(1));
    jobs.setChecked(1, true);
    jobs.setChecked(0, true);
    state.setHighestSlot(0);  // one at a time: the slow row first
    runner.start();
    ASSERT_TRUE(state.converting());
    EXPECT_EQ(jobs.cell(1, JobList::Status), "Status");
    ASSERT_TRUE(runner.stop());
    ASSERT_TRUE(waitIdle(runner));
    EXPECT_EQ(jobs.cell(0, JobList::Status), "Stop");
    EXPECT_EQ(jobs.cell(1, JobList::Status), "Status");

    // The batch's outcome counts the jobs of this batch only: the row that
    // never ran is in none, the one that finished in the batch before is not
    // counted again.
    EXPECT_EQ(runner.outcomes(), (QMap<int, JobOutcome>{{0, JobOutcome::Stopped}}));
    EXPECT_EQ(runner.tally().finished + runner.tally().failed + runner.tally().stopped, 1);

    // An unticked row keeps what it showed.
    jobs.setChecked(0, false);
    runner.start();
    ASSERT_TRUE(waitIdle(runner));
    EXPECT_EQ(jobs.cell(0, JobList::Status), "Stop");
    EXPECT_EQ(jobs.cell(1, JobList::Status), "Finish");
    EXPECT_EQ(runner.tally().finished, 1);
    EXPECT_EQ(runner.tally().stopped, 0);
}

// A failed job leaves no broken file under the name of a converted one; a
// stopped job keeps its part, as the stop question says.
TEST_F(RunnerTest, AFailedJobsOutputIsRemovedAndAStoppedJobsPartKept)
{
    addFile("broken", "/src/broken.mp4");
    addFile("keep", "/src/keep.mp4");
    state.setHighestSlot(1);
    ConversionRunner runner(state, jobs, host);
    runner.start();
    ASSERT_TRUE(test::waitUntil([&] { return jobs.cell(0, JobList::Status) == "Failed"; }));
    EXPECT_FALSE(QFile::exists(out.filePath("broken.mp4")));
    ASSERT_TRUE(test::waitUntil([&] { return QFileInfo(out.filePath("keep.mp4")).size() > 0; }));
    ASSERT_TRUE(runner.stop());
    ASSERT_TRUE(waitIdle(runner));
    EXPECT_EQ(jobs.cell(1, JobList::Status), "Stop");
    EXPECT_TRUE(QFile::exists(out.filePath("keep.mp4")));
}

// An encoder killed once its stop grace is over, on Stop or as the window
// closes, had no chance to remove its working files: the runner does.
TEST_F(RunnerTest, AKilledEncodersWorkingFilesAreRemoved)
{
    const auto working = [&] {
        return QDir(out.path()).entryList(QDir::Files).filter(QRegularExpression("\\.(video|audio)-"));
    };
    addFile("stubborn", "/src/stubborn.mp4");
    state.setHighestSlot(1);
    {
        ConversionRunner runner(state, jobs, host);
        runner.start();
        ASSERT_TRUE(test::waitUntil([&] { return working().size() == 2; }));
        ASSERT_TRUE(runner.stop());
        ASSERT_TRUE(waitIdle(runner));
        EXPECT_EQ(jobs.cell(0, JobList::Status), "Stop");
        EXPECT_TRUE(working().isEmpty()) << working().join(' ').toStdString();

        runner.start();
        ASSERT_TRUE(test::waitUntil([&] { return working().size() == 2; }));
    }
    EXPECT_TRUE(working().isEmpty()) << working().join(' ').toStdString();
}

TEST_F(RunnerTest, AJobThatRanOutOfSpaceStopsTheBatchWithOneMessage)
{
    addFile("full", "/src/full.mp4");
    addFile("next1");
    addFile("next2");
    state.setCompletionChoice(1);
    ConversionRunner runner(state, jobs, host);
    runner.start();
    ASSERT_TRUE(waitIdle(runner));
    EXPECT_EQ(jobs.cell(0, JobList::Status), "Failed");
    EXPECT_EQ(jobs.cell(1, JobList::Status), "Status");
    EXPECT_EQ(jobs.cell(2, JobList::Status), "Status");
    EXPECT_EQ(traceLines(), QStringList{"start /src/full.mp4"});
    ASSERT_EQ(host.fakePrompts.warnings.size(), 1);
    EXPECT_TRUE(host.fakePrompts.warnings[0].startsWith("The disk of the output folder is full."));
    EXPECT_TRUE(host.recorder.calls.isEmpty());
    EXPECT_FALSE(QFile::exists(out.filePath("full.mp4")));

    // A disc batch stops the same way, and offers no log of a run that
    // ended for lack of room.
    jobs.clear();
    host.fakePrompts.warnings.clear();
    addDiscRow("Title_1");
    jobs.convertInfo(0).ifopath = "/media/dvd-full/VIDEO_TS/VTS_01_0.IFO";
    addDiscRow("Title_2");
    runner.start();
    ASSERT_TRUE(waitIdle(runner));
    EXPECT_EQ(jobs.cell(0, JobList::Status), "Failed");
    EXPECT_EQ(jobs.cell(1, JobList::Status), "Status");
    EXPECT_EQ(host.fakePrompts.warnings.size(), 1);
    EXPECT_TRUE(host.discRuns.isEmpty());
}

TEST_F(RunnerTest, AFolderWithLessFreeSpaceThanTheBatchNeedsIsNamedBeforeStart)
{
    addFile("huge");
    // About 800 GB for three seconds: more than any test machine has free.
    host.choices.profileBitRate = 2'000'000'000;
    host.fakePrompts.answer = false;
    ConversionRunner runner(state, jobs, host);
    runner.start();
    ASSERT_EQ(host.fakePrompts.questions.size(), 1);
    EXPECT_TRUE(host.fakePrompts.questions[0].contains(out.path())) << host.fakePrompts.questions[0].toStdString();
    EXPECT_FALSE(state.converting());
    EXPECT_EQ(runner.runningEncoders(), 0);
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());

    // The user may know better (a compressing file system, a short source).
    host.fakePrompts.answer = true;
    runner.start();
    EXPECT_TRUE(state.converting());
    ASSERT_TRUE(waitIdle(runner));
    EXPECT_EQ(jobs.cell(0, JobList::Status), "Finish");

    // Enough space: no question.
    host.choices.profileBitRate = 1000;
    runner.start();
    EXPECT_EQ(host.fakePrompts.questions.size(), 2);
    ASSERT_TRUE(waitIdle(runner));
}

// The send-log window holds the batch after a failed disc run; the row's
// status must stand still behind it.
TEST_F(RunnerTest, AFailedDiscRunsStatusStandsStillWhileTheLogOfferIsOpen)
{
    addDiscRow("Title_1");
    jobs.convertInfo(0).ifopath = "/media/dvd-fail/VIDEO_TS/VTS_01_0.IFO";
    ConversionRunner runner(state, jobs, host);
    QStringList behindTheOffer;
    host.duringLogOffer = [&] {
        const qsizetype before = statuses[0].size();
        // The user reads the offer for a while; the runner must not go on
        // behind it meanwhile.
        test::waitUntil([] { return false; }, 2500);
        behindTheOffer = statuses[0].mid(before);
    };
    runner.start();
    ASSERT_TRUE(waitIdle(runner, 30000));
    EXPECT_EQ(host.discRuns, QList<bool>{false});
    EXPECT_TRUE(behindTheOffer.isEmpty()) << behindTheOffer.join(' ').toStdString();
    EXPECT_EQ(jobs.cell(0, JobList::Status), "Failed");
}

TEST_F(RunnerTest, PowerOffNeedsAFinishedJobAndTheCountdownToRunOut)
{
    addFile("bad1", "/src/fail1.mp4");
    addFile("bad2", "/src/fail2.mp4");
    state.setCompletionChoice(2);
    ConversionRunner runner(state, jobs, host);
    runner.start();
    ASSERT_TRUE(waitIdle(runner));
    EXPECT_EQ(host.powerOffQuestions, 0);
    EXPECT_TRUE(host.recorder.calls.isEmpty());

    addFile("good");
    host.powerOffConfirmed = false;
    runner.start();
    ASSERT_TRUE(waitIdle(runner));
    EXPECT_EQ(host.powerOffQuestions, 1);
    EXPECT_TRUE(host.recorder.calls.isEmpty());

    host.powerOffConfirmed = true;
    jobs.setChecked(2, true);  // finished, so unticked: the user ticks it again
    runner.start();
    ASSERT_TRUE(waitIdle(runner));
    EXPECT_EQ(host.recorder.calls, QStringList{"off"});
}

// An output folder that goes away during a batch (a drive pulled out) leaves
// no name to claim: the jobs still to come fail with their encoder's reason
// and the batch ends, in either mode.
TEST_F(RunnerTest, AnOutputFolderGoneDuringTheBatchFailsTheJobsLeft)
{
    qputenv("TW_PREP", "1");
    state.setHighestSlot(0);
    for (const bool fileMode : {true, false}) {
        jobs.clear();
        QFile::remove(trace);
        ASSERT_TRUE(QDir().mkpath(out.path()));
        if (fileMode) {
            addFile("first");
            addFile("second");
        } else {
            addDiscRow("Title_1");
            addDiscRow("Title_2");
        }
        state.setFileMode(fileMode);
        ConversionRunner runner(state, jobs, host);
        QMap<int, QString> reasons;
        QObject::connect(&runner, &ConversionRunner::jobFailed,
                         [&](int row, const QString &reason) { reasons.insert(row, reason); });
        runner.start();
        ASSERT_TRUE(test::waitUntil([&] { return !traceLines().isEmpty(); })) << fileMode;
        ASSERT_TRUE(QDir(out.path()).removeRecursively());
        ASSERT_TRUE(waitIdle(runner, 30000)) << fileMode;
        EXPECT_EQ(runner.outcomes(), (QMap<int, JobOutcome>{{0, JobOutcome::Failed}, {1, JobOutcome::Failed}}))
            << fileMode;
        EXPECT_EQ(reasons.keys(), (QList<int>{0, 1})) << fileMode;
        EXPECT_FALSE(reasons.value(1).isEmpty()) << fileMode;
    }
}
