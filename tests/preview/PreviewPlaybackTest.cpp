// SPDX-License-Identifier: GPL-2.0-or-later
#include "PreviewFakes.h"
#include "TestSupport.h"
#include "conversion/ConversionRunner.h"
#include "platform/TimeText.h"
#include "preview/DvdPlayStream.h"
#include "preview/MpvDiscPlayer.h"
#include "preview/MpvFilePlayer.h"
#include "sources/TitleReader.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace tw;
using namespace tw::test;

namespace {

// Title set 1 gives VTS_01_0.IFO, because the number is zero-padded to two digits.
QString discIfo(int titleSet)
{
    return fixturesFolder() + QStringLiteral("/dvd/disc/VIDEO_TS/VTS_%1_0.IFO").arg(titleSet, 2, 10, QLatin1Char('0'));
}

// Returns the container duration in seconds as printed by ffprobe. Waits up to 20 s and returns 0
// when nothing parseable comes out.
double durationOf(const QString &path)
{
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path});
    probe.waitForFinished(20000);
    return QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toDouble();
}

// Runs an encoder of the app folder to its end; its exit code.
int runEncoder(EncoderRecord rec, EncoderMode mode)
{
    // The encoder program differs by mode; both run with the app folder as working directory.
    rec.encoder = appFolder() + (mode == EncoderMode::File ? "/register.dat" : "/mydvd.dll");
    rec.workdir = appFolder();
    QProcess run;
    run.setWorkingDirectory(rec.workdir);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(rec.encoder, commandArguments(rec, mode));
    run.waitForFinished(120000);
    // Returns -1 when the encoder crashed, otherwise its exit code.
    return run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
}

EncoderChoices mp4Choices()
{
    EncoderChoices c;
    c.profile = 1;
    c.extension = ".mp4";
    c.profileBitRate = 628;
    c.sizeText = "320x240";
    c.audioQuality = 3;
    c.formatOptions = " -f mp4 -vcodec mpeg4 -acodec aac ";
    return c;
}

// A host whose pictures of files are taken by the conversion runner's
// slot 0, with the real file encoder.
class EncoderHost : public FakeHost, public RunnerHost {
public:
    PreviewController *preview = nullptr;
    ConversionRunner *runner = nullptr;
    int picturesDone = 0;

    // These overrides forward to FakeHost's recording versions.
    std::optional<QString> showHintLine(int n) override { return FakeHost::showHintLine(n); }
    UserPrompts &prompts() override { return FakeHost::prompts(); }
    QString outputFolderText() override { return FakeHost::outputFolderText(); }
    EncoderChoices choicesFor(int) override { return choices; }
    CompletionActions &completion() override { return nothing; }
    // Records the picture as FakeHost does, then hands it to the runner, which runs the real
    // encoder. Its end comes back through snapshotEnded.
    void startSnapshot(const EncoderRecord &rec) override
    {
        FakeHost::startSnapshot(rec);
        runner->startSnapshot(rec);
    }

private:
    struct NoActions : CompletionActions {
        void openFolder(const QString &) override { }
        // Any power-off request fails the test instead of acting.
        void powerOff() override { ADD_FAILURE() << "a test must never power off"; }
    } nothing;
};

// preview and runner take references, so they are declared after state, jobs and host. The
// destructor stops the preview before any member is destroyed.
struct Playback : ::testing::Test {
    QTemporaryDir out;
    SharedState state;
    JobList jobs;
    EncoderHost host;
    MpvDiscPlayer disc;
    MpvFilePlayer file;
    PreviewController preview{state, jobs, host, disc, file};
    ConversionRunner runner{state, jobs, host};
    TitleReader reader{jobs, state};

    Playback()
    {
        host.preview = &preview;
        host.runner = &runner;
        // Counts finished pictures and passes each end to the preview, which may then start the
        // next picture.
        QObject::connect(&runner, &ConversionRunner::snapshotEnded, [this](const QString &output, bool ok) {
            ++host.picturesDone;
            preview.snapshotEnded(output, ok);
        });
        host.folder = out.path();
        host.choices = mp4Choices();
        state.setAppFolder(appFolder());
    }
    ~Playback() override { preview.stop(); }

