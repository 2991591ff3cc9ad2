// SPDX-License-Identifier: GPL-2.0-or-later
// The main window given outside input that is damaged or odd: a DVD whose
// IFO files crash the DVD library, a relative output folder typed by the
// user, settings that cannot be saved, a disk that fills up, files too large
// to be the program's own, names that hold bidirectional controls.
#include "MainWindowFixture.h"
#include "SmallDisk.h"
#include "WindowInput.h"
#include "platform/AppFolders.h"
#include "settings/PersistedSettings.h"
#include "widgets/MessageBoxPrompts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QTreeView>

using namespace tw;
using test::MainWindowFixture;

namespace {

class OutsideInput : public MainWindowFixture { };

bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString target = to + path.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(path, target))
            return false;
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

// Overwrites bytes of a file at an offset.
bool patch(const QString &path, qint64 offset, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(offset) && file.write(bytes) == bytes.size();
}

quint32 bigEndian32(const QString &path, qint64 offset)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return 0;
    const QByteArray b = file.read(4);
    return b.size() == 4
        ? quint32(quint8(b[0])) << 24 | quint32(quint8(b[1])) << 16 | quint32(quint8(b[2])) << 8 | quint8(b[3])
        : 0;
}

}  // namespace

// libdvdread frees memory twice when a title set's IFO and its backup both
// lose their "DVDVIDEO-VTS" mark, and reads past its table of program chains
// (in ifoRead_PGCIT) when the table claims more chains than it holds: either
// can end the process that reads.
TEST_F(OutsideInput, ADamagedTitleSetIsLeftOutAndNamedWhileTheOthersAreListed)
{
    struct Damage {
        const char *name;
        int damagedSet;
        std::function<bool(const QString &file)> apply;
    };
    const Damage damages[] = {
        {"the title set's mark", 2, [](const QString &file) { return patch(file, 0, "XXXXXXXXXXXX"); }},
        {"the number of program chains", 1,
         [](const QString &file) {
             // VTS_PGCIT starts at the sector named at 0xCC with its count of chains.
             const qint64 table = qint64(bigEndian32(file, 0xCC)) * 2048;
             return table > 0 && patch(file, table, QByteArray::fromHex("0064"));
         }},
    };
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.name);
        QTemporaryDir copy;
        const QString disc = copy.filePath("disc");
        ASSERT_TRUE(copyFolder(test::fixturesFolder() + "/dvd/disc", disc));
        const QString damagedIfo =
            disc + QStringLiteral("/VIDEO_TS/VTS_%1_0.IFO").arg(damage.damagedSet, 2, 10, QLatin1Char('0'));
        for (const char *suffix : {"IFO", "BUP"})
            ASSERT_TRUE(damage.apply(damagedIfo.chopped(3) + suffix));
        prompts->warnings.clear();

        main().addDisc(disc);
        waitForDiscRead();

        ASSERT_GT(main().jobs().count(), 0);
        clickRow(0);
        for (const DiscJob &job : main().jobs().convertInfos())
            EXPECT_NE(job.ifopath, damagedIfo);
        ASSERT_EQ(prompts->warnings.size(), 1) << prompts->warnings.join('|').toStdString();
        EXPECT_TRUE(prompts->warnings.front().contains(damagedIfo)) << prompts->warnings.front().toStdString();

        // The chapter view reads the title sets again, with the same outcome.
        ASSERT_TRUE(clickCommand("bt_chapte"));
        EXPECT_GT(main().jobs().count(), 0);
        for (const DiscJob &job : main().jobs().convertInfos())
            EXPECT_NE(job.ifopath, damagedIfo);
        ASSERT_TRUE(clickCommand("bt_chapte"));
    }
}

