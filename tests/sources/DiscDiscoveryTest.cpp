// SPDX-License-Identifier: GPL-2.0-or-later
#include "sources/DiscDiscovery.h"
#include "DvdFixtures.h"
#include "sources/DiscDrive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace tw;
using namespace tw::test;

TEST(FindIfoFiles, FindsTheTitleSetsInTheRootOrTheVideoTsFolder)
{
    // The same two title-set IFO files are expected whether the choice is the disc folder, its
    // VIDEO_TS folder or the folder with a trailing slash, so all three choices lead to one list.
    const QStringList expected{discIfo(1), discIfo(2)};
    EXPECT_EQ(findIfoFiles(dvdFixture("disc")).ifoPaths, expected);
    EXPECT_EQ(findIfoFiles(dvdFixture("disc/VIDEO_TS")).ifoPaths, expected);
    EXPECT_EQ(findIfoFiles(dvdFixture("disc") + "/").ifoPaths, expected);
    // A disc image stands for its disc.
    EXPECT_EQ(
        findIfoFiles(dvdFixture("disc.iso")).ifoPaths,
        (QStringList{dvdFixture("disc.iso/VIDEO_TS/VTS_01_0.IFO"), dvdFixture("disc.iso/VIDEO_TS/VTS_02_0.IFO")}));
}

