// SPDX-License-Identifier: GPL-2.0-or-later
// The program started from a folder that lacks one of its data files.
#include "FakePrompts.h"
#include "TestSupport.h"
#include "WindowInput.h"
#include "app/AppWindows.h"
#include "jobs/ProgramFiles.h"
#include "mainwindow/MainWindow.h"
#include "skin/SkinForm.h"
#include "skin/SkinView.h"
#include "widgets/TipsWindow.h"
#include "widgets/WaitWindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tw;

namespace {

class BrokenInstall : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            qputenv(variable, QFile::encodeName(home.filePath(variable)));
    }
    void TearDown() override
    {
        windows.reset();
        for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            qunsetenv(variable);
    }
    // The program folder without `missing`, or with `replacement` in its
    // place, started and shown.
    void startWithout(const QString &missing, const QByteArray &replacement = {})
    {
        const QDir app(test::appFolder());
        for (const QString &name : app.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (name != missing)
                QFile::link(app.filePath(name), folder.filePath(name));
        }
        if (!replacement.isEmpty()) {
            const QString path = test::writeFile(folder, missing.toUtf8().constData(), replacement);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        windows = std::make_unique<AppWindows>(folder.filePath("tarnwick"), home.filePath("state"));
        auto fake = std::make_unique<FakePrompts>();
        prompts = fake.get();
        main().setPrompts(std::move(fake));
        main().show();
        // The start-up tips come up last, and would cover the window.
        TipsWindow *tips = main().windows().tips;
        ASSERT_TRUE(QTest::qWaitFor([tips] { return tips->isVisible(); }, 5000));
        tips->hide();
    }
    MainWindow &main() { return windows->main(); }
    // Clicks the window's button and answers its file dialog with a path.
    void chooseWith(const char *buttonName, const QString &path)
    {
        test::answerNextModal([path](QWidget *modal) {
            auto *name = modal->findChild<QLineEdit *>("fileNameEdit");
            if (!name)
                return;
            name->setFocus();
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
        ASSERT_TRUE(test::clickOn(main().findChild<QAbstractButton *>(QLatin1String(buttonName))));
    }
    static QString disc() { return test::fixturesFolder() + "/dvd/disc"; }

    QTemporaryDir home, folder;
    FakePrompts *prompts = nullptr;
    std::unique_ptr<AppWindows> windows;
};

}  // namespace

TEST_F(BrokenInstall, AMissingProfileFileIsNamedWithWhereItWasLookedFor)
{
    startWithout("profiles.pop");
    const QString path = QDir::toNativeSeparators(folder.filePath("profiles.pop"));
    ASSERT_FALSE(prompts->warnings.isEmpty()) << "nothing said at start";
    EXPECT_TRUE(prompts->warnings.first().contains(path)) << prompts->warnings.first().toStdString();

    // And again when a profile is applied.
    prompts->warnings.clear();
    ASSERT_TRUE(test::chooseProfile(&main(), 1));
    ASSERT_EQ(prompts->warnings.size(), 1);
    EXPECT_TRUE(prompts->warnings.first().contains(path));
}

TEST_F(BrokenInstall, AMissingSkinLayoutFileGivesTheBuiltInLayout)
{
    startWithout("Skin.ini");
    auto *menu = main().findChild<QMenuBar *>("mainmenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    // The controls stand in rows, not on one another at the top left.
    QList<QRect> places;
    for (const char *name : {"bt_open", "btn_openfolder", "bt_start", "Bt_Convertstop", "bt_set"}) {
        auto *control = main().findChild<QAbstractButton *>(QLatin1String(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->isVisible()) << name;
        for (const QRect &other : places)
            EXPECT_FALSE(control->geometry().intersects(other)) << name;
        places << control->geometry();
    }
    auto *hint = main().findChild<QLabel *>("lb_hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->text().contains("Skin.ini")) << hint->text().toStdString();
    EXPECT_TRUE(prompts->informations.isEmpty()) << prompts->informations.join('|').toStdString();
}

// Without the skin the window must still be one a user can work: menus that
// open to a click, the preview's buttons and marks beside it, and the
// Save-to box across the window.
TEST_F(BrokenInstall, TheBuiltInLayoutIsAUsableWindow)
{
    for (const char *missing : {"Skin.ini", "skn.skn"}) {
        SCOPED_TRACE(missing);
        windows.reset();
        for (const QString &name : QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QFile::remove(folder.filePath(name));
        startWithout(QString::fromLatin1(missing));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main()));
        auto *bar = main().findChild<QMenuBar *>("mainmenu");
        ASSERT_TRUE(bar->isVisible());
        for (QWidget *child : main().findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child != bar && child->isVisible()) {
                EXPECT_FALSE(child->geometry().intersects(bar->geometry())) << child->objectName().toStdString();
            }
        }
        QAction *file = bar->actions().first();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
        EXPECT_TRUE(test::waitUntil([file] { return file->menu()->isVisible(); }, 3000)) << "File does not open";
        file->menu()->close();

        EXPECT_GE(main().outputField()->width(), main().width() / 2);
        for (const char *name : {"bt_play", "bt_playstop", "bt_begin", "bt_end", "bt_images", "lb_begin_time"}) {
            auto *control = main().findChild<QWidget *>(QLatin1String(name));
            ASSERT_NE(control, nullptr) << name;
            EXPECT_TRUE(control->isVisible()) << name;
        }
    }
}

// The missing file is named, once, as the installation's fault: not as a disc
// whose title sets cannot be read, and not as a conversion that fails.
TEST_F(BrokenInstall, AMissingIfoReaderIsNamedOnceAndNoDiscIsBlamed)
{
    startWithout("ifo-reader");
    prompts->warnings.clear();
    chooseWith("bt_dvdopen", disc());
    EXPECT_TRUE(test::waitUntil([this] { return !main().isReadingDisc(); }, 30000));
    EXPECT_EQ(prompts->warnings, QStringList{missingFileMessage(nullptr, folder.filePath("ifo-reader"))});
    EXPECT_TRUE(prompts->informations.isEmpty()) << prompts->informations.join('|').toStdString();
    EXPECT_EQ(main().jobs().count(), 0);
}

TEST_F(BrokenInstall, WithoutTheProfilesFileNoConversionStarts)
{
    startWithout("profiles.pop");
    const QString message = missingFileMessage(nullptr, folder.filePath("profiles.pop"));
    EXPECT_EQ(prompts->warnings, QStringList{message}) << "said once at start";

    prompts->warnings.clear();
    main().importFiles({test::fixture("clip.mp4")});
    ASSERT_TRUE(test::waitUntil([this] { return !main().isImportingFiles(); }, 60000));
    ASSERT_EQ(main().jobs().count(), 1);
    ASSERT_TRUE(test::clickOn(main().findChild<QAbstractButton *>("bt_start")));
    EXPECT_FALSE(main().state().converting());
    EXPECT_EQ(prompts->warnings.value(prompts->warnings.size() - 1), message)
        << prompts->warnings.join('|').toStdString();
    EXPECT_NE(main().jobs().cell(0, JobList::Status), "Failed");
}

// A drive that takes its time, here an IFO reader that sleeps before it
// answers, leaves the window answering: it takes input while the reader
// sleeps, the wait window cancels the read, and a disc command given
// meanwhile waits for the read's end.
TEST_F(BrokenInstall, ASlowIfoReaderLeavesTheWindowAnswering)
{
    const QString asleep = folder.filePath("asleep"), answered = folder.filePath("answered");
    startWithout("ifo-reader",
                 QStringLiteral("#!/bin/sh\ntouch '%1'\nsleep 5\ntouch '%2'\nexec '%3' \"$@\"\n")
                     .arg(asleep, answered, test::appFolder() + "/ifo-reader")
                     .toUtf8());
    bool tickedWhileAsleep = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        tickedWhileAsleep = tickedWhileAsleep || (QFile::exists(asleep) && !QFile::exists(answered));
    });
    probe.start(50);

    chooseWith("bt_dvdopen", disc());
    ASSERT_TRUE(test::waitUntil([&] { return QFile::exists(asleep); }, 10000));
    WaitWindow *wait = main().windows().wait;
    EXPECT_TRUE(wait->isVisible());
    EXPECT_TRUE(main().isReadingDisc());
    // Given while the disc is read: it waits.
    const QString secondSet = disc() + "/VIDEO_TS/VTS_02_0.IFO";
    main().addPaths({secondSet});
    EXPECT_TRUE(main().isReadingDisc());

    ASSERT_TRUE(test::clickSkinObject(&wait->skin(), QStringLiteral("cancel")));
    EXPECT_FALSE(QFile::exists(answered)) << "cancelled while the reader slept";

    // The waiting command ran once the cancelled read had ended.
    ASSERT_TRUE(test::waitUntil([&] { return main().jobs().count() > 0 && !main().isReadingDisc(); }, 30000));
    EXPECT_EQ(main().jobs().convertInfos()[0].ifopath, secondSet);
    EXPECT_TRUE(tickedWhileAsleep) << "no event was handled while the reader slept";
    EXPECT_FALSE(wait->isVisible());
    EXPECT_TRUE(prompts->warnings.isEmpty()) << prompts->warnings.join('|').toStdString();
    EXPECT_TRUE(prompts->informations.isEmpty()) << prompts->informations.join('|').toStdString();
}