    // Like PreviewLogic's addFile, but with a real fixture path and a stereo channel text; the
    // title is the file name without its extension.
    void addFile(const QString &name, int seconds)
    {
        SourceInfo info;
        info.filename = fixture(name);
        info.duration = timeText(seconds);
        info.channels = " stereo";
        JobSpan span;
        span.endtime = seconds;
        jobs.append({QFileInfo(name).completeBaseName(), info.duration, info.duration, "", "Status"}, info, span);
    }
    // Returns the shown time as whole seconds.
    int shownSeconds() const { return secondsOf(preview.playTimeText()); }
    bool waitForShown(int seconds, int ms = 15000)
    {
        // Polls until the shown time reaches `seconds` or `ms` milliseconds pass.
        return waitUntil([&] { return shownSeconds() >= seconds; }, ms);
    }
};

}  // namespace

TEST(DvdPlayStream, ServesExactlyTheRangeAndFindsItsVobus)
{
    JobList jobs;
    SharedState state;
    TitleReader reader(jobs, state);
    // Reads chapters as rows, not only titles, so Chapter_03 is among the rows.
    reader.titlesOnly = false;
    ASSERT_TRUE(reader.readIfo(discIfo(1)));
    // The third chapter of title 1 starts on a cell, so on a VOBU.
    int row = -1;
    for (int r = 0; r < jobs.count() && row < 0; ++r)
        row = jobs.row(r).title.trimmed() == "Chapter_03" ? r : -1;
    ASSERT_GE(row, 0);
    const DiscJob &convert = jobs.convertInfos()[row];
    const JobSpan whole{convert.beginlba, convert.endlba, 0, 0, 0};

    auto index = std::make_shared<DvdNavIndex>();
    DvdPlayStream stream(index);
    ASSERT_TRUE(stream.open(discInputText(convert, whole))) << stream.errorString().toStdString();
    // Both end sectors are included, and each sector is 2048 bytes.
    const qint64 expected = (qint64(convert.endlba) - convert.beginlba + 1) * 2048;
    EXPECT_EQ(stream.size(), expected);
    QByteArray buffer(100000, '\0');  // not a whole number of sectors
    qint64 total = 0;
    // Reading in 100000-byte pieces checks that a read ending mid-sector neither loses nor repeats
    // bytes.
    for (qint64 got; (got = stream.read(buffer.data(), buffer.size())) > 0;)
        total += got;
    EXPECT_EQ(total, expected);

    // The read filled the shared index; start is the time at the row's first sector.
    ASSERT_TRUE(index->startSeconds());
    const double start = *index->startSeconds();
    // sectorAt gives the sector at a time, or its second argument when there is none, as before
    // the start.
    EXPECT_EQ(index->sectorAt(start, -1), convert.beginlba);
    EXPECT_EQ(index->sectorAt(start - 1, -1), -1);
    const int later = index->sectorAt(start + 4, -1);
    EXPECT_GT(later, convert.beginlba);
    EXPECT_LE(later, convert.endlba);

    // An address the stream cannot serve fails to open.
    EXPECT_FALSE(DvdPlayStream(index).open("vts://01*5*1*0x80*0*//nowhere"));
}

TEST_F(Playback, FilePreviewReportsPositionsSeeksAndStopsAtTheEnd)
{
    addFile("long.mp4", 30);
    preview.play();
    EXPECT_EQ(jobs.cell(0, JobList::Status), "Play");
    ASSERT_TRUE(waitForShown(1)) << "no position shown";
    EXPECT_TRUE(preview.fileTimerActive());

    preview.beginSeekDrag();
    // 5000 of 10000 on a 30 s row is 15 s; staying under 19 s shows the seek did not overshoot.
    preview.seekTo(5000);
    ASSERT_TRUE(waitForShown(15, 5000)) << "the seek did not move the preview";
    EXPECT_LT(shownSeconds(), 19);

    preview.beginSeekDrag();
    // 9000 is 27 s, three seconds before the end, so playback runs out within the wait.
    preview.seekTo(9000);
    ASSERT_TRUE(waitUntil([&] { return !state.previewing(); }, 15000)) << "the preview did not end by itself";
    EXPECT_EQ(jobs.cell(0, JobList::Status), "Stop");
    EXPECT_EQ(preview.playTimeText(), "00:00:00");
}

