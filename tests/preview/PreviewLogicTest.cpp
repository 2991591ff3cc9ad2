// SPDX-License-Identifier: GPL-2.0-or-later
#include "PreviewFakes.h"
#include "platform/TimeText.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::test;

namespace {

// Members are initialised in declaration order, so state, jobs, host and both players exist before
// preview takes references to them.
struct PreviewLogic : ::testing::Test {
    SharedState state;
    JobList jobs;
    FakeHost host;
    FakeDiscPlayer disc;
    FakeFilePlayer file;
    PreviewController preview{state, jobs, host, disc, file};
    QStringList beginTexts, endTexts;
    bool barVisible = false;

    // Records every begin and end text, and the last play-bar visibility the controller signals.
    PreviewLogic()
    {
        QObject::connect(&preview, &PreviewController::beginTimeChanged, [this](const QString &t) { beginTexts << t; });
        QObject::connect(&preview, &PreviewController::endTimeChanged, [this](const QString &t) { endTexts << t; });
        QObject::connect(&preview, &PreviewController::playBarVisibleChanged, [this](bool v) { barVisible = v; });
    }

    // Adds one file row whose length and conversion time both show the duration, with the span
    // ending at its last second.
    void addFile(const QString &title, int seconds)
    {
        SourceInfo info;
        info.filename = "/videos/" + title + ".mp4";
        info.duration = timeText(seconds);
        JobSpan span;
        span.endtime = seconds;
        jobs.append({title, info.duration, info.duration, "", "Status"}, info, span);
    }
    void addDisc(const QString &title, int seconds)
    {
        state.setFileMode(false);
        DiscJob convert;
        convert.audioid = "0x81";
        convert.subid = "0x20";
        convert.beginlba = 500;
        convert.endlba = 9000;
        convert.ifopath = "/media/dvd/VIDEO_TS/VTS_02_0.IFO";
        convert.seconds = seconds;
        convert.endtime = seconds;
        JobSpan span{500, 9000, 0, seconds, 0};
        jobs.append({title, timeText(seconds), timeText(seconds), "", "Status"}, {}, span, convert);
    }
    QString status(int row = 0) const { return jobs.cell(row, JobList::Status); }
    // The file player reports a position and the timer ticks.
    void fileAt(double seconds)
    {
        file.report(seconds);
        preview.fileTick();
    }
    // Each tick counts as one second of disc play, so 89 ticks show 00:01:29.
    void discTicks(int n)
    {
        for (int i = 0; i < n; ++i)
            preview.discTick();
    }
    // A disc preview of row 0 that has begun to play.
    void playingDisc(int seconds)
    {
        addDisc("Title_01", seconds);
        preview.play();
        disc.start();
    }
};

}  // namespace

TEST_F(PreviewLogic, FilePreviewPlaysTheSelectedFileAndStopsAtItsEnd)
{
    addFile("a", 100);
    addFile("b", 100);
    preview.play();
    // With no row selected, play selects row 0 and previews it.
    EXPECT_EQ(host.selected, 0);  // nothing was selected
    EXPECT_TRUE(state.previewing());
    EXPECT_EQ(file.played, QStringList{"/videos/a.mp4"});
    EXPECT_EQ(status(), "Play");
    EXPECT_EQ(host.playHints, 1);
    EXPECT_TRUE(host.panelShown);

    // A second play while playing starts nothing new.
    preview.play();  // already playing
    EXPECT_EQ(file.played.size(), 1);

    fileAt(3.2);
    EXPECT_TRUE(barVisible);
    // The end sets the row to Stop and the time to zero, hides the panel and the bar, and stops
    // the timer.
    file.end();
    EXPECT_FALSE(state.previewing());
    EXPECT_EQ(status(), "Stop");
    EXPECT_EQ(preview.playTimeText(), "00:00:00");
    EXPECT_FALSE(host.panelShown);
    EXPECT_FALSE(barVisible);
    EXPECT_FALSE(preview.fileTimerActive());
}

