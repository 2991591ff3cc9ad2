#include "presentation/TrayIcon.h"

#include <gtest/gtest.h>

#include <QWidget>

using namespace tw;

// The offscreen platform of the tests has no notification area: Run
// Background must not hide the window where nothing could bring it back.
TEST(TrayIcon, WithoutANotificationAreaTheWindowIsMinimisedNotHidden)
{
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    QWidget window;
    window.show();
    TrayIcon tray(&window, QIcon());
    tray.hideToTray();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMinimized());
    EXPECT_FALSE(tray.iconShown());

    // No icon, so no click on it does anything.
    tray.WMTrayIcon(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window.isMinimized());
}