TEST_F(Playback, DiscChapterPlaysItsRangeAndStopsAfterItsLength)
{
    reader.titlesOnly = false;
    ASSERT_TRUE(reader.readIfo(discIfo(1)));
    host.selected = -1;
    for (int r = 0; r < jobs.count() && host.selected < 0; ++r)
        host.selected = jobs.row(r).title.trimmed() == "Chapter_01" ? r : -1;
    ASSERT_GE(host.selected, 0);
    const DiscJob convert = jobs.convertInfos()[host.selected];
    // A three-second chapter keeps the test short.
    ASSERT_EQ(convert.seconds, 3);

    // Disc mode makes play use the disc player.
    state.setFileMode(false);
    preview.play();
    EXPECT_EQ(jobs.cell(host.selected, JobList::Status), "play");
    ASSERT_TRUE(waitUntil([&] { return preview.discTimerActive(); })) << "playback did not start";
    QElapsedTimer playing;
    playing.start();
    const std::int32_t lba = disc.beginLba();
    EXPECT_GE(lba, convert.beginlba);
    EXPECT_LE(lba, convert.endlba);

    ASSERT_TRUE(waitUntil([&] { return !state.previewing(); }, 10000));
    // Playing must last at least 2.5 s of the 3 s chapter.
    EXPECT_GE(playing.elapsed(), 2500);
    EXPECT_EQ(jobs.cell(host.selected, JobList::Status), "Stop");
    // Once stopped nothing plays, so beginLba is negative.
    EXPECT_LT(disc.beginLba(), 0);
}

TEST_F(Playback, FileMarksConvertJustTheMarkedPartAndPicturesGetNewNames)
{
    addFile("long.mp4", 30);
    preview.play();
    ASSERT_TRUE(waitForShown(1));
    preview.beginSeekDrag();
    // 3000 is 9 s of 30, after which the wait reaches 10 s.
    preview.seekTo(3000);
    ASSERT_TRUE(waitForShown(10));
    preview.markBegin();
    preview.takeSnapshot();
    preview.takeSnapshot();
    // Four whole seconds past the begin mark, which may fall inside a second
    // that the shown time has already begun.
    const int beginSecondsUp = static_cast<int>((jobs.jobSpans()[0].beginMs() + 999) / 1000);
    // For example, a begin of 10.2 s rounds up to 11, so the end is marked at 15 s or later.
    ASSERT_TRUE(waitForShown(beginSecondsUp + 4));
    preview.markEnd();

    // The marks are where the frames on screen were, to the millisecond.
    const JobSpan span = jobs.jobSpans()[0];
    // The length comes from the millisecond marks and is checked against the encoded part.
    const double length = (span.endMs() - span.beginMs()) / 1000.0;
    EXPECT_GE(span.begintime, 10);
    EXPECT_GE(length, 4);
    EncoderRecord rec;
    fillOptionPieces(rec, mp4Choices(), EncoderMode::File, " stereo", span, {});
    // Start and length carry the milliseconds of the marks.
    EXPECT_EQ(rec.startopt, " -ss " + timeTextMs(span.beginMs()));
    EXPECT_EQ(rec.lengthopt, " -t " + timeTextMs(span.endMs() - span.beginMs()));

    // Both pictures run through the real encoder, one after the other.
    ASSERT_TRUE(waitUntil([&] { return host.picturesDone == 2; }, 30000));
    EXPECT_TRUE(host.prompter.warnings.isEmpty()) << host.prompter.warnings.join('|').toStdString();
    EXPECT_FALSE(QImage(out.path() + "/long.bmp").isNull());
    EXPECT_FALSE(QImage(out.path() + "/long_1.bmp").isNull());
    preview.stop();

    rec.input = fixture("long.mp4");
    rec.output = out.path() + "/part.mp4";
    ASSERT_EQ(runEncoder(rec, EncoderMode::File), 0);
    // The encoded part must last the marked length within 0.1 s.
    EXPECT_NEAR(durationOf(rec.output), length, 0.1);
}

