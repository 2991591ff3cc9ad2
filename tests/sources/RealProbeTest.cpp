#include "TestSupport.h"
#include "sources/FileImport.h"
#include "sources/MediaProbe.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

class RealImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        state.AppFolder = test::appFolder();
        state.LangIni = std::make_unique<IniFile>(test::appFolder() + "/lug.ini");
    }
    SourceInfo import(const QString &name, FileImporter::Outcome expected = FileImporter::Outcome::Added)
    {
        const int before = jobs.count();
        EXPECT_EQ(importer.ImportFile(test::fixture(name)), expected) << name.toStdString();
        return jobs.count() > before ? jobs.OrigInfos().last() : SourceInfo{};
    }
    SharedState state;
    JobList jobs;
    MediaProbe probe {test::appFolder() + "/register.dat", test::appFolder()};
    FileImporter importer {state, jobs, probe, [](int, int seconds) { return QString::number(seconds); }};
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
    EXPECT_EQ(jobs.JobSpans()[0].endtime, 3);

    const SourceInfo surround = import("surround.mkv");
    EXPECT_TRUE(surround.channels.startsWith(" 5.1")) << surround.channels.toStdString();
    EXPECT_EQ(surround.audioformat, "ac3");
    EXPECT_GT(surround.videobit.toInt(), 0);  // settled from the overall rate

    const SourceInfo mpg = import("clip.mpg");
    EXPECT_EQ(mpg.resolution, "720x576");
    EXPECT_EQ(mpg.videoformat, "mpeg2video");

    const SourceInfo audio = import("audio-only.mp3");
    EXPECT_EQ(audio.videoformat, "");
    EXPECT_EQ(audio.resolution, "320x240");

    const SourceInfo video = import("video-only.mp4");
    EXPECT_EQ(video.audioformat, "");
    EXPECT_EQ(video.resolution, "320x240");

    import("Ünïcödé ß.mp4");
    import("-leading-dash.mp4");
    EXPECT_EQ(jobs.cell(jobs.count() - 1, JobList::Title), "-leading-dash");

    import("broken.mp4", FileImporter::Outcome::Unreadable);
    import("folder/notes.txt", FileImporter::Outcome::Unreadable);
    EXPECT_EQ(jobs.count(), 7);
    EXPECT_TRUE(state.bFileMode);
}

TEST_F(RealImport, AMissingEncoderIsReported)
{
    MediaProbe nowhere("/nonexistent/register.dat", "/");
    FileImporter lost(state, jobs, nowhere, {});
    EXPECT_EQ(lost.ImportFile(test::fixture("clip.mp4")), FileImporter::Outcome::EncoderMissing);
    EXPECT_EQ(jobs.count(), 0);
}
