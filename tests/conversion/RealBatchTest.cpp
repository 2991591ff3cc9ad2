// SPDX-License-Identifier: GPL-2.0-or-later
#include "FakePrompts.h"
#include "RecordingCompletion.h"
#include "SmallDisk.h"
#include "TestSupport.h"
#include "conversion/ConversionRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

class Host : public RunnerHost {
public:
    std::optional<QString> showHintLine(int) override { return QString(); }
    UserPrompts &prompts() override { return fake; }
    EncoderChoices choicesFor(int) override
    {
        EncoderChoices c;
        c.profile = 1;
        c.extension = ".mp4";
        c.profileBitRate = 628;
        c.sizeText = size;
        c.audioQuality = 3;
        c.formatOptions = " -f mp4 -vcodec mpeg4 -acodec aac ";
        return c;
    }
    QString outputFolderText() override { return folder; }
    CompletionActions &completion() override { return recorder; }
    QString folder;
    QString size = "320x240";
    FakePrompts fake;
    RecordingCompletion recorder;
};

// Streams of a file as ffprobe sees them: "video", "audio".
QStringList streamKinds(const QString &path)
{
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0", path});
    probe.waitForFinished(20000);
    return QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The length of a file's video stream, in seconds.
double videoSeconds(const QString &path)
{
    QProcess probe;
    probe.start("ffprobe",
                {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=duration", "-of", "csv=p=0", path});
    probe.waitForFinished(20000);
    return QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toDouble();
}

}  // namespace

// Marks set on frames between whole seconds: the output runs from the one
// frame to the other, not from second to second.
TEST(RealBatch, AMarkedPartConvertsFromFrameToFrame)
{
    QTemporaryDir out;
    Host host;
    host.folder = out.path();
    SharedState state;
    state.setAppFolder(test::appFolder());
    state.setHighestSlot(0);
    JobList jobs;
    SourceInfo info;
    info.filename = test::fixture("long.mp4");
    info.duration = "00:00:30";
    const JobSpan span{0, 0, 12, 15, 0, 480, 40};
    jobs.append({"long", "00:00:30", "00:00:03", "", "Status"}, info, span);
    ConversionRunner runner(state, jobs, host);
    runner.start();
    ASSERT_TRUE(test::waitUntil([&] { return !state.converting(); }, 120000));
    ASSERT_EQ(jobs.cell(0, JobList::Status), "Finish");
    // 2.56 s, give or take the one frame (25 per second) a cut lands in.
    EXPECT_NEAR(videoSeconds(runner.jobRecords()[0].output), 2.56, 0.041);
}

// The real file encoder on generated clips, two at a time.
TEST(RealBatch, ConvertsClipsTwoAtATimeIntoPlayableFiles)
{
    QTemporaryDir out;
    Host host;
    host.folder = out.path();
    SharedState state;
    state.setAppFolder(test::appFolder());
    state.setHighestSlot(1);
    state.setCompletionChoice(1);
    JobList jobs;
    const QStringList sources{"clip.avi",      "with blank.mp4",      "-leading-dash.mp4",
                              "Ünïcödé ß.mp4", "it's \"quoted\".mp4", "broken.mp4"};
    for (const QString &name : sources) {
        SourceInfo info;
        info.filename = test::fixture(name);
        info.duration = "00:00:02";
        info.channels = " stereo";
        JobSpan span;
        span.endtime = 2;
        jobs.append({QFileInfo(name).completeBaseName(), "00:00:02", "00:00:02", "", "Status"}, info, span);
    }
    int mostRunning = 0;
    QStringList percentages;
    QObject::connect(&jobs, &QAbstractItemModel::dataChanged, [&](const QModelIndex &at) {
        const QString status = jobs.cell(at.row(), JobList::Status);
        if (status.endsWith('%'))
            percentages << status;
    });
    ConversionRunner runner(state, jobs, host);
    runner.start();
    ASSERT_TRUE(test::waitUntil(
        [&] {
            mostRunning = std::max(mostRunning, runner.runningEncoders());
            return !state.converting();
        },
        120000));

    EXPECT_EQ(mostRunning, 2);
    EXPECT_FALSE(percentages.isEmpty());
    EXPECT_EQ(host.recorder.opened(), 1);
    for (int row = 0; row + 1 < jobs.count(); ++row) {
        SCOPED_TRACE(sources[row].toStdString());
        EXPECT_EQ(jobs.cell(row, JobList::Status), "Finish");
        const QString output = runner.jobRecords()[row].output;
        EXPECT_EQ(QFileInfo(output).absolutePath(), out.path());
        EXPECT_EQ(streamKinds(output), (QStringList{"video", "audio"}));
    }
    EXPECT_EQ(jobs.cell(jobs.count() - 1, JobList::Status), "Failed");
}

TEST(RealBatch, StopLeavesNoEncoderRunning)
{
    QTemporaryDir out;
    Host host;
    host.folder = out.path();
    host.fake.answer = true;
    SharedState state;
    state.setAppFolder(test::appFolder());
    state.setHighestSlot(1);
    JobList jobs;
    for (int i = 0; i < 3; ++i) {
        SourceInfo info;
        info.filename = test::fixture("long.mp4");
        info.duration = "00:00:30";
        JobSpan span;
        span.endtime = 30;
        jobs.append({QStringLiteral("long%1").arg(i), "00:00:30", "00:00:30", "", "Status"}, info, span);
    }
    // Large frames keep the encoders busy long enough to be stopped.
    host.size = "1920x1080";
    ConversionRunner runner(state, jobs, host);
    runner.start();
    ASSERT_TRUE(test::waitUntil([&] { return jobs.cell(0, JobList::Status).endsWith('%'); }, 60000));
    runner.stop();
    ASSERT_TRUE(test::waitUntil([&] { return runner.runningEncoders() == 0; }, 10000));
    EXPECT_EQ(jobs.cell(0, JobList::Status).toStdString(), "Stop");
    EXPECT_EQ(jobs.cell(2, JobList::Status), "Status");
    EXPECT_EQ(host.recorder.opened(), 0);
    // No ffmpeg of ours may keep writing once the encoders are gone. One that
    // was killed stays listed until it is reaped, which under load takes a
    // while: what counts is that it goes, not how soon.
    EXPECT_EQ(test::processesNamingAfter(out.path()), QString());
    // The working files of the stopped runs went with them; their partial
    // outputs stay, as the stop question says.
    const QStringList files = QDir(out.path()).entryList(QDir::Files);
    EXPECT_TRUE(files.filter(QRegularExpression("\\.(video|audio)-")).isEmpty()) << files.join(' ').toStdString();
}

// The real encoder on a disk that fills up: the warning before Start, then
// one message and a stopped batch instead of a column of failures, and no
// broken file under a video's name.
TEST(RealBatch, AFullDiskStopsTheBatchWithOneMessage)
{
    test::SmallDisk disk("1m");
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here: " << disk.error().toStdString();
    Host host;
    host.folder = disk.path();
    host.size = "1920x1080";
    SharedState state;
    state.setAppFolder(test::appFolder());
    state.setHighestSlot(0);
    state.setCompletionChoice(1);
    JobList jobs;
    for (int i = 0; i < 3; ++i) {
        SourceInfo info;
        info.filename = test::fixture("long.mp4");
        info.duration = "00:00:30";
        JobSpan span;
        span.endtime = 30;
        jobs.append({QStringLiteral("long%1").arg(i), "00:00:30", "00:00:30", "", "Status"}, info, span);
    }
    ConversionRunner runner(state, jobs, host);

    // 3 × 30 s at 628 kbit/s is about 7 MB: more than the disk holds.
    host.fake.answer = false;
    runner.start();
    ASSERT_EQ(host.fake.questions.size(), 1) << host.fake.warnings.join('|').toStdString();
    EXPECT_FALSE(state.converting());

    host.fake.answer = true;
    runner.start();
    ASSERT_TRUE(state.converting());
    ASSERT_TRUE(test::waitUntil([&] { return !state.converting() && runner.runningEncoders() == 0; }, 120000));
    EXPECT_EQ(jobs.cell(0, JobList::Status), "Failed");
    EXPECT_EQ(jobs.cell(1, JobList::Status), "Status");
    EXPECT_EQ(jobs.cell(2, JobList::Status), "Status");
    ASSERT_EQ(host.fake.warnings.size(), 1) << host.fake.warnings.join('|').toStdString();
    EXPECT_TRUE(host.fake.warnings[0].startsWith("The disk of the output folder is full."));
    EXPECT_EQ(host.recorder.opened(), 0);
    EXPECT_TRUE(QDir(disk.path()).entryList(QDir::Files).isEmpty())
        << QDir(disk.path()).entryList(QDir::Files).join(' ').toStdString();
}