TEST_F(Playback, DiscMarksConvertJustTheMarkedSectorsAndPicturesGetNewNames)
{
    ASSERT_TRUE(reader.readIfo(discIfo(1)));
    host.selected = 0;  // Title_01
    // The audio and subtitle set on the row must be what the player plays.
    jobs.convertInfo(0).audioid = "0x81";  // German
    jobs.convertInfo(0).subid = "0x20";
    const DiscJob convert = jobs.convertInfos()[0];
    preview.play();
    ASSERT_TRUE(waitForShown(1));
    EXPECT_EQ(disc.playingStreams().audio, 0x81);
    EXPECT_EQ(disc.playingStreams().subtitle, 0x20);
    preview.markBegin();
    preview.takeSnapshot();
    ASSERT_TRUE(waitForShown(5));
    preview.takeSnapshot();
    preview.markEnd();

    const JobSpan span = jobs.jobSpans()[0];
    EXPECT_GE(span.beginlba, convert.beginlba);
    EXPECT_GT(span.endlba, span.beginlba);
    EXPECT_LE(span.endlba, convert.endlba);
    const QString address = discInputText(convert, span);
    // The address names the marked sectors between asterisks.
    EXPECT_TRUE(address.contains(QStringLiteral("*%1*%2*").arg(span.beginlba).arg(span.endlba)));

    const QImage first(out.path() + "/Title_01.bmp");
    const QImage second(out.path() + "/Title_01_1.bmp");
    EXPECT_FALSE(first.isNull());
    EXPECT_FALSE(second.isNull());
    EXPECT_NE(first, second);  // a later picture of the moving test image
    preview.stop();

    EncoderRecord rec;
    fillOptionPieces(rec, mp4Choices(), EncoderMode::Disc, {}, span, convert);
    rec.input = address;
    rec.output = out.path() + "/part.mp4";
    ASSERT_EQ(runEncoder(rec, EncoderMode::Disc), 0);
    // The disc part is checked within 1.5 s of the marked whole seconds.
    EXPECT_NEAR(durationOf(rec.output), span.endtime - span.begintime, 1.5);
}

TEST_F(Playback, ReleasingTheBarSeeksTheDiscToThatSecondOfTheRow)
{
    ASSERT_TRUE(reader.readIfo(discIfo(1)));
    host.selected = 0;  // Title_01
    const DiscJob convert = jobs.convertInfos()[0];
    // The bar's middle is half the row's length: what converts of the title.
    const int middle = static_cast<int>(convert.seconds / 2);
    // At least 2 s, so the middle lies away from the start.
    ASSERT_GE(middle, 2);
    // Where each second of the row lies, read the way the player reads it.
    auto index = std::make_shared<DvdNavIndex>();
    DvdPlayStream stream(index);
    ASSERT_TRUE(stream.open(discInputText(convert, {convert.beginlba, convert.endlba, 0, 0, 0})));
    QByteArray buffer(1 << 20, '\0');
    // Reading the whole range fills the index the same way the player's read does.
    while (stream.read(buffer.data(), buffer.size()) > 0) { }
    const double start = index->startSeconds().value_or(0);

    preview.play();
    ASSERT_TRUE(waitForShown(1));
    preview.beginSeekDrag();
    preview.seekTo(5000);
    // playSecs is the middle at once, before the disc reports anything.
    EXPECT_EQ(preview.playSecs(), middle);
    ASSERT_TRUE(waitUntil([&] { return preview.discTimerActive(); }, 5000)) << "no playback after the seek";
    const std::int32_t lba = disc.beginLba();
    // The sector where playback resumes must lie between half a second before and a second and a
    // half after the middle, counted from the index's start.
    EXPECT_GE(lba, index->sectorAt(start + middle - 0.5, -1));
    EXPECT_LE(lba, index->sectorAt(start + middle + 1.5, -1));
}