TEST_F(PreviewLogic, NoPreviewStartsWhileConverting)
{
    addFile("a", 100);
    state.setConverting(true);
    preview.startFilePreview();
    preview.startDiscPreview();
    // Both attempts are refused with the same hint, shown as a warning.
    EXPECT_EQ(host.prompter.warnings, (QStringList{"hint 26", "hint 26"}));
    EXPECT_TRUE(file.played.isEmpty());
    EXPECT_TRUE(disc.played.isEmpty());
    EXPECT_FALSE(state.previewing());
}

TEST_F(PreviewLogic, FilePositionsCountFromTheFirstReportAndSeeksAddItBack)
{
    addFile("a", 100);
    preview.play();
    // Positions count from the first report: 1.4 s shows as zero and 11.4 s as ten seconds.
    fileAt(1.4);
    EXPECT_EQ(preview.playTimeText(), "00:00:00");
    fileAt(11.4);
    EXPECT_EQ(preview.playTimeText(), "00:00:10");

    // The bar runs from 0 to 10000, so 5000 on a 100 s row is 50 s.
    preview.beginSeekDrag();
    preview.dragSeekTo(5000);
    EXPECT_EQ(preview.playTimeText(), "00:00:10");  // a playing file shows where it plays
    preview.seekTo(5000);
    // 50 s on the row plus the origin from the 1.4 s report, sent as whole seconds, gives 51.
    EXPECT_EQ(file.seeks, (QList<int>{51}));
    EXPECT_FALSE(preview.seekDragging());

    // A report past the 100 s length ends the preview.
    fileAt(101.0);  // past the length
    EXPECT_FALSE(state.previewing());
}

// A file whose time line starts at 0 is reported at 0 first and a moment
// later at a second or so; the origin is the first report, so the frame
// stamped 54 s shows, marks and pictures as 54 s.
TEST_F(PreviewLogic, TheFrameOnScreenIsTheOneShownMarkedAndPictured)
{
    struct Case {
        double first, shownAt;
        const char *time, *picture;
    };
    // The last field is the picture's start option. It carries milliseconds only when the frame is
    // off a whole second, and 53.9999999 still counts as 54 s. In the last case, reports from 1.4
    // s put 55.52 at 54.52 s, so that origin counts as 1 s.
    const Case cases[] = {
        {0.0, 54.0, "00:00:54", " -ss 00:00:54"},      {0.0, 53.9999999, "00:00:54", " -ss 00:00:54"},
        {0.0, 54.52, "00:00:54", " -ss 00:00:54.520"}, {0.04, 54.0, "00:00:54", " -ss 00:00:54"},
        {1.4, 55.52, "00:00:54", " -ss 00:00:54.520"},  // a time line that starts at 1
    };
    QTemporaryDir out;
    host.folder = out.path();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shownAt);
        jobs.clear();
        host.snapshots.clear();
        addFile("a", 100);
        preview.play();
        // Three reports and then a tick, the way a real player gives them, set the origin before
        // the pause.
        file.report(c.first);
        file.report(c.first + 0.04);
        file.report(c.first + 1.0);
        fileAt(c.first + 1.0);
        preview.togglePause();
        // While paused, a report still moves the shown time to the frame on screen.
        file.report(c.shownAt);  // paused on this frame
        EXPECT_EQ(preview.playTimeText(), c.time);
        preview.markBegin();
        EXPECT_EQ(timeText(jobs.jobSpans()[0].begintime), c.time);
        preview.takeSnapshot();
        ASSERT_EQ(host.snapshots.size(), 1);
        EXPECT_EQ(host.snapshots[0].startopt, c.picture);
        // The picture must end before the next case, because pictures run one after the other.
        preview.snapshotEnded(host.snapshots[0].output, true);
        preview.stop();
    }
}