TEST_F(OutsideInput, ARelativeOutputFolderTypedInTheBoxIsUsedFromTheHomeFolder)
{
    const QByteArray savedHome = qgetenv("HOME");
    QTemporaryDir fakeHome;
    qputenv("HOME", QFile::encodeName(fakeHome.path()));

    QLineEdit *edit = main().outputField();
    edit->selectAll();
    QTest::keyClicks(edit, "Films");
    ASSERT_EQ(edit->text(), QStringLiteral("Films"));
    // What the runner checks, creates and hands the encoders.
    EXPECT_EQ(main().outputFolderText(), fakeHome.filePath("Films"));
    qputenv("HOME", savedHome);
}

TEST_F(OutsideInput, SettingsThatCannotBeSavedAreReportedOnceAtClose)
{
    // A file where the settings folder should be stops even root from writing.
    const QString folder = AppFolders::settingsFolder();
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prompts->warnings.clear();

    ASSERT_TRUE(clickSkin("mainclose"));

    ASSERT_EQ(prompts->warnings.size(), 1) << prompts->warnings.join('|').toStdString();
    EXPECT_TRUE(prompts->warnings.front().contains(QStringLiteral("settings cannot be saved")));
    QFile::remove(folder);
}

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

}  // namespace

// The program's folders on a disk that fills up while it runs: the list
// and the settings on the disk stay as they were saved last, and the user
// hears of it once, not with every change.
TEST_F(OutsideInput, OnAFullDiskTheSavedListAndSettingsStayAndTheFailureIsSaidOnce)
{
    test::SmallDisk disk("256k");
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here: " << disk.error().toStdString();
    windows.reset();
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        qputenv(variable, QFile::encodeName(disk.filePath(variable)));
    windows = std::make_unique<AppWindows>(app.filePath("tarnwick"), home.filePath("state"));
    auto fake = std::make_unique<FakePrompts>();
    prompts = fake.get();
    main().setPrompts(std::move(fake));
    main().show();
    main().outputField()->setText(out.path());
    const QString list = disk.filePath("XDG_DATA_HOME/tarnwick/queue.json");
    const QString settings =
        disk.filePath("XDG_CONFIG_HOME/tarnwick/" + settingsFileName(main().state().executableName()));

    importFiles({test::fixture("clip.mp4")});
    ASSERT_TRUE(test::waitUntil([&] { return contentOf(list).contains("clip") && QFile::exists(settings); }));
    const QByteArray savedList = contentOf(list);
    const QByteArray savedSettings = contentOf(settings);
    ASSERT_TRUE(disk.fill());

    importFiles({test::fixture("long.mp4")});
    ASSERT_TRUE(test::waitUntil([&] { return !prompts->warnings.isEmpty(); }));
    importFiles({test::fixture("clip.avi")});
    ASSERT_TRUE(clickSkin("mainclose"));

    EXPECT_EQ(prompts->warnings.size(), 1) << prompts->warnings.join('|').toStdString();
    EXPECT_TRUE(prompts->warnings.front().contains("cannot be saved"));
    EXPECT_EQ(contentOf(list), savedList);
    EXPECT_EQ(contentOf(settings), savedSettings);
    windows.reset();
}

// Files far larger than anything the program writes are set aside before
// they are read, and named.
TEST_F(OutsideInput, SettingsAndAListTooLargeToBeOursAreSetAsideAndNamed)
{
    windows.reset();
    ASSERT_TRUE(QDir(home.path()).mkpath("XDG_CONFIG_HOME/tarnwick")
                && QDir(home.path()).mkpath("XDG_DATA_HOME/tarnwick"));
    const QByteArray huge = "[output]\npath=/films\n" + QByteArray(1100 * 1024, ';');
    const QString settings = test::writeFile(
        home,
        ("XDG_CONFIG_HOME/tarnwick/" + settingsFileName(QFileInfo(QCoreApplication::applicationFilePath()).fileName()))
            .toUtf8()
            .constData(),
        huge);
    const QString list = test::writeFile(home, "XDG_DATA_HOME/tarnwick/queue.json", "{" + QByteArray(1100 * 1024, ' '));
    windows = std::make_unique<AppWindows>(app.filePath("tarnwick"), home.filePath("state"));
    auto fake = std::make_unique<FakePrompts>();
    prompts = fake.get();
    main().setPrompts(std::move(fake));
    main().show();

    ASSERT_EQ(prompts->warnings.size(), 2) << prompts->warnings.join('|').toStdString();
    EXPECT_TRUE(prompts->warnings[0].endsWith(settings + ".bad"));
    EXPECT_TRUE(prompts->warnings[1].endsWith(list + ".bad"));
    EXPECT_EQ(contentOf(settings + ".bad"), huge);
    EXPECT_EQ(main().jobs().count(), 0);
    EXPECT_NE(main().outputFolderText(), "/films");
}

