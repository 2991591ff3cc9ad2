// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "FakePrompts.h"
#include "RecordingCompletion.h"
#include "TestSupport.h"
#include "WindowInput.h"
#include "app/AppWindows.h"
#include "mainwindow/MainWindow.h"
#include "online/SendLogWindow.h"
#include "platform/TimeText.h"
#include "skin/SkinForm.h"
#include "skin/SkinView.h"
#include "widgets/TipsWindow.h"
#include "widgets/WaitWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace tw::test {

// The real program, started from the test's own copy of its folder, with
// settings and markers of the test's own.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            qputenv(variable, QFile::encodeName(home.filePath(variable)));
        start();
    }
    // Shows the window; again after windows.reset(), a restart.
    void start()
    {
        windows = std::make_unique<AppWindows>(app.filePath("tarnwick"), home.filePath("state"));
        auto fake = std::make_unique<FakePrompts>();
        prompts = fake.get();
        main().setPrompts(std::move(fake));
        main().setCompletionActions(&recorder);
        main().show();
        // The skinned window shows itself again once its first show is
        // through; a person clicks only what is there.
        ASSERT_TRUE(QTest::qWaitFor([this] { return main().isVisible(); }, 5000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main()));
        main().outputField()->setText(out.path());
        // The send-log offer is modal; a test that meets it notes it and
        // goes on rather than waiting for a person.
        QObject::connect(&logOfferCloser, &QTimer::timeout, [this] {
            if (main().windows().sendLog->isVisible()) {
                sawLogOffer = true;
                main().windows().sendLog->reject();
            }
        });
        logOfferCloser.start(200);
    }
    void TearDown() override
    {
        logOfferCloser.stop();
        windows.reset();
        for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            qunsetenv(variable);
    }
    MainWindow &main() { return windows->main(); }
    // Closes the start-up tips, which come up last, once the skinned window
    // has shown itself again, and would take the focus and cover the list.
    bool startUpTipsClosed()
    {
        TipsWindow *tips = main().windows().tips;
        if (!QTest::qWaitFor([tips] { return tips->isVisible(); }, 5000))
            return false;
        tips->hide();
        return true;
    }
    // And gives the window the keyboard as a click on it would.
    bool readyForKeys() { return startUpTipsClosed() && test::activate(&main()); }
    // Adds files as the Add command does and waits until they have been read.
    void importFiles(const QStringList &paths)
    {
        main().importFiles(paths);
        ASSERT_TRUE(waitUntil([this] { return !main().isImportingFiles(); }, 60000));
    }
    // Waits until the disc or IFO files that a command began to read are in
    // the list: the window reads them without waiting.
    void waitForDiscRead()
    {
        ASSERT_TRUE(waitUntil([this] { return !main().isReadingDisc(); }, 60000));
    }
    // TW_SCREENSHOTS=<folder> keeps a picture of the window for a person to look at.
    void keepPicture(const QString &name, QWidget *window = nullptr)
    {
        const QString folder = qEnvironmentVariable("TW_SCREENSHOTS");
        if (!folder.isEmpty())
            (window ? window : &main())->grab().save(folder + '/' + name + ".png");
    }

    // Plays the selected row with the window's own button, answering the
    // hint that comes before a first preview as a user would.
    void playWithTheButton()
    {
        QTimer::singleShot(0, [this] { answerPlayHint(); });
        ASSERT_TRUE(clickCommand("bt_play"));
    }
    void answerPlayHint()
    {
        WaitWindow *hint = main().windows().wait;
        if (!waitUntil([hint] { return hint->isVisible(); }, 5000))
            return;
        sawPlayHint = true;
        EXPECT_TRUE(clickSkinObject(&hint->skin(), QStringLiteral("close")));
    }
    // The commands as the user gives them: the window's button of that name,
    // the skin's object, the profile picked in the picker.
    ::testing::AssertionResult clickCommand(const char *name)
    {
        QAbstractButton *control = button(name);
        return control ? clickOn(control) : ::testing::AssertionFailure() << "the window has no " << name;
    }
    ::testing::AssertionResult clickSkin(const char *name)
    {
        return clickSkinObject(main().findChild<SkinView *>(), QLatin1String(name));
    }
    ::testing::AssertionResult chooseProfile(int profile) { return test::chooseProfile(&main(), profile); }
    // The menu that a skin object opens, and an item of it chosen with the mouse.
    QMenu *openSkinMenu(const char *object)
    {
        const auto open = [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); };
        return clickSkin(object) && QTest::qWaitFor([&] { return open() != nullptr; }, 3000) ? open() : nullptr;
    }
    static QAction *menuItem(QMenu *menu, const char *name)
    {
        for (QAction *action : menu->actions()) {
            if (action->objectName() == QLatin1String(name))
                return action;
        }
        return nullptr;
    }
    static ::testing::AssertionResult choose(QMenu *menu, const char *name)
    {
        QAction *action = menuItem(menu, name);
        if (!action || !action->isVisible() || !action->isEnabled())
            return ::testing::AssertionFailure() << name << " is not in the menu, or off";
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return ::testing::AssertionSuccess();
    }
    void clickRow(int row)
    {
        auto *lv = main().findChild<QTreeView *>(QStringLiteral("lv"));
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, lv->visualRect(lv->model()->index(row, 0)).center());
    }
    // A click on a row's check box, as a user ticks or unticks it.
    ::testing::AssertionResult clickCheckBox(int row)
    {
        QTreeView *lv = main().jobView();
        QStyleOptionViewItem option;
        option.initFrom(lv->viewport());
        option.rect = lv->visualRect(lv->model()->index(row, 0));
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = lv->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, lv);
        return clickOn(lv->viewport(), box.center());
    }
    // Converts only `row` with `profile`, with the user's clicks and the
    // log offer off, and waits for the batch's end.
    ::testing::AssertionResult convertOnlyRow(int row, int profile)
    {
        if (auto given = clickCommand("bt_none"); !given)
            return given;
        if (auto given = clickCheckBox(row); !given)
            return given;
        if (auto given = chooseProfile(profile); !given)
            return given;
        main().state().setShowLogWindow(false);
        if (auto given = clickCommand("bt_start"); !given)
            return given;
        if (!main().state().converting())
            return ::testing::AssertionFailure() << "no run: " << prompts->warnings.join('|').toStdString();
        if (!test::waitUntil([&] { return !main().state().converting(); }, 120000))
            return ::testing::AssertionFailure() << "the batch did not end";
        return ::testing::AssertionSuccess();
    }
    QAbstractButton *button(const char *name) { return main().findChild<QAbstractButton *>(QLatin1String(name)); }
    QString skinText(const char *name)
    {
        const SkinObject *object = main().findChild<SkinView *>()->object(QLatin1String(name));
        return object ? object->text() : QString();
    }
    int barPosition()
    {
        const SkinObject *bar = main().findChild<SkinView *>()->object(QStringLiteral("play_bar"));
        return bar ? bar->position() : -1;
    }
    int shownSeconds() { return secondsOf(skinText("play_time")); }
    bool waitForShown(int seconds)
    {
        return waitUntil([&] { return shownSeconds() >= seconds; }, 20000);
    }
    static double durationOf(const QString &path)
    {
        QProcess probe;
        probe.start("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path});
        probe.waitForFinished(20000);
        return QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toDouble();
    }

    QTemporaryDir home, out, app;
    const QString appCopy = copyAppFolder(app);
    bool sawPlayHint = false;
    bool sawLogOffer = false;
    QTimer logOfferCloser;
    RecordingCompletion recorder;
    FakePrompts *prompts = nullptr;
    std::unique_ptr<AppWindows> windows;
};

}  // namespace tw::test
