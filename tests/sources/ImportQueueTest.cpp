// The import that never waits: rows at once, filled by parallel probes of the
// real file encoder, duplicates left out, cancel and the full list.
#include "sources/ImportQueue.h"
#include "TestSupport.h"
#include "sources/FileImport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

class ImportQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        state.AppFolder = test::appFolder();
        state.LangIni = std::make_unique<IniFile>(test::appFolder() + "/lug.ini");
        state.bFileMode = false;
    }
    std::unique_ptr<ImportQueue> queue(int width, const QString &encoder = test::appFolder() + "/register.dat")
    {
        auto q = std::make_unique<ImportQueue>(state, jobs, encoder, test::appFolder(), width);
        q->setSizeEstimate([](int seconds) { return QString::number(seconds); });
        return q;
    }
    // Copies of one small clip under the given names, in the test's folder.
    QStringList copies(const QStringList &names)
    {
        QStringList paths;
        for (const QString &name : names) {
            paths << dir.filePath(name);
            QFile::copy(test::fixture("clip.mp4"), paths.last());
        }
        return paths;
    }
    QStringList titles() const
    {
        QStringList list;
        for (int row = 0; row < jobs.count(); ++row)
            list << jobs.cell(row, JobList::Title);
        return list;
    }
    QTemporaryDir dir;
    SharedState state;
    JobList jobs;
};

}  // namespace

