// SPDX-License-Identifier: GPL-2.0-or-later
#include "MainWindowFixture.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>

using namespace tw;

namespace {

// The skinned window's menus, opened from the skin's own objects and chosen
// from with the mouse.
class WindowMenus : public test::MainWindowFixture {
protected:
    SkinView *view() { return main().findChild<SkinView *>(); }
    QMenu *openMenu(const char *object)
    {
        SkinObject *opener = view()->object(QLatin1String(object));
        if (!opener)
            return nullptr;
        QTest::mouseClick(view(), Qt::LeftButton, {}, opener->rect().center());
        QMenu *menu = nullptr;
        test::waitUntil([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }, 3000);
        return menu;
    }
    QAction *item(QMenu *menu, const char *name)
    {
        for (QAction *action : menu->actions()) {
            if (action->objectName() == QLatin1String(name))
                return action;
        }
        return nullptr;
    }
    void choose(QMenu *menu, QAction *action)
    {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
};

}  // namespace

// Add DVD, Add IFO and Titles/Chapters are in the File menu, whichever group
// the edition puts first, with the key of Add DVD named beside it.
TEST_F(WindowMenus, TheFileMenuOffersTheDiscCommandsWithTheirKeys)
{
    ASSERT_TRUE(readyForKeys());
    QMenu *file = openMenu("file");
    ASSERT_NE(file, nullptr);
    keepPicture("file-menu", file);
    for (const char *name : {"AddVideoFiles1", "AddVideoFolder1", "AddFiles2", "AddIFOFiles1", "TitlesChapters1"}) {
        QAction *action = item(file, name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isVisible()) << name;
        EXPECT_FALSE(action->text().isEmpty()) << name;
    }
    EXPECT_EQ(item(file, "AddFiles2")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_EQ(item(file, "TitlesChapters1")->text(), QStringLiteral("Titles/Chapters"));
    // With the list empty Titles/Chapters is off and must look it: its words
    // are drawn fainter than those of an item that is on.
    ASSERT_FALSE(item(file, "TitlesChapters1")->isEnabled());
    ASSERT_TRUE(item(file, "AddIFOFiles1")->isEnabled());
    const QImage drawn = file->grab().toImage();
    const auto darkest = [&](QAction *action) {
        int least = 255;
        const QRect area = file->actionGeometry(action).adjusted(4, 2, -4, -2);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                least = std::min(least, qGray(drawn.pixel(x, y)));
        return least;
    };
    EXPECT_GT(darkest(item(file, "TitlesChapters1")), darkest(item(file, "AddIFOFiles1")) + 40);
    file->close();

    // Titles/Chapters switches the disc's views as the skin's button does.
    main().AddDisc(test::fixturesFolder() + "/dvd/disc");
    waitForDiscRead();
    ASSERT_GT(main().jobs().count(), 0);
    const int titles = main().jobs().count();
    file = openMenu("file");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(item(file, "TitlesChapters1")->isEnabled());
    choose(file, item(file, "TitlesChapters1"));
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
        QMenu *help = openMenu("help");
        ASSERT_NE(help, nullptr);
        choose(help, item(help, "Help1"));
        qputenv("PATH", path);
        EXPECT_EQ(test::waitUntil([&] { return !prompts->informations.isEmpty(); }, 3000), c.told);
        if (c.told) {
            EXPECT_TRUE(prompts->informations.last().contains(QLatin1String("\nhttp")))
                << prompts->informations.last().toStdString();
        }
    }
}
