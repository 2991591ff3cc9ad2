// SPDX-License-Identifier: GPL-2.0-or-later
// The window on a desktop with a window manager and a notification area
// (on-a-desktop.sh): how its windows stack, and Run Background when the tray
// is there and when it has gone.
#include "MainWindowFixture.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QSystemTrayIcon>

#include <csignal>

using namespace tw;

namespace {

// The desktop's windows from the bottom to the top, as the window manager
// stacks them.
QList<WId> stacking()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    xprop.waitForFinished(5000);
    const QString text = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<WId> windows;
    for (const QString &id : text.mid(text.indexOf(u'#') + 1).split(u',', Qt::SkipEmptyParts))
        windows.append(id.trimmed().toULongLong(nullptr, 16));
    return windows;
}

// True once the window manager stacks `upper` above `lower`.
bool above(QWidget *upper, QWidget *lower)
{
    return test::waitUntil(
        [&] {
            const QList<WId> order = stacking();
            const qsizetype u = order.indexOf(upper->winId());
            const qsizetype l = order.indexOf(lower->winId());
            return u >= 0 && l >= 0 && u > l;
        },
        5000);
}

class OnADesktop : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("TW_TRAY_PID"))
            GTEST_SKIP() << "runs on the desktop of on-a-desktop.sh";
        MainWindowFixture::SetUp();
    }
    SkinView *view() { return main().findChild<SkinView *>(); }
    void runBackground()
    {
        SkinObject *opener = view()->object(QStringLiteral("file"));
        ASSERT_NE(opener, nullptr);
        QTest::mouseClick(view(), Qt::LeftButton, {}, opener->rect().center());
        QMenu *file = nullptr;
        ASSERT_TRUE(test::waitUntil([&] { return (file = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }));
        QAction *item = main().findChild<QAction *>(QStringLiteral("RunBackground1"));
        QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(item).center());
    }
    static void takeTrayAway()
    {
        ::kill(static_cast<pid_t>(qEnvironmentVariableIntValue("TW_TRAY_PID")), SIGTERM);
        ASSERT_TRUE(test::waitUntil([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));
    }
};

}  // namespace

// The tips stay above the main window, and the program's own dialogs come up
// above the tips, where the user can answer them.
TEST_F(OnADesktop, TheTipsStayAboveTheWindowAndUnderItsDialogs)
{
    TipsWindow *tips = main().windows().tips;
    ASSERT_TRUE(test::waitUntil([tips] { return tips->isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tips));
    EXPECT_TRUE(above(tips, &main()));
    ASSERT_TRUE(test::activate(&main()));
    EXPECT_TRUE(above(tips, &main())) << "a click on the window leaves the tips above it";

    bool dialogAbove = false;
    bool dialogSeen = false;
    test::answerNextModal([&](QWidget *modal) {
        dialogSeen = true;
        dialogAbove = above(modal, tips);
        keepPicture("dialog-over-tips", modal);
        qobject_cast<QDialog *>(modal)->reject();
    });
    QTest::keyClick(&main(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(test::waitUntil([&] { return dialogSeen; }, 30000));
    EXPECT_TRUE(dialogAbove) << "the file dialog came up under the tips";
}

TEST_F(OnADesktop, RunBackgroundMinimisesWhereTheTrayHasGone)
{
    ASSERT_TRUE(test::waitUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main()));
    main().windows().tips->hide();

    // With the tray there the window goes to it; when the tray goes away
    // meanwhile, the window comes back minimised.
    runBackground();
    ASSERT_TRUE(test::waitUntil([&] { return !main().isVisible(); }, 3000));
    takeTrayAway();
    EXPECT_TRUE(test::waitUntil([&] { return main().isVisible() && main().isMinimized(); }, 5000));

    // Without a tray the command minimises at once.
    main().showNormal();
    ASSERT_TRUE(test::activate(&main()));
    runBackground();
    EXPECT_TRUE(test::waitUntil([&] { return main().isMinimized(); }, 3000));
    EXPECT_TRUE(main().isVisible());
}