TEST_F(PreviewLogic, PausingAndResumingBothKinds)
{
    addFile("a", 100);
    preview.play();
    fileAt(2);
    // Pause stops the timer and calls pause on the player once.
    preview.togglePause();
    EXPECT_EQ(status(), "Pause");
    EXPECT_EQ(file.pauses, 1);
    EXPECT_FALSE(preview.fileTimerActive());
    // A position arriving after the pause must not restart the timer.
    file.report(2.0);  // a late report does not restart the clock
    EXPECT_FALSE(preview.fileTimerActive());
    // Play while paused resumes by calling pause on the player again, so the count reaches two.
    preview.play();  // Play resumes
    EXPECT_EQ(status(), "Play");
    EXPECT_EQ(file.pauses, 2);
    EXPECT_TRUE(preview.fileTimerActive());
    preview.stop();

    jobs.clear();
    playingDisc(600);
    preview.togglePause();
    EXPECT_EQ(status(), "Pause");
    EXPECT_FALSE(preview.discTimerActive());
    // Stop clears the pause, so the next play starts the disc afresh and a second source is
    // played.
    preview.stop();
    EXPECT_FALSE(preview.paused());
    preview.play();
    EXPECT_EQ(disc.played.size(), 2);
    // Disc rows show "play" in lower case, while file rows show "Play".
    EXPECT_EQ(status(), "play");
    preview.togglePause();
    EXPECT_TRUE(preview.paused());
    EXPECT_EQ(disc.pauses, 2);
}

TEST_F(PreviewLogic, DiscPreviewPlaysTheWholeRowAndStopsAfterItsLength)
{
    addDisc("Title_01", 300);
    addDisc("Title_02", 90);
    // longestRow answers 1, and with nothing selected the disc preview takes that row.
    host.longest = 1;
    // Marks set on row 1 do not change the played address, which still spans sectors 500 to 9000.
    jobs.jobSpan(1) = {2000, 3000, 10, 20, 0};  // marks do not narrow the preview
    preview.play();
    EXPECT_EQ(host.selected, 1);
    EXPECT_EQ(disc.played, QStringList{"vts://02*500*9000*0x81*0x20*//media/dvd"});
    EXPECT_EQ(status(1), "play");
    // The disc timer waits for playbackStarted, so it stays off until start.
    EXPECT_FALSE(preview.discTimerActive());
    disc.start();
    EXPECT_TRUE(preview.discTimerActive());
    EXPECT_TRUE(barVisible);

    // On a 90 s row the preview still plays after 89 ticks, and the 90th tick ends it.
    discTicks(89);
    EXPECT_TRUE(state.previewing());
    EXPECT_EQ(preview.playTimeText(), "00:01:29");
    discTicks(1);
    EXPECT_FALSE(state.previewing());
    EXPECT_EQ(status(1), "Stop");
    EXPECT_FALSE(preview.discTimerActive());
}

TEST_F(PreviewLogic, DiscPreviewStopsWhenNothingPlaysOrPlaybackEnds)
{
    playingDisc(600);
    discTicks(3);
    // With playing cleared, beginLba gives -1 and the next tick stops the preview.
    disc.playing = false;
    discTicks(1);
    EXPECT_FALSE(state.previewing());

    preview.play();
    disc.start();
    // playEnded from the player also stops the preview and sets the row to Stop.
    disc.end();
    EXPECT_FALSE(state.previewing());
    EXPECT_EQ(status(), "Stop");
}

TEST_F(PreviewLogic, DraggingTheBarSeeksTheDisc)
{
    playingDisc(600);
    preview.beginSeekDrag();
    // Anything past 10000 counts as the end, which is 10:00 of the 600 s row.
    preview.dragSeekTo(12000);  // counts as the end
    EXPECT_EQ(preview.playTimeText(), "00:10:00");
    preview.dragSeekTo(5000);
    EXPECT_EQ(preview.playTimeText(), "00:05:00");
    discTicks(1);  // the timer does not move the display while dragging
    EXPECT_EQ(preview.playTimeText(), "00:05:00");
    // Release seeks the disc to 300 s and stops the timer until playback starts again.
    preview.seekTo(5000);
    EXPECT_EQ(disc.seeks, (QList<int>{300}));
    EXPECT_EQ(preview.playSecs(), 300);
    EXPECT_FALSE(preview.discTimerActive());
    disc.start();  // playing again after the seek
    EXPECT_TRUE(preview.discTimerActive());

    // A failing seek ends the preview.
    disc.seekResult = -1;
    preview.beginSeekDrag();
    preview.seekTo(2000);
    EXPECT_FALSE(state.previewing());
}

