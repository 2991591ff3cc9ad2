// SPDX-License-Identifier: GPL-2.0-or-later
#include "FakeNotificationService.h"
#include "MainWindowFixture.h"

#include <QFile>

using namespace tw;

using DesktopCitizen = test::MainWindowFixture;

namespace {

QString queueFile(const QTemporaryDir &home)
{
    return home.filePath(QStringLiteral("XDG_DATA_HOME/tarnwick/queue.json"));
}

}  // namespace

// What a crash leaves is the file as it was last written: it is taken while
// one job has finished and the next is converting, and the program is started
// again on it.
TEST_F(DesktopCitizen, AListInterruptedMidBatchComesBackWithItsStatuses)
{
    importFiles({test::fixture("clip.mp4"), test::fixture("long.mp4"), test::fixture("clip.avi")});
    ASSERT_EQ(main().jobs().count(), 3);
    // H.264 of high quality at 1280x720: the 30-s clip takes long enough for
    // the list to be written while it converts.
    ASSERT_TRUE(chooseProfile(139));
    ASSERT_TRUE(clickCheckBox(2));
    main().state().setHighestSlot(0);  // one job at a time
    ASSERT_TRUE(clickCommand("bt_start"));
    ASSERT_TRUE(main().state().converting()) << prompts->warnings.join('|').toStdString();
    // The file is taken the moment it shows the first job finished and the
    // second one converting.
    QByteArray crashed;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            QFile file(queueFile(home));
            if (!file.open(QIODevice::ReadOnly))
                return false;
            crashed = file.readAll();
            return crashed.contains("\"status\":\"Finish\"") && crashed.contains("%\"");
        },
        120000));

    windows.reset();
    test::writeFile(home, "XDG_DATA_HOME/tarnwick/queue.json", crashed);
    windows = std::make_unique<AppWindows>(app.filePath("tarnwick"), home.filePath("state"));
    main().setPrompts(std::make_unique<FakePrompts>());
    main().show();

    ASSERT_EQ(main().jobs().count(), 3);
    EXPECT_EQ(main().jobs().cell(0, JobList::Status), "Finish");
    EXPECT_EQ(main().jobs().cell(1, JobList::Status), "Status") << "converting rows wait again";
    EXPECT_TRUE(main().jobs().isChecked(1));
    EXPECT_FALSE(main().jobs().isChecked(2));
    EXPECT_EQ(main().jobs().origInfos()[1].filename, test::fixture("long.mp4"));
    EXPECT_FALSE(main().state().converting());
}

// Runs under dbus-run-session: the session bus and its notification service
// are the test's own.
TEST_F(DesktopCitizen, ABatchThatEndsWhileTheWindowIsHiddenIsAnnouncedOnce)
{
    test::FakeNotificationService service;
    ASSERT_TRUE(service.registered());
    importFiles({test::fixture("clip.mp4")});
    ASSERT_TRUE(chooseProfile(1));
    ASSERT_TRUE(clickCommand("bt_start"));
    ASSERT_TRUE(main().state().converting());
    QMenu *file = openSkinMenu("file");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(choose(file, "RunBackground1"));
    ASSERT_TRUE(test::waitUntil([&] { return !main().state().converting(); }, 120000));
    ASSERT_TRUE(test::waitUntil([&] { return service.shown().size() == 1; }, 5000));
    EXPECT_FALSE(QTest::qWaitFor([&] { return service.shown().size() > 1; }, 500));
    ASSERT_EQ(service.shown().size(), 1);
    EXPECT_EQ(service.shown()[0].body, QStringLiteral("1 finished, 0 failed"));
    EXPECT_TRUE(service.shown()[0].actions.contains(QStringLiteral("open-folder")));
}
