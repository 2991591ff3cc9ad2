// SPDX-License-Identifier: GPL-2.0-or-later
#include "jobs/JobListStore.h"
#include "SmallDisk.h"
#include "TestSupport.h"
#include "jobs/JobList.h"
#include "platform/SafeSave.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace tw;

namespace {

struct StoredRow {
    const char *status;
    bool checked;
    const char *restoredStatus;
};

}  // namespace

TEST(JobListStore, EveryRowComesBackWithItsRecordsAndARunningRowWaitsAgain)
{
    QTemporaryDir dir;
    // The state folder does not exist yet, so the save has to create it.
    const JobListStore store(dir.filePath(QStringLiteral("state/queue.json")));

    // status when saved, tick, status after the restart
    const StoredRow table[] = {
        {"Finish", true, "Finish"},  {"Failed", true, "Failed"},   {"Stop", false, "Stop"},
        {"42.17%", true, "Waiting"}, {"Waiting", true, "Waiting"}, {"Pause", true, "Stop"},
    };
    // Each row differs in every field so that a mix-up between rows fails the comparisons below.
    JobList saved;
    int i = 0;
    for (const StoredRow &stored : table) {
        SourceInfo info;
        info.filename = QStringLiteral("/v/clip %1.mp4").arg(i);
        info.duration = QStringLiteral("00:00:1%1").arg(i);
        info.frame = QStringLiteral("25 fps");
        // The int16 field reaches 555 at row 5, and the uint8 field alternates 0 and 1.
        const JobSpan span{i * 10, i * 10 + 5, i, i + 3, std::uint8_t(i % 2), std::int16_t(i * 111), 999};
        DiscJob disc;
        disc.audioid = QStringLiteral("0x8%1").arg(i);
        disc.allaudio = i % 2 == 0;
        disc.subtrack = i % 3 == 0;
        disc.ifopath = QStringLiteral("/dvd/VIDEO_TS/VTS_0%1_0.IFO").arg(i);
        // Over 2^31, so a value cut to 32 bits would not come back equal.
        disc.seconds = 3'000'000'000LL + i;
        ASSERT_TRUE(saved.append(
            {QStringLiteral("clip %1").arg(i), "00:00:10", "00:00:03", "1.00MB", QString::fromLatin1(stored.status)},
            info, span, disc));
        saved.setChecked(i, stored.checked);
        // Choices are keyed by row; the loop below expects row + 1 and row + 2 back.
        saved.audioChoice[i] = i + 1;
        saved.subtitleChoice[i] = i + 2;
        ++i;
    }
    // Compared as a whole on load, so every field must survive the round trip.
    const QueueContext context{
        false, {QStringLiteral("/dvd/VIDEO_TS/VTS_01_0.IFO")}, false, 57, QStringLiteral("/home/u/Videos/Tarnwick")};
    QString error;
    ASSERT_TRUE(store.save(saved, context, &error)) << error.toStdString();
    // 0x0077 covers the group and other permission bits of QFileDevice::Permissions.
    EXPECT_EQ(QFile::permissions(store.path()) & 0x0077, 0) << "readable by its owner only";

    JobList restored;
    // The status passed here replaces that of rows saved mid-run: "42.17%" and "Waiting" come back
    // as it, "Pause" as "Stop".
    const auto back = store.load(restored, QStringLiteral("Waiting"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, context);
    ASSERT_EQ(restored.count(), saved.count());
    for (int row = 0; row < restored.count(); ++row) {
        EXPECT_EQ(restored.cell(row, JobList::Status), QString::fromLatin1(table[row].restoredStatus)) << row;
        EXPECT_EQ(restored.isChecked(row), table[row].checked) << row;
        EXPECT_EQ(restored.cell(row, JobList::Title), saved.cell(row, JobList::Title));
        EXPECT_EQ(restored.origInfos()[row], saved.origInfos()[row]);
        EXPECT_EQ(restored.jobSpans()[row], saved.jobSpans()[row]);
        EXPECT_EQ(restored.convertInfos()[row], saved.convertInfos()[row]);
        EXPECT_EQ(restored.audioChoice[row], row + 1);
        EXPECT_EQ(restored.subtitleChoice[row], row + 2);
    }
}

TEST(JobListStore, AMissingOrDamagedFileLeavesTheListAlone)
{
    QTemporaryDir dir;
    JobList jobs;
    EXPECT_FALSE(JobListStore(dir.filePath(QStringLiteral("none.json"))).load(jobs, QStringLiteral("W")));
    // Truncated JSON, an array, an unknown format number and binary bytes; the length 11 is given
    // because the first byte is zero and would end a plain C string.
    for (const QByteArray &text : {QByteArray("{\"format\":1,\"rows\":"), QByteArray("[1,2,3]"),
                                   QByteArray("{\"format\":99,\"rows\":[]}"), QByteArray("\x00\xff garbage", 11)}) {
        const JobListStore store(test::writeFile(dir, "queue.json", text));
        EXPECT_FALSE(store.load(jobs, QStringLiteral("W"))) << text.toStdString();
        // A refused load adds no rows to the list it was given.
        EXPECT_EQ(jobs.count(), 0);
    }
}

namespace {

// Long file names make each row large, so 200 rows cannot fit where 2 did.
std::unique_ptr<JobList> listOf(int rows)
{
    auto jobs = std::make_unique<JobList>();
    for (int i = 0; i < rows; ++i) {
        SourceInfo info;
        info.filename = QStringLiteral("/films/a rather long name for clip number %1.mp4").arg(i);
        jobs->append({QStringLiteral("clip %1").arg(i), "00:00:10", "00:00:10", "1.00MB", "Status"}, info, {});
    }
    return jobs;
}

}  // namespace

// A full disk must not cost the user the list saved before it filled up.
TEST(JobListStore, ASaveOnAFullDiskKeepsTheListSavedBefore)
{
    // A 64 KiB tmpfs; where none can be mounted the test is skipped rather than failed.
    test::SmallDisk disk("64k");
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here: " << disk.error().toStdString();
    const JobListStore store(disk.filePath("queue.json"));
    ASSERT_TRUE(store.save(*listOf(2), {}));
    ASSERT_TRUE(disk.fill(4 * 1024));
    QString reason;
    // The refused save must say why through the optional reason.
    EXPECT_FALSE(store.save(*listOf(200), {}, &reason));
    EXPECT_FALSE(reason.isEmpty());
    JobList restored;
    // The two-row list from the first save is still there to load.
    ASSERT_TRUE(store.load(restored, "W"));
    EXPECT_EQ(restored.count(), 2);
}

TEST(JobListStore, AListInPlaceOfALinkIsSavedWithoutWritingWhatItPointsTo)
{
    QTemporaryDir dir;
    const QString victim = test::writeFile(dir, "notes.txt", "mine");
    const JobListStore store(dir.filePath("queue.json"));
    // The store's path is a link to a file with other content.
    ASSERT_TRUE(QFile::link(victim, store.path()));
    ASSERT_TRUE(store.save(*listOf(1), {}));
    // Still the 4 bytes of "mine": the save replaced the link instead of writing through it.
    EXPECT_EQ(QFileInfo(victim).size(), 4);
    EXPECT_FALSE(QFileInfo(store.path()).isSymLink());
    EXPECT_EQ(QFile::permissions(store.path()) & 0x0077, 0);
    JobList restored;
    ASSERT_TRUE(store.load(restored, "W"));
    EXPECT_EQ(restored.count(), 1);
}

TEST(JobListStore, AFileTooLargeToBeASavedListIsSetAsideAndNamed)
{
    QTemporaryDir dir;
    const JobListStore store(dir.filePath("queue.json"));
    ASSERT_TRUE(store.save(*listOf(1), {}));
    QString setAside;
    JobList restored;
    ASSERT_TRUE(store.load(restored, "W", &setAside));
    EXPECT_EQ(setAside, QString());

    // Appending kMaxOwnFileSize spaces pushes the file past that size, since it already held a
    // saved list.
    QFile file(store.path());
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_TRUE(file.write(QByteArray(SafeSave::kMaxOwnFileSize, ' ')) > 0);
    file.close();
    JobList none;
    EXPECT_FALSE(store.load(none, "W", &setAside));
    EXPECT_EQ(none.count(), 0);
    // The file is renamed to path + ".bad" and the name reported, so nothing remains under the
    // store's own path.
    EXPECT_EQ(setAside, store.path() + ".bad");
    EXPECT_FALSE(QFile::exists(store.path()));
    EXPECT_TRUE(QFile::exists(setAside));
}

TEST(JobListStore, ADamagedListIsSetAsideWithItsContentAndTheNextSaveStartsAfresh)
{
    // An empty file, cut-off JSON, image bytes, an array and an unknown format are all set aside
    // alike.
    const QByteArray damaged[] = {"", "{\"format\":", "\x89PNG\r\n", "[]", "{\"format\":99,\"rows\":[]}"};
    for (const QByteArray &content : damaged) {
        SCOPED_TRACE(content.toStdString());
        QTemporaryDir dir;
        const QString path = test::writeFile(dir, "queue.json", content);
        const JobListStore store(path);
        QString setAside;
        JobList none;
        EXPECT_FALSE(store.load(none, "W", &setAside));
        EXPECT_EQ(none.count(), 0);
        ASSERT_EQ(setAside, path + ".bad");
        QFile aside(setAside);
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        // Set aside byte for byte, not rewritten.
        EXPECT_EQ(aside.readAll(), content);

        // With the damaged file gone, a new save and load work as on a fresh path.
        ASSERT_TRUE(store.save(*listOf(2), {}));
        JobList restored;
        EXPECT_TRUE(store.load(restored, "W", &setAside));
        EXPECT_EQ(restored.count(), 2);
    }
}

// A second copy of the program (one that could not reach the first) never
// writes the list the first one keeps.
TEST(JobListStore, OnlyOneStoreAtATimeWritesAList)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("queue.json");
    // Held by pointer so the reset below can destroy it while the second store lives on.
    auto first = std::make_unique<JobListStore>(path);
    ASSERT_TRUE(first->save(*listOf(1), {}));
    const QByteArray saved = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    const JobListStore second(path);
    QString reason;
    EXPECT_FALSE(second.save(*listOf(3), {}, &reason));
    EXPECT_TRUE(reason.contains("another copy")) << reason.toStdString();
    // The second store's remove leaves the first store's file, checked byte for byte below.
    second.remove();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved);
    JobList read;
    EXPECT_TRUE(second.load(read, "W")) << "reading needs no lock";

    // Once the first store is destroyed, the second may write the list.
    first.reset();
    EXPECT_TRUE(second.save(*listOf(3), {}));
}
