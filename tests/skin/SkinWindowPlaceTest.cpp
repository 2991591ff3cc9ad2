// SPDX-License-Identifier: GPL-2.0-or-later
#include "skin/SkinWindowPlace.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace tw;

TEST(SkinWindowPlace, AKeptPlaceIsFittedToTheScreenItComesBackOn)
{
    struct Case {
        const char *what;
        QRect kept;
        bool resizable;
        QRect screen;
        QRect placed;
    };
    // least is the skin's size, the smallest a window may be; it wins even over a smaller screen.
    const QSize least(880, 600);
    const QRect screen(0, 0, 1280, 1024);
    // A place that runs off the screen is shifted back by the overflow. 1200 plus 1000 is 2200,
    // past 1280, so left becomes 280; 900 plus 700 is 1600, past 1024, so top becomes 324. On the
    // screen that starts at 1280 and is 1920 wide, 3000 plus 900 passes 3200, so left becomes
    // 2300.
    const Case cases[] = {
        {"as it was", {100, 80, 1000, 700}, true, screen, {100, 80, 1000, 700}},
        {"no smaller than the skin", {100, 80, 500, 400}, true, screen, {100, 80, 880, 600}},
        {"no larger than the screen", {-50, -50, 2000, 1500}, true, screen, {0, 0, 1280, 1024}},
        {"pulled back onto the screen", {1200, 900, 1000, 700}, true, screen, {280, 324, 1000, 700}},
        {"a fixed window keeps the skin's size", {100, 80, 1000, 700}, false, screen, {100, 80, 880, 600}},
        {"a screen right of the first", {3000, 50, 900, 650}, true, {1280, 0, 1920, 1080}, {2300, 50, 900, 650}},
        {"a screen smaller than the skin", {40, 40, 900, 700}, true, {0, 0, 800, 560}, {0, 0, 880, 600}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fitWindowPlace(c.kept, least, c.resizable, c.screen), c.placed);
    }
}

TEST(SkinWindowPlace, ThePlaceIsKeptInTheSettings)
{
    QTemporaryDir dir;
    IniFile settings(dir.filePath(QStringLiteral("settings.ini")));
    EXPECT_FALSE(readWindowPlace(settings).has_value());
    const WindowPlace place{QRect(-20, 35, 1100, 720), true};
    ASSERT_TRUE(writeWindowPlace(settings, place));
    // A fresh IniFile on the same path reads the saved place back, negative left included.
    EXPECT_EQ(readWindowPlace(IniFile(settings.path())), place);

    // A width of zero makes the saved place count as absent.
    settings.writeInt(QStringLiteral("Window"), QStringLiteral("Width"), 0);
    EXPECT_FALSE(readWindowPlace(settings).has_value()) << "a place without a size is none";
}
