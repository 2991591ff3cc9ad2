// SPDX-License-Identifier: GPL-2.0-or-later
#include "widgets/TrayIcon.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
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
    tray.iconActivated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window.isMinimized());
}

// An icon made from a file name is not null even when the file is missing:
// the fallback must look at what it draws.
TEST(TrayIcon, APictureThatCannotBeLoadedGivesWayToOneThatDraws)
{
    QWidget window;
    TrayIcon tray(&window, QIcon(QStringLiteral("/nonexistent/images/tray.bmp")));
    EXPECT_FALSE(TrayIcon::drawsSomething(QIcon(QStringLiteral("/nonexistent/images/tray.bmp"))));
    EXPECT_TRUE(TrayIcon::drawsSomething(tray.picture()));

    QPixmap red(16, 16);
    red.fill(Qt::red);
    window.setWindowIcon(QIcon(red));
    TrayIcon withWindowIcon(&window, QIcon(QStringLiteral("/nonexistent/images/tray.bmp")));
    EXPECT_EQ(withWindowIcon.picture().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
}

// The main window shows the program folder's picture in the notification area.
TEST(TrayIcon, TheProgramFolderShipsTheTrayPicture)
{
    const QString path = tw::test::appFolder() + QStringLiteral("/images/tray.bmp");
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull()) << path.toStdString();
    EXPECT_EQ(picture.size(), QSize(32, 32));
    EXPECT_TRUE(TrayIcon::drawsSomething(QIcon(path)));
}