// A disc run on a disk that is full: the disk-full stop is what the user
// sees, with Stop no longer live behind it, and no offer to send the log of
// a run that ended for lack of room.
TEST_F(OutsideInput, ADiscRunOnAFullDiskEndsWithTheDiskFullStopAndNoLogOffer)
{
    test::SmallDisk disk("1m");
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here: " << disk.error().toStdString();
    // Notes whether Stop could still be clicked while each message was up.
    struct StopWatchingPrompts : FakePrompts {
        QAbstractButton *stop = nullptr;
        QList<bool> stopLive;
        void warning(const QString &text) override
        {
            stopLive.append(stop->isEnabled());
            FakePrompts::warning(text);
        }
    };
    auto watching = std::make_unique<StopWatchingPrompts>();
    StopWatchingPrompts *seen = watching.get();
    seen->stop = button("Bt_Convertstop");
    main().setPrompts(std::move(watching));
    prompts = seen;

    main().addDisc(test::fixturesFolder() + "/dvd/disc");
    waitForDiscRead();
    ASSERT_GT(main().jobs().count(), 1);
    main().outputField()->setText(disk.path());
    ASSERT_TRUE(chooseProfile(1));
    // A run that fails offers the log; this setting offers it after every one.
    main().state().setShowLogWindow(true);
    ASSERT_TRUE(disk.fill());

    ASSERT_TRUE(clickCommand("bt_start"));
    ASSERT_TRUE(test::waitUntil([&] { return !main().state().converting(); }, 120000));

    ASSERT_EQ(seen->warnings.size(), 1) << seen->warnings.join('|').toStdString();
    EXPECT_TRUE(seen->warnings.front().startsWith("The disk of the output folder is full."));
    EXPECT_EQ(seen->stopLive, QList<bool>{false});
    EXPECT_FALSE(sawLogOffer);
    EXPECT_EQ(main().jobs().cell(0, JobList::Status), "Failed");
}

// A name that holds a right-to-left override would read "clipexe.mp4" in
// the list and in a message: both show the override instead.
TEST_F(OutsideInput, ANameWithABidirectionalOverrideIsShownInTheOrderItHas)
{
    const QString name = QString::fromUtf8("clip\u202E4pm.exe");
    const QString source = out.filePath(name + ".mp4");
    ASSERT_TRUE(QFile::copy(test::fixture("clip.mp4"), source));
    importFiles({source});
    ASSERT_EQ(main().jobs().count(), 1);
    EXPECT_EQ(main().jobView()->model()->index(0, JobList::Title).data().toString(), "clip[U+202E]4pm.exe");
    EXPECT_EQ(main().jobs().cell(0, JobList::Title), name) << "the name itself is kept";

    main().setPrompts(std::make_unique<MessageBoxPrompts>(&main()));
    QString shown;
    test::answerNextModal([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            shown = box->text();
            box->accept();
        }
    });
    main().prompts().warning("The picture could not be saved.\n" + source);
    EXPECT_TRUE(shown.endsWith("clip[U+202E]4pm.exe.mp4")) << shown.toStdString();
}