TEST_F(ImportQueueTest, RowsComeAtOnceAndEndAsTheOneAtATimeImportMakesThem)
{
    const QStringList files = {test::fixture("clip.mp4"), test::fixture("broken.mp4"), test::fixture("surround.mkv"),
                               test::fixture("audio-only.mp3"), test::fixture("with blank.mp4")};
    auto q = queue(2);
    QSignalSpy unreadable(q.get(), &ImportQueue::unreadable);
    QSignalSpy finished(q.get(), &ImportQueue::finished);

    const ImportQueue::Added added = q->add(files);
    EXPECT_EQ(added.queued, 5);
    EXPECT_TRUE(state.bFileMode);
    EXPECT_EQ(titles(), (QStringList{"clip", "broken", "surround", "audio-only", "with blank"}));
    for (int row = 0; row < jobs.count(); ++row) {
        EXPECT_TRUE(q->isWaiting(row));
        EXPECT_TRUE(jobs.isChecked(row));
        EXPECT_EQ(jobs.cell(row, JobList::OriginalTime), "");
    }
    EXPECT_EQ(q->pool().running(), 2);
    EXPECT_EQ(q->total(), 5);

    ASSERT_TRUE(test::waitUntil([&] { return !finished.isEmpty(); }, 60000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_FALSE(q->isRunning());
    ASSERT_EQ(unreadable.size(), 1);
    EXPECT_EQ(unreadable.first().first().toString(), test::fixture("broken.mp4"));

    // What the one-at-a-time import makes of the same files, field by field.
    SharedState oneState;
    oneState.LangIni = std::make_unique<IniFile>(test::appFolder() + "/lug.ini");
    JobList one;
    MediaProbe probe(test::appFolder() + "/register.dat", test::appFolder());
    FileImporter importer(oneState, one, probe, [](int, int seconds) { return QString::number(seconds); });
    for (const QString &file : files)
        importer.ImportFile(file);
    ASSERT_EQ(jobs.count(), one.count());
    ASSERT_EQ(jobs.count(), 4);
    for (int row = 0; row < jobs.count(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(q->isWaiting(row));
        EXPECT_EQ(jobs.OrigInfos()[row], one.OrigInfos()[row]);
        EXPECT_EQ(jobs.JobSpans()[row], one.JobSpans()[row]);
        for (int column = 0; column < JobList::ColumnCount; ++column)
            EXPECT_EQ(jobs.cell(row, JobList::Column(column)), one.cell(row, JobList::Column(column)));
        EXPECT_TRUE(jobs.isChecked(row));
    }
}

TEST_F(ImportQueueTest, AFileAlreadyInTheListIsNotAddedAgain)
{
    const QStringList paths = copies({"a.mp4", "b.mp4"});
    QFile::link(paths[0], dir.filePath("link to a.mp4"));
    QDir(dir.path()).mkdir("sub");
    auto q = queue(2);

    const ImportQueue::Added first =
        q->add({paths[0], dir.path() + "/sub/../a.mp4", dir.filePath("link to a.mp4"), paths[1], paths[1]});
    EXPECT_EQ(first.queued, 2);
    EXPECT_EQ(first.duplicates, (QStringList{dir.path() + "/sub/../a.mp4", dir.filePath("link to a.mp4"), paths[1]}));
    // While the rows wait, and after they are read.
    EXPECT_EQ(q->add({paths[1]}).duplicates, QStringList{paths[1]});
    ASSERT_TRUE(test::waitUntil([&] { return !q->isRunning(); }, 30000));
    const ImportQueue::Added later = q->add({paths[0], QDir::current().relativeFilePath(paths[1])});
    EXPECT_EQ(later.queued, 0);
    EXPECT_EQ(later.duplicates.size(), 2);
    EXPECT_FALSE(q->isRunning());
    EXPECT_EQ(titles(), (QStringList{"a", "b"}));
}

TEST_F(ImportQueueTest, ProbesRunAsManyAtOnceAsTheWidthAndLaterFilesJoin)
{
    EXPECT_EQ(ProbePool::defaultWidth(), std::max(1, QThread::idealThreadCount()));
    const QStringList paths = copies({"1.mp4", "2.mp4", "3.mp4", "4.mp4", "5.mp4", "6.mp4", "7.mp4"});
    auto q = queue(3);
    int most = 0;
    QList<int> dones;
    QObject::connect(q.get(), &ImportQueue::progress, [&](int done, int total) {
        most = std::max(most, q->pool().running());
        dones << done;
        EXPECT_LE(done, total);
    });
    q->add(paths.mid(0, 5));
    EXPECT_EQ(q->pool().running(), 3);
    // Given while the first ones are read: they join the same run.
    q->add(paths.mid(5));
    EXPECT_EQ(q->total(), 7);
    ASSERT_TRUE(test::waitUntil([&] { return !q->isRunning(); }, 60000));
    EXPECT_EQ(most, 3);
    EXPECT_EQ(jobs.count(), 7);
    EXPECT_EQ(titles(), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(dones.last(), 0);  // the run's end resets the count
    EXPECT_EQ(dones[dones.size() - 2], 6);
}

TEST_F(ImportQueueTest, CancelEndsTheProbesAndDropsTheRowsNotRead)
{
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names << QStringLiteral("clip%1.mp4").arg(i);
    const QStringList paths = copies(names);
    auto q = queue(2);
    QSignalSpy finished(q.get(), &ImportQueue::finished);
    q->add(paths);
    ASSERT_TRUE(test::waitUntil([&] { return q->done() >= 2; }, 30000));
    EXPECT_TRUE(test::childProgramRunning("register.dat"));
    q->cancel();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_FALSE(q->isRunning());
    EXPECT_GE(jobs.count(), 2);
    EXPECT_LT(jobs.count(), 40);
    for (int row = 0; row < jobs.count(); ++row) {
        EXPECT_FALSE(q->isWaiting(row)) << row;
        EXPECT_EQ(jobs.cell(row, JobList::OriginalTime), "00:00:03");
    }
    EXPECT_TRUE(test::waitUntil([] { return !test::childProgramRunning("register.dat"); }, 10000));
    // The stopped probes' ends change nothing any more.
    const int kept = jobs.count();
    test::waitUntil([] { return false; }, 300);
    EXPECT_EQ(jobs.count(), kept);
    EXPECT_EQ(finished.size(), 1);
}

TEST_F(ImportQueueTest, ClearingOrRemovingRowsWhileTheyWait)
{
    const QStringList paths = copies({"a.mp4", "b.mp4", "c.mp4", "d.mp4"});
    auto q = queue(1);
    QSignalSpy finished(q.get(), &ImportQueue::finished);
    q->add(paths);
    // The user takes out a row that waits: it does not come back.
    jobs.removeRows({2});
    ASSERT_TRUE(test::waitUntil([&] { return !finished.isEmpty(); }, 30000));
    EXPECT_EQ(titles(), (QStringList{"a", "b", "d"}));

    q->add(copies({"e.mp4", "f.mp4"}));
    jobs.clear();
    ASSERT_EQ(finished.size(), 2);
    EXPECT_FALSE(finished.last().first().toBool());
    EXPECT_FALSE(q->isRunning());
    EXPECT_TRUE(test::waitUntil([] { return !test::childProgramRunning("register.dat"); }, 10000));
    EXPECT_EQ(jobs.count(), 0);
}

TEST_F(ImportQueueTest, AFullListTakesWhatFits)
{
    jobs.append(QList<JobList::Entry>(JobList::kMaxJobs - 2));
    auto q = queue(2);
    const ImportQueue::Added added = q->add(copies({"a.mp4", "b.mp4", "c.mp4", "d.mp4"}));
    EXPECT_EQ(added.queued, 2);
    EXPECT_EQ(added.refused, 2);
    EXPECT_TRUE(jobs.isFull());
    ASSERT_TRUE(test::waitUntil([&] { return !q->isRunning(); }, 30000));
    EXPECT_EQ(titles().mid(JobList::kMaxJobs - 2), (QStringList{"a", "b"}));
    EXPECT_EQ(q->add(copies({"e.mp4"})).refused, 1);
}

TEST_F(ImportQueueTest, AFileThatBringsTheProbeDownCostsOnlyThatFile)
{
    // Stands in for a file encoder that a damaged file kills while reading.
    const QString encoder = test::writeFile(dir, "fake-encoder",
                                            "#!/bin/bash\n"
                                            "while IFS= read -r -d '' path; do\n"
                                            "  case \"$path\" in *crash*) kill -KILL $$ ;; esac\n"
                                            "  printf 'Input #0, mov:\\n  Duration: 00:00:07.00, start: 0.0, "
                                            "bitrate: 99 kb/s\\n\\n'\n"
                                            "done\n");
    QFile::setPermissions(encoder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto q = queue(1, encoder);
    QSignalSpy unreadable(q.get(), &ImportQueue::unreadable);
    QSignalSpy finished(q.get(), &ImportQueue::finished);
    const QStringList paths = copies({"a.mp4", "crash1.mp4", "b.mp4", "crash2.mp4", "c.mp4", "d.mp4"});
    q->add(paths);
    ASSERT_TRUE(test::waitUntil([&] { return !finished.isEmpty(); }, 30000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_EQ(titles(), (QStringList{"a", "b", "c", "d"}));
    for (int row = 0; row < jobs.count(); ++row)
        EXPECT_EQ(jobs.cell(row, JobList::OriginalTime), "00:00:07");
    ASSERT_EQ(unreadable.size(), 2);
    EXPECT_EQ(unreadable[0].first().toString(), paths[1]);
    EXPECT_EQ(unreadable[1].first().toString(), paths[3]);
    EXPECT_TRUE(test::waitUntil([] { return !test::childProgramRunning("fake-encoder"); }, 10000));
}

TEST_F(ImportQueueTest, AMissingEncoderEndsTheImport)
{
    auto q = queue(2, "/nonexistent/register.dat");
    QSignalSpy missing(q.get(), &ImportQueue::encoderMissing);
    QSignalSpy finished(q.get(), &ImportQueue::finished);
    q->add(copies({"a.mp4", "b.mp4", "c.mp4"}));
    ASSERT_TRUE(test::waitUntil([&] { return !finished.isEmpty(); }, 10000));
    test::waitUntil([] { return false; }, 300);
    EXPECT_EQ(missing.size(), 1);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(jobs.count(), 0);
}