TEST_F(PreviewLogic, ReleasingTheBarWithoutAPreviewEndsTheDrag)
{
    addFile("a", 100);
    host.selected = 0;
    // A row can be set for preview without playing it; the drag then shows 25 s of 100 s.
    preview.setPreviewRow(0);
    preview.beginSeekDrag();
    preview.dragSeekTo(2500);
    EXPECT_EQ(preview.playTimeText(), "00:00:25");
    // Releasing the bar with nothing playing ends the drag and seeks nothing.
    preview.seekTo(2500);
    EXPECT_FALSE(preview.seekDragging());
    EXPECT_TRUE(file.seeks.isEmpty());

    preview.play();
    // A first report at 0.04 s makes the origin zero, so 7.0 s shows as seven seconds.
    fileAt(0.04);
    fileAt(7.0);
    EXPECT_EQ(preview.playTimeText(), "00:00:07");
}

TEST_F(PreviewLogic, FileMarksGiveTheEncoderItsStartAndLength)
{
    addFile("a", 300);
    preview.play();
    fileAt(0.04);
    // A begin at 60.2 s and an end at 210 s are stored as whole seconds 60 and 210, so the
    // conversion time is 150 s, shown as 00:02:30.
    fileAt(60.2);
    preview.markBegin();
    fileAt(210.0);
    preview.markEnd();

    const JobSpan &span = jobs.jobSpans()[0];
    EXPECT_EQ(span.begintime, 60);
    EXPECT_EQ(span.endtime, 210);
    EXPECT_EQ(jobs.cell(0, JobList::ConversionTime), "00:02:30");
    EXPECT_EQ(beginTexts, QStringList{"00:01:00"});
    EXPECT_EQ(endTexts, QStringList{"00:03:30"});

    EncoderRecord rec;
    fillOptionPieces(rec, EncoderChoices{}, EncoderMode::File, " stereo", span, {});
    // The display shows whole seconds; what converts starts at the frame.
    EXPECT_EQ(rec.startopt, " -ss 00:01:00.200");
    // 210 s minus 60.2 s is 149.8 s.
    EXPECT_EQ(rec.lengthopt, " -t 00:02:29.800");

    // An end before the begin, or a begin after the end, is refused and not stored.
    fileAt(30.0);
    // 30 s is before the 60 s begin and 250 s is after the 210 s end. Both marks are refused with
    // a warning, and the span and conversion time stay as they were.
    preview.markEnd();
    fileAt(250.0);
    preview.markBegin();
    EXPECT_EQ(host.prompter.warnings.size(), 2);
    EXPECT_EQ(jobs.jobSpans()[0], span);
    EXPECT_EQ(jobs.cell(0, JobList::ConversionTime), "00:02:30");
}

TEST_F(PreviewLogic, DiscMarksStoreTheSectorsBeingPlayed)
{
    playingDisc(600);
    // 20 ticks put the begin at 20 s; the sector comes from beginLba at the moment of marking.
    discTicks(20);
    disc.lba = 1500;
    preview.markBegin();
    discTicks(40);
    disc.lba = 2500;
    preview.markEnd();

    const JobSpan &span = jobs.jobSpans()[0];
    EXPECT_EQ(span.beginlba, 1500);
    EXPECT_EQ(span.endlba, 2500);
    EXPECT_EQ(span.begintime, 20);
    EXPECT_EQ(span.endtime, 60);
    // 60 s minus 20 s gives 40 s. The address now spans the marked sectors instead of the whole
    // row's.
    EXPECT_EQ(jobs.cell(0, JobList::ConversionTime), "00:00:40");
    EXPECT_EQ(discInputText(jobs.convertInfos()[0], span), "vts://02*1500*2500*0x81*0x20*//media/dvd");
}

