// SPDX-License-Identifier: GPL-2.0-or-later
#include "MainWindowFixture.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>

using namespace tw;

// The skinned window's menus, opened from the skin's own objects and chosen
// from with the mouse.
using WindowMenus = test::MainWindowFixture;

// Add DVD, Add IFO and Titles/Chapters are in the File menu, whichever group
// the edition puts first, with the key of Add DVD named beside it.
TEST_F(WindowMenus, TheFileMenuOffersTheDiscCommandsWithTheirKeys)
{
    ASSERT_TRUE(readyForKeys());
    QMenu *file = openSkinMenu("file");
    ASSERT_NE(file, nullptr);
    keepPicture("file-menu", file);
    for (const char *name : {"AddVideoFiles1", "AddVideoFolder1", "AddFiles2", "AddIFOFiles1", "TitlesChapters1"}) {
        QAction *action = menuItem(file, name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isVisible()) << name;
        EXPECT_FALSE(action->text().isEmpty()) << name;
    }
    EXPECT_EQ(menuItem(file, "AddFiles2")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_EQ(menuItem(file, "TitlesChapters1")->text(), QStringLiteral("Titles/Chapters"));
    // With the list empty Titles/Chapters is off and must look it: its words
    // are drawn fainter than those of an item that is on.
    ASSERT_FALSE(menuItem(file, "TitlesChapters1")->isEnabled());
    ASSERT_TRUE(menuItem(file, "AddIFOFiles1")->isEnabled());
    const QImage drawn = file->grab().toImage();
    const auto darkest = [&](QAction *action) {
        int least = 255;
        const QRect area = file->actionGeometry(action).adjusted(4, 2, -4, -2);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                least = std::min(least, qGray(drawn.pixel(x, y)));
        return least;
    };
    EXPECT_GT(darkest(menuItem(file, "TitlesChapters1")), darkest(menuItem(file, "AddIFOFiles1")) + 40);
    file->close();

    // Titles/Chapters switches the disc's views as the skin's button does.
    main().addDisc(test::fixturesFolder() + "/dvd/disc");
    waitForDiscRead();
    ASSERT_GT(main().jobs().count(), 0);
    const int titles = main().jobs().count();
    file = openSkinMenu("file");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(menuItem(file, "TitlesChapters1")->isEnabled());
    ASSERT_TRUE(choose(file, "TitlesChapters1"));
    EXPECT_TRUE(test::waitUntil([&] { return main().jobs().count() != titles; }, 3000));
}

// Without a browser the address is not lost: the user is told and given it,
// whether the desktop has no opener or its opener finds no browser.
TEST_F(WindowMenus, AWebLinkWithoutABrowserShowsItsAddress)
{
    const struct {
        const char *desktop;
        const char *opener;  // the xdg-open script, or none
        bool told;
    } cases[] = {
        {"no opener", nullptr, true},
        {"an opener that finds no browser", "#!/bin/sh\nexit 3\n", true},
        {"an opener that opens it", "#!/bin/sh\nexit 0\n", false},
    };
    const QByteArray path = qgetenv("PATH");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.desktop);
        QTemporaryDir bin;
        if (c.opener) {
            const QString script = test::writeFile(bin, "xdg-open", c.opener);
            ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner));
        }
        prompts->informations.clear();
        qputenv("PATH", QFile::encodeName(bin.path()));
        qunsetenv("BROWSER");
        QMenu *help = openSkinMenu("help");
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(choose(help, "Help1"));
        qputenv("PATH", path);
        EXPECT_EQ(test::waitUntil([&] { return !prompts->informations.isEmpty(); }, 3000), c.told);
        if (c.told) {
            EXPECT_TRUE(prompts->informations.last().contains(QLatin1String("\nhttp")))
                << prompts->informations.last().toStdString();
        }
    }
}
