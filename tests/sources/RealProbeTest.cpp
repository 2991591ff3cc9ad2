// SPDX-License-Identifier: GPL-2.0-or-later
// Real files read into their records by the import and the real file encoder.
#include "TestSupport.h"
#include "sources/ImportQueue.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// Each test shares one SharedState and JobList with an ImportQueue that reads the register file
// and program from the test application folder.
class RealImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        state.setAppFolder(test::appFolder());
        state.setLangIni(std::make_unique<IniFile>(test::appFolder() + "/lug.ini"));
        // The size estimate just echoes the seconds, so a 3-second clip shows "3" in its
        // OutputSize cell.
        queue.setSizeEstimate([](int seconds) { return QString::number(seconds); });
    }
    // Adds one fixture file, waits up to 30 s for the queue to go idle, and checks that a row was
    // added exactly when the file should be readable.
    SourceInfo import(const QString &name, bool readable = true)
    {
        const int before = jobs.count();
        queue.add({test::fixture(name)});
        EXPECT_TRUE(test::waitUntil([&] { return !queue.isRunning(); }, 30000)) << name.toStdString();
        EXPECT_EQ(jobs.count() > before, readable) << name.toStdString();
        // New rows go at the end, so the last record is the one just read; an unread file gives a
        // blank SourceInfo.
        return jobs.count() > before ? jobs.origInfos().last() : SourceInfo{};
    }
    SharedState state;
    JobList jobs;
    ImportQueue queue{state, jobs, test::appFolder() + "/register.dat", test::appFolder()};
};

}  // namespace

TEST_F(RealImport, ProbesRealFilesIntoTheirRecords)
{
    const SourceInfo mp4 = import("clip.mp4");
    EXPECT_EQ(mp4.duration, "00:00:03");
    EXPECT_EQ(mp4.resolution, "640x480");
    EXPECT_EQ(mp4.videoformat, "h264");
    EXPECT_EQ(mp4.audioformat, "aac");
    EXPECT_EQ(mp4.sample, " 48000 Hz");
    EXPECT_EQ(mp4.channels, " stereo");
    EXPECT_EQ(mp4.audiobit, "128");
    EXPECT_GT(mp4.videobit.toInt(), 100);
    EXPECT_EQ(mp4.frame, " 25 fps, 25 tbr");
    EXPECT_EQ(jobs.cell(0, JobList::Title), "clip");
    EXPECT_EQ(jobs.cell(0, JobList::OriginalTime), "00:00:03");
    EXPECT_EQ(jobs.cell(0, JobList::ConversionTime), "00:00:03");
    EXPECT_EQ(jobs.cell(0, JobList::OutputSize), "3");
    EXPECT_EQ(jobs.cell(0, JobList::Status), "Status");
    EXPECT_EQ(jobs.jobSpans()[0].endtime, 3);

    const SourceInfo surround = import("surround.mkv");
    EXPECT_TRUE(surround.channels.startsWith(" 5.1")) << surround.channels.toStdString();
    EXPECT_EQ(surround.audioformat, "ac3");
    EXPECT_GT(surround.videobit.toInt(), 0);  // settled from the overall rate

    const SourceInfo mpg = import("clip.mpg");
    EXPECT_EQ(mpg.resolution, "720x576");
    EXPECT_EQ(mpg.videoformat, "mpeg2video");

    const SourceInfo audio = import("audio-only.mp3");
    EXPECT_EQ(audio.videoformat, "");
    // An audio-only file gets the 320x240 default resolution that settleRates gives when none is
    // probed.
    EXPECT_EQ(audio.resolution, "320x240");

    const SourceInfo video = import("video-only.mp4");
    EXPECT_EQ(video.audioformat, "");
    EXPECT_EQ(video.resolution, "320x240");

    import("Ünïcödé ß.mp4");
    import("-leading-dash.mp4");
    EXPECT_EQ(jobs.cell(jobs.count() - 1, JobList::Title), "-leading-dash");

    import("broken.mp4", false);
    import("folder/notes.txt", false);
    // Seven rows from the seven readable files; the broken clip and the text file add none.
    EXPECT_EQ(jobs.count(), 7);
    EXPECT_TRUE(state.fileMode());
}

// A queue given a register path that does not exist and the root folder cannot run its encoder. It
// signals encoderMissing, lists the file as left out for that reason, and adds no row.
TEST_F(RealImport, AMissingEncoderIsReported)
{
    ImportQueue lost(state, jobs, "/nonexistent/register.dat", "/");
    bool missing = false;
    QObject::connect(&lost, &ImportQueue::encoderMissing, [&] { missing = true; });
    lost.add({test::fixture("clip.mp4")});
    EXPECT_TRUE(test::waitUntil([&] { return !lost.isRunning(); }));
    EXPECT_TRUE(missing);
    EXPECT_EQ(lost.takeLeftOut(), (QList<LeftOutFile>{{test::fixture("clip.mp4"), LeftOutReason::EncoderMissing}}));
    EXPECT_EQ(jobs.count(), 0);
}