TEST(FindIfoFiles, LooksNoDeeperThanAVideoTsFolderBelowTheChoice)
{
    QTemporaryDir top;
    // A lower-case video_ts folder and an extras folder beside it, both one level under film.
    ASSERT_TRUE(QDir().mkpath(top.filePath("film/video_ts")));
    ASSERT_TRUE(QDir().mkpath(top.filePath("film/extras")));
    // Only the names matter, so each file is created empty by opening it for writing.
    for (const char *name :
         {"film/video_ts/VTS_01_0.IFO", "film/video_ts/Video_TS.ifo", "film/extras/VTS_02_0.IFO", "film/notes.txt"}) {
        QFile f(top.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Two levels above VIDEO_TS: nothing.
    EXPECT_FALSE(findIfoFiles(top.path()).found());
    // The fixtures folder itself and a path that does not exist give nothing either.
    EXPECT_FALSE(findIfoFiles(dvdFixture("")).found());
    EXPECT_FALSE(findIfoFiles(top.filePath("nothing here")).found());
    // Any letter case; the menu's IFO and other sub-folders are not taken.
    EXPECT_EQ(findIfoFiles(top.filePath("film")).ifoPaths, QStringList{top.filePath("film/video_ts/VTS_01_0.IFO")});
}

TEST(FindIfoFiles, WithoutTheEditionSwitchTheFirstIfoIsRefused)
{
    // With false as the second argument the IFO files are still seen, so found() holds, yet
    // editionRefused is set and no path is handed back: found() reports what was seen, not what
    // was returned.
    const IfoSearch folder = findIfoFiles(dvdFixture("disc"), false);
    EXPECT_TRUE(folder.editionRefused);
    EXPECT_TRUE(folder.found());
    EXPECT_TRUE(folder.ifoPaths.isEmpty());
    EXPECT_TRUE(findIfoFiles(dvdFixture("disc.iso"), false).editionRefused);
    // Where no IFO file exists at all, the refusal does not count as a find.
    EXPECT_FALSE(findIfoFiles(dvdFixture(""), false).found());
}

TEST(LoadDisc, ReadsEveryTitleSetAndSelectsTheLongestTitle)
{
    // startDisc resets the list for a disc: the file row, its audio choice and the title checks
    // set up here must all be gone afterwards.
    JobList jobs;
    SharedState state;
    TitleReader reader(jobs, state);
    jobs.append(fileRow(QStringLiteral("clip.mp4")), {}, {});
    jobs.audioChoice[0] = 2;
    reader.titleChecks = {false, false};
    reader.startDisc();
    EXPECT_EQ(jobs.count(), 0);
    EXPECT_EQ(jobs.audioChoice[0], 0);
    EXPECT_TRUE(reader.titleChecks.isEmpty());

    // The image's two title sets yield three rows in all; row 0 is the one selected, the list
    // leaves file mode and every row gets a checked title.
    const DiscLoad load = loadDisc(reader, dvdFixture("disc.iso"));
    EXPECT_TRUE(load.found);
    EXPECT_EQ(load.selectRow, 0);
    EXPECT_FALSE(state.fileMode());
    EXPECT_EQ(jobs.count(), 3);
    EXPECT_EQ(reader.titleChecks, QList<bool>(3, true));

    reader.startDisc();
    // An empty fixture path holds no IFO files, so nothing is found and the list stays empty after
    // the reset.
    const DiscLoad none = loadDisc(reader, dvdFixture(""));
    EXPECT_FALSE(none.found);
    EXPECT_EQ(jobs.count(), 0);

    // IFO files whose titles are all left out: found, but no rows.
    const DiscLoad damaged = loadDisc(reader, dvdFixture("damaged"));
    // found stays true because IFO files were present; selectRow -1 means there is no row to
    // select.
    EXPECT_TRUE(damaged.found);
    EXPECT_EQ(damaged.selectRow, -1);
    // Both title sets are named as left out, in the order they were read.
    EXPECT_EQ(damaged.skipped,
              (QStringList{dvdFixture("damaged/VIDEO_TS/VTS_01_0.IFO"), dvdFixture("damaged/VIDEO_TS/VTS_02_0.IFO")}));
    // Turning titlesOnly off still leaves both damaged title sets out, while an intact disc folder
    // skips none.
    reader.titlesOnly = false;
    reader.startDisc();
    EXPECT_EQ(loadDisc(reader, dvdFixture("damaged")).skipped.size(), 2);
    reader.startDisc();
    EXPECT_TRUE(loadDisc(reader, dvdFixture("disc")).skipped.isEmpty());

    // An image's title sets come from the reader's lister, which the window
    // runs in a child; a folder's IFO files lie in the folder.
    reader.setTitleSetLister([](const QString &) { return QStringList(); });
    // startDisc comes before every load here, so each load starts from an empty list.
    reader.startDisc();
    EXPECT_FALSE(loadDisc(reader, dvdFixture("disc.iso")).found);
    reader.startDisc();
    EXPECT_TRUE(loadDisc(reader, dvdFixture("disc")).found);
}

TEST(DiscDrive, FindsTheMountOfAPath)
{
    // Four lines in the kernel's mountinfo layout: mount point in the fifth field, file system
    // type and source after the dash; the space in the disc's mount point is written as the octal
    // escape \040, which must come back as a space.
    const QString mountinfo = QStringLiteral("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                             "40 22 11:0 / /media/u/MY\\040DVD ro,nosuid shared:20 - udf /dev/sr0 ro\n"
                                             "41 22 0:5 / /media rw - tmpfs tmpfs rw\n"
                                             "42 22 8:17 / /mnt/usb rw - vfat /dev/sdb1 rw\n");
    // Each path must map to the mount whose point is its longest prefix by whole folders:
    // /media/u/MY DVDX starts with the disc's mount point as text but not as a folder, so it falls
    // back to /media, and /home/u falls back to /.
    struct Case {
        const char *path;
        const char *mountPoint;
        const char *source;
    } cases[] = {
        {"/media/u/MY DVD/VIDEO_TS", "/media/u/MY DVD", "/dev/sr0"},
        {"/media/u/MY DVD", "/media/u/MY DVD", "/dev/sr0"},
        {"/media/u/MY DVDX", "/media", "tmpfs"},
        {"/mnt/usb/film", "/mnt/usb", "/dev/sdb1"},
        {"/home/u", "/", "/dev/sda1"},
    };
    for (const Case &c : cases) {
        const MountEntry m = mountOf(QString::fromUtf8(c.path), mountinfo);
        EXPECT_EQ(m.mountPoint, QString::fromUtf8(c.mountPoint)) << c.path;
        EXPECT_EQ(m.source, QString::fromUtf8(c.source)) << c.path;
    }
}

TEST(DiscDrive, KnowsOpticalDevices)
{
    QTemporaryDir sys;
    ASSERT_TRUE(QDir().mkpath(sys.filePath("sdc/device")));
    ASSERT_TRUE(QDir().mkpath(sys.filePath("sda/device")));
    QFile optical(sys.filePath("sdc/device/type"));
    ASSERT_TRUE(optical.open(QIODevice::WriteOnly));
    optical.write("5\n");
    optical.close();
    QFile disk(sys.filePath("sda/device/type"));
    ASSERT_TRUE(disk.open(QIODevice::WriteOnly));
    disk.write("0\n");
    disk.close();

    EXPECT_TRUE(isOpticalDevice("/dev/sr0", sys.path()));
    EXPECT_TRUE(isOpticalDevice("/dev/sdc", sys.path()));
    EXPECT_FALSE(isOpticalDevice("/dev/sda", sys.path()));
    EXPECT_FALSE(isOpticalDevice("/dev/sdz", sys.path()));
    EXPECT_FALSE(isOpticalDevice("tmpfs", sys.path()));
    // A fixture folder on an ordinary file system is not on an optical drive.
    EXPECT_FALSE(SystemDriveQuery().isOpticalDrive(dvdFixture("disc")));
}

namespace {

// A drive that answers once the test lets it.
class SlowDrive : public DriveQuery {
public:
    // release holds queryVolume in an atomic wait until the test sets it and notifies; answer is
    // what the query then returns.
    std::atomic<bool> release{false};
    std::atomic<bool> answer{true};
    // Records the thread that ran the query, so the test can tell it was not the caller's.
    std::thread::id askedOn;
    bool isOpticalDrive(const QString &) override { return true; }
    bool queryVolume(const QString &) override
    {
        askedOn = std::this_thread::get_id();
        // Blocks while release is still false; returns at once if it was already set.
        release.wait(false);
        return answer;
    }
};

}  // namespace

TEST(DiscDrive, WaitingForTheDriveKeepsTheEventLoopRunning)
{
    // Both answers are tried, so a false result is passed back as faithfully as a true one.
    for (bool answer : {true, false}) {
        SlowDrive drive;
        drive.answer = answer;
        int ticks = 0;
        // The timer ticks every 10 ms on the test's event loop and releases the drive on the fifth
        // tick; if waitForDrive blocked that loop no tick would come and the query would never
        // return.
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (++ticks == 5) {
                drive.release = true;
                drive.release.notify_all();
            }
        });
        timer.start(10);
        EXPECT_EQ(waitForDrive(drive, QStringLiteral("/media/dvd")), answer);
        // At least five ticks prove the loop ran during the wait, and a different thread id proves
        // the query ran off the calling thread.
        EXPECT_GE(ticks, 5);
        EXPECT_NE(drive.askedOn, std::this_thread::get_id());
    }
    // The real query answers true for an existing folder and false for a path that does not exist.
    EXPECT_TRUE(SystemDriveQuery().queryVolume(dvdFixture("disc")));
    EXPECT_FALSE(SystemDriveQuery().queryVolume(dvdFixture("no such drive")));
}
