// SPDX-License-Identifier: GPL-2.0-or-later
// The import that never waits: rows at once, filled by parallel probes of the
// real file encoder, duplicates left out, cancel and the full list; what no
// reader can take, or takes too long over, named with its reason.
#include "sources/ImportQueue.h"
#include "TestSupport.h"
#include "sources/FileImport.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tw;

namespace {

// Each test gets a temporary folder, a shared state pointing at the program folder and its
// language file, and an empty job list; the state starts in title mode so an import is seen
// switching it to file mode.
class ImportQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        state.setAppFolder(test::appFolder());
        state.setLangIni(std::make_unique<IniFile>(test::appFolder() + "/lug.ini"));
        state.setFileMode(false);
    }
    // width is how many probes run at once; the size estimate writes the seconds as text, so the
    // OutputSize column can be compared with a span's end time.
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
            // QFile::copy does not overwrite, so each name should be new within the test.
            QFile::copy(test::fixture("clip.mp4"), paths.last());
        }
        return paths;
    }
    // Titles of all rows, in list order.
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

    // add returns at once with a row for each file, titled by its name without extension, checked,
    // waiting and with no duration yet, while two probes, the width, are already running.
    const ImportQueue::Added added = q->add(files);
    EXPECT_EQ(added.queued, 5);
    EXPECT_TRUE(state.fileMode());
    EXPECT_EQ(titles(), (QStringList{"clip", "broken", "surround", "audio-only", "with blank"}));
    for (int row = 0; row < jobs.count(); ++row) {
        EXPECT_TRUE(q->isWaiting(row));
        EXPECT_TRUE(jobs.isChecked(row));
        EXPECT_EQ(jobs.cell(row, JobList::OriginalTime), "");
    }
    EXPECT_EQ(q->pool().running(), 2);
    EXPECT_EQ(q->total(), 5);

    // finished carries true when the run ended by itself rather than being stopped.
    ASSERT_TRUE(test::waitUntil([&] { return !finished.isEmpty(); }, 60000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_FALSE(q->isRunning());
    // The only file no reader takes is broken.mp4, whose row is then gone, leaving four.
    ASSERT_EQ(unreadable.size(), 1);
    EXPECT_EQ(unreadable.first().first().toString(), test::fixture("broken.mp4"));

    // What the encoder's report on one file ("-i FILE") makes of the same
    // files, field by field.
    JobList one;
    // The reference list is built the slow way: the encoder run once per file with merged output,
    // each line fed to readProbeLine, and a row appended only where probedFileEntry gives an
    // entry, which broken.mp4 does not.
    for (const QString &file : files) {
        QProcess single;
        single.setProcessChannelMode(QProcess::MergedChannels);
        single.start(test::appFolder() + "/register.dat", {"-i", file});
        ASSERT_TRUE(single.waitForFinished(30000));
        ProbeResult report;
        for (const QByteArray &line : single.readAll().split('\n'))
            readProbeLine(report, QString::fromUtf8(line));
        if (const auto entry = probedFileEntry(file, report, newRowStatus(state))) {
            one.append(entry->row, entry->info, entry->span);
            // OutputSize is filled from the span's end, as the queue's size estimate writes it.
            one.setCell(one.count() - 1, JobList::OutputSize, QString::number(entry->span.endtime));
        }
    }
    ASSERT_EQ(jobs.count(), one.count());
    ASSERT_EQ(jobs.count(), 4);
    // Every row must match its reference in original info, span, each column and check mark.
    for (int row = 0; row < jobs.count(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(q->isWaiting(row));
        EXPECT_EQ(jobs.origInfos()[row], one.origInfos()[row]);
        EXPECT_EQ(jobs.jobSpans()[row], one.jobSpans()[row]);
        for (int column = 0; column < JobList::ColumnCount; ++column)
            EXPECT_EQ(jobs.cell(row, JobList::Column(column)), one.cell(row, JobList::Column(column)));
        EXPECT_TRUE(jobs.isChecked(row));
    }
}

TEST_F(ImportQueueTest, AFileAlreadyInTheListIsNotAddedAgain)
{
    const QStringList paths = copies({"a.mp4", "b.mp4"});
    // A symbolic link to the first copy, and a sub folder for a path with '..'.
    QFile::link(paths[0], dir.filePath("link to a.mp4"));
    QDir(dir.path()).mkdir("sub");
    auto q = queue(2);

    // Five paths name only two files: the '..' path, the link and the repeated b.mp4 are reported
    // as duplicates in the order given, so files are compared by what they resolve to, not by
    // spelling.
    const ImportQueue::Added first =
        q->add({paths[0], dir.path() + "/sub/../a.mp4", dir.filePath("link to a.mp4"), paths[1], paths[1]});
    EXPECT_EQ(first.queued, 2);
    EXPECT_EQ(first.duplicates, (QStringList{dir.path() + "/sub/../a.mp4", dir.filePath("link to a.mp4"), paths[1]}));
    // While the rows wait, and after they are read.
    EXPECT_EQ(q->add({paths[1]}).duplicates, QStringList{paths[1]});
    // After the run, a relative path to b.mp4 is still recognised, and adding only duplicates
    // starts no new run.
    ASSERT_TRUE(test::waitUntil([&] { return !q->isRunning(); }, 30000));
    const ImportQueue::Added later = q->add({paths[0], QDir::current().relativeFilePath(paths[1])});
    EXPECT_EQ(later.queued, 0);
    EXPECT_EQ(later.duplicates.size(), 2);
    EXPECT_FALSE(q->isRunning());
    EXPECT_EQ(titles(), (QStringList{"a", "b"}));
}

TEST_F(ImportQueueTest, ProbesRunAsManyAtOnceAsTheWidthAndLaterFilesJoin)
{
    // The default width is the machine's ideal thread count, but never below one.
    EXPECT_EQ(ProbePool::defaultWidth(), std::max(1, QThread::idealThreadCount()));
    const QStringList paths = copies({"1.mp4", "2.mp4", "3.mp4", "4.mp4", "5.mp4", "6.mp4", "7.mp4"});
    auto q = queue(3);
    // Highest number of running probes seen at any progress report.
    int most = 0;
    QList<int> dones;
    QObject::connect(q.get(), &ImportQueue::progress, [&](int done, int total) {
        most = std::max(most, q->pool().running());
        dones << done;
        EXPECT_LE(done, total);
    });
    // Five files start three probes, the width.
    q->add(paths.mid(0, 5));
    EXPECT_EQ(q->pool().running(), 3);
    // Given while the first ones are read: they join the same run.
    q->add(paths.mid(5));
    EXPECT_EQ(q->total(), 7);
    ASSERT_TRUE(test::waitUntil([&] { return !q->isRunning(); }, 60000));
    // No report saw more probes running than the width, and rows end in the order given.
    EXPECT_EQ(most, 3);
    EXPECT_EQ(jobs.count(), 7);
    EXPECT_EQ(titles(), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(dones.last(), 0);  // the run's end resets the count
    EXPECT_EQ(dones[dones.size() - 2], 6);
}

// Forty copies at width two leave plenty unread when the cancel comes.
TEST_F(ImportQueueTest, CancelEndsTheProbesAndDropsTheRowsNotRead)
{
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names << QStringLiteral("clip%1.mp4").arg(i);
    const QStringList paths = copies(names);
    auto q = queue(2);
    QSignalSpy finished(q.get(), &ImportQueue::finished);
    q->add(paths);
    // Waits until the first two rows are read, so some rows are kept, and checks that a probe
    // child is running.
    ASSERT_TRUE(test::waitUntil([&] { return !q->isWaiting(0) && !q->isWaiting(1); }, 30000));
    EXPECT_TRUE(test::childProgramRunning("register.dat"));
    // cancel emits finished at once, with false; rows already read keep their three-second length,
    // rows still waiting are removed.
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
    // The rows kept are the first ones given, without a hole where a later
    // file was read before an earlier one.
    QStringList firstOnes;
    for (int i = 0; i < jobs.count(); ++i)
        firstOnes << QStringLiteral("clip%1").arg(i);
    EXPECT_EQ(titles(), firstOnes);
    // The encoder children end soon after the cancel.
    EXPECT_TRUE(test::waitUntil([] { return !test::childProgramRunning("register.dat"); }, 10000));
    // The stopped probes' ends change nothing any more.
    const int kept = jobs.count();
    // waitUntil must time out here: neither rows nor finished signals change within 300 ms.
    EXPECT_FALSE(test::waitUntil([&] { return jobs.count() != kept || finished.size() != 1; }, 300));
    EXPECT_EQ(jobs.count(), kept);
    EXPECT_EQ(finished.size(), 1);
}

TEST_F(ImportQueueTest, ClearingOrRemovingRowsWhileTheyWait)
{
    const QStringList paths = copies({"a.mp4", "b.mp4", "c.mp4", "d.mp4"});
    // Width one reads a single file at a time, so c.mp4 is still waiting when row 2 is removed.
    auto q = queue(1);
    QSignalSpy finished(q.get(), &ImportQueue::finished);
    q->add(paths);
    // The user takes out a row that waits: it does not come back.
    jobs.removeRows({2});
    ASSERT_TRUE(test::waitUntil([&] { return !finished.isEmpty(); }, 30000));
    EXPECT_EQ(titles(), (QStringList{"a", "b", "d"}));

    // Clearing the list while e and f wait ends the run at once: finished comes a second time,
    // with false, and the encoder children stop.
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
    // Fills the list to two short of its limit with default entries.
    jobs.append(QList<JobList::Entry>(JobList::kMaxJobs - 2));
    auto q = queue(2);
    // Only two of four files fit: two are queued and two refused, the list is then full, and the
    // new rows sit at its end.
    const ImportQueue::Added added = q->add(copies({"a.mp4", "b.mp4", "c.mp4", "d.mp4"}));
    EXPECT_EQ(added.queued, 2);
    EXPECT_EQ(added.refused, 2);
    EXPECT_TRUE(jobs.isFull());
    ASSERT_TRUE(test::waitUntil([&] { return !q->isRunning(); }, 30000));
    EXPECT_EQ(titles().mid(JobList::kMaxJobs - 2), (QStringList{"a", "b"}));
    // A full list refuses any further file.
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
    // The script reads NUL-terminated paths from its standard input, so one process serves many
    // files; it kills itself on any path containing crash and otherwise prints a seven-second
    // report. It must be executable for the pool to start it.
    QFile::setPermissions(encoder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto q = queue(1, encoder);
    QSignalSpy unreadable(q.get(), &ImportQueue::unreadable);
    QSignalSpy finished(q.get(), &ImportQueue::finished);
    const QStringList paths = copies({"a.mp4", "crash1.mp4", "b.mp4", "crash2.mp4", "c.mp4", "d.mp4"});
    // Width one sends the files through one process at a time, so after each crash a new process
    // must read the files that follow.
    q->add(paths);
    ASSERT_TRUE(test::waitUntil([&] { return !finished.isEmpty(); }, 30000));
    // Each crash costs only its own file: the run ends normally, the four others carry the
    // script's seven seconds, and the two crash files are reported unreadable in order.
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
    // The import ends once, signals the missing encoder once and leaves no rows; the 300 ms wait
    // must time out, showing no repeat.
    ASSERT_TRUE(test::waitUntil([&] { return !finished.isEmpty(); }, 10000));
    EXPECT_FALSE(test::waitUntil([&] { return missing.size() > 1 || finished.size() > 1 || jobs.count() > 0; }, 300));
    EXPECT_EQ(missing.size(), 1);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(jobs.count(), 0);
}

TEST_F(ImportQueueTest, EveryPathLeftOutIsNamedOnceWithItsReason)
{
    const QStringList paths = copies({"a.mp4", "b.mp4"});
    // A pipe, a device, a name that is not UTF-8, a missing file, a repeat and an unreadable file
    // each give their own reason.
    const QString pipe = dir.filePath("pipe.mp4");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A file whose name's bytes are no UTF-8, as the folder listing gives it.
    ASSERT_EQ(::rename(QFile::encodeName(paths[1]).constData(), QFile::encodeName(dir.filePath("caf")) + "\xe9.mp4"),
              0);
    // The folder listing decodes the renamed file with a replacement character, and that path is
    // the one handed to add.
    const QStringList listed = folderVideoFiles(dir.path());
    const auto undecodable = std::find_if(
        listed.cbegin(), listed.cend(), [](const QString &path) { return path.contains(QChar::ReplacementCharacter); });
    ASSERT_NE(undecodable, listed.cend()) << listed.join('|').toStdString();
    const QString gone = dir.filePath("gone.mp4");

    auto q = queue(2);
    // A path noted before the add is reported first.
    q->noteLeftOut({{dir.filePath("dropped"), LeftOutReason::Missing}});
    q->add({paths[0], pipe, "/dev/null", *undecodable, gone, paths[0], test::fixture("broken.mp4")});
    // Right after add only a and broken have rows: the other paths are left out before any row is
    // made, and broken's row goes when its probe fails.
    EXPECT_EQ(titles(), (QStringList{"a", "broken"}));
    ASSERT_TRUE(test::waitUntil([&] { return !q->isRunning(); }, 30000));
    EXPECT_EQ(titles(), QStringList{"a"});
    // Each path comes once, in the order it was judged, the unreadable one last as it is known
    // only after its probe.
    EXPECT_EQ(q->takeLeftOut(),
              (QList<LeftOutFile>{{dir.filePath("dropped"), LeftOutReason::Missing},
                                  {pipe, LeftOutReason::NotRegularFile},
                                  {"/dev/null", LeftOutReason::NotRegularFile},
                                  {*undecodable, LeftOutReason::UndecodableName},
                                  {gone, LeftOutReason::Missing},
                                  {paths[0], LeftOutReason::AlreadyListed},
                                  {test::fixture("broken.mp4"), LeftOutReason::Unreadable}}));
    // Taking empties the record.
    EXPECT_TRUE(q->takeLeftOut().isEmpty());
}

TEST(LeftOutSummary, OneTextNamesEveryFileAndWhy)
{
    // An identity stands in for translation, so the English texts are compared.
    const auto english = [](const QString &text) { return text; };
    // No files give an empty text; one file gets a sentence of its own, several of a single reason
    // only a count, and mixed reasons a list of file names without folders, each with its reason
    // in order.
    const struct {
        QList<LeftOutFile> leftOut;
        QString summary;
    } cases[] = {
        {{}, ""},
        {{{"/m/a.mp4", LeftOutReason::Unreadable}}, "This file cannot be read and was left out: a.mp4"},
        {{{"/m/a.mp4", LeftOutReason::AlreadyListed}}, "Already in the list: a.mp4"},
        {{{"/m/a.mp4", LeftOutReason::AlreadyListed}, {"/m/b.mp4", LeftOutReason::AlreadyListed}},
         "2 files already in the list were left out."},
        {{{"/m/a.mp4", LeftOutReason::Unreadable},
          {"/m/p.mp4", LeftOutReason::NotRegularFile},
          {"/m/gone", LeftOutReason::Missing},
          {"/m/slow.mkv", LeftOutReason::TookTooLong},
          {"/m/b.mp4", LeftOutReason::AlreadyListed}},
         "Left out: a.mp4 (not a video or audio file that can be read), p.mp4 (not a regular file (a pipe or a "
         "device)), gone (no such file or folder), slow.mkv (reading it took too long), b.mp4 (already in the list)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(leftOutSummary(c.leftOut, english), c.summary);
}

TEST_F(ImportQueueTest, AProbeThatNeverAnswersIsEndedAtItsTimeLimit)
{
    // A pipe reached the probes: opening it waits for a writer for ever.
    const QString pipe = dir.filePath("pipe.mp4");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QStringList paths = copies({"a.mp4", "b.mp4"});
    // A lone pool of width one, with a 1.5 second limit per probe.
    ProbePool pool(test::appFolder() + "/register.dat", test::appFolder(), 1);
    pool.setTimeLimit(1500);
    QStringList tooLong;
    QMap<QString, QString> lengths;
    QObject::connect(&pool, &ProbePool::tookTooLong, [&](const QString &path) { tooLong << path; });
    QObject::connect(&pool, &ProbePool::probed,
                     [&](const QString &path, const ProbeResult &result) { lengths[path] = result.duration; });
    // The pipe sits between two clips, so the clip after it is read only if the hung probe is
    // ended.
    pool.enqueue({paths[0], pipe, paths[1]});
    ASSERT_TRUE(test::waitUntil([&] { return pool.isIdle(); }, 30000));
    // Only the pipe took too long, both clips got their three-second durations, and no encoder
    // child remains.
    EXPECT_EQ(tooLong, QStringList{pipe});
    EXPECT_EQ(lengths, (QMap<QString, QString>{{paths[0], "00:00:03"}, {paths[1], "00:00:03"}}));
    EXPECT_TRUE(test::waitUntil([] { return !test::childProgramRunning("register.dat"); }, 10000));

    // The import leaves such a file out and reads the rest.
    auto q = queue(1);
    // Through the queue: thirty clips, width one, the same limit.
    q->setProbeTimeLimit(1500);
    QStringList names;
    for (int i = 0; i < 30; ++i)
        names << QStringLiteral("clip%1.mp4").arg(i);
    q->add(copies(names));
    qint64 probe = 0;
    // Waits for an encoder child of this process and keeps its process id.
    ASSERT_TRUE(test::waitUntil(
        [&] { return (probe = test::childProgramOf(QCoreApplication::applicationPid(), "register.dat")) != 0; }));
    // A probe that stops answering, as on a hung network mount.
    ::kill(static_cast<pid_t>(probe), SIGSTOP);
    // Which file the stopped probe held is not known, so only counts are checked: one file left
    // out for taking too long, 29 rows, and the stopped process itself ended.
    ASSERT_TRUE(test::waitUntil([&] { return !q->isRunning(); }, 60000));
    const QList<LeftOutFile> leftOut = q->takeLeftOut();
    ASSERT_EQ(leftOut.size(), 1);
    EXPECT_EQ(leftOut.first().reason, LeftOutReason::TookTooLong);
    EXPECT_EQ(jobs.count(), 29);
    EXPECT_TRUE(test::waitUntil([&] { return !test::processAlive(probe); }, 10000));
}