TEST_F(PreviewLogic, StepsOfThirtySeconds)
{
    playingDisc(100);
    discTicks(25);
    // 25 s minus 30 would fall before the start, so nothing is sought.
    preview.stepBack();
    EXPECT_TRUE(disc.seeks.isEmpty());
    discTicks(15);
    // At 40 s a step back seeks to 10 s and stops the timer until start.
    preview.stepBack();
    EXPECT_EQ(disc.seeks, (QList<int>{10}));
    EXPECT_EQ(preview.playTimeText(), "00:00:10");
    EXPECT_FALSE(preview.discTimerActive());
    disc.start();
    discTicks(70);  // 20 s left
    // At 80 s of 100, a 30 s step forward would pass the end, so nothing is sought.
    preview.stepForward();
    EXPECT_EQ(disc.seeks.size(), 1);
    disc.seekResult = -1;
    // The step back to 50 s fails, which ends the preview.
    preview.stepBack();
    EXPECT_FALSE(state.previewing());

    jobs.clear();
    state.setFileMode(true);
    addFile("a", 100);
    preview.play();
    fileAt(2.0);
    fileAt(42.0);
    // 40 s shown plus 30 is 70 s, sent as 72 with the origin of 2. The step back from 70 s gives
    // 40 s, sent as 42.
    preview.stepForward();
    preview.stepBack();
    EXPECT_EQ(file.seeks, (QList<int>{72, 42}));  // the file's own clock starts at 2
    EXPECT_TRUE(state.previewing());
}

TEST_F(PreviewLogic, FilePicturesRunTheEncoderOneAfterTheOtherUnderNewNames)
{
    QTemporaryDir out;
    host.folder = out.path() + "/pictures";
    host.choices.sizeText = "320x240";
    addFile("holiday", 300);
    preview.play();
    fileAt(0.04);
    fileAt(125.0);
    // The second picture waits until the first one ends.
    preview.takeSnapshot();
    preview.takeSnapshot();
    ASSERT_EQ(host.snapshots.size(), 1);  // the second waits for the first
    const EncoderRecord &first = host.snapshots[0];
    EXPECT_EQ(first.input, "/videos/holiday.mp4");
    EXPECT_EQ(first.output, host.folder + "/holiday.bmp");
    // 125 s shown gives 00:02:05; on a whole second, so no milliseconds.
    EXPECT_EQ(first.startopt, " -ss 00:02:05");
    EXPECT_EQ(first.lengthopt, " -t 0.01");
    EXPECT_EQ(first.sizeopt, " -s 320x240");
    // The output folder is stored with a trailing slash and created on disk.
    EXPECT_EQ(state.outputFolder(), host.folder + "/");
    EXPECT_TRUE(QFileInfo(host.folder).isDir());

    // With holiday.bmp on disk, the next picture gets the _1 name.
    QFile(first.output).open(QIODevice::WriteOnly);
    preview.snapshotEnded(first.output, true);
    ASSERT_EQ(host.snapshots.size(), 2);
    EXPECT_EQ(host.snapshots[1].output, host.folder + "/holiday_1.bmp");
    // A failed picture gives one warning.
    preview.snapshotEnded(host.snapshots[1].output, false);
    EXPECT_EQ(host.prompter.warnings.size(), 1);  // a picture that was not written is told
}

TEST_F(PreviewLogic, DiscPicturesKeepTheCaptionInNumberedNames)
{
    QTemporaryDir out;
    host.folder = out.path();
    // Leading spaces of the caption are dropped from the picture name.
    addDisc("  Chapter_03", 60);
    preview.play();
    disc.start();
    // Disc pictures are written by the player's catchPicture, so the host records none and no
    // snapshotEnded call is needed.
    preview.takeSnapshot();
    preview.takeSnapshot();
    EXPECT_TRUE(QFileInfo::exists(out.path() + "/Chapter_03.bmp"));
    EXPECT_TRUE(QFileInfo::exists(out.path() + "/Chapter_03_1.bmp"));
    EXPECT_TRUE(host.snapshots.isEmpty());
}
