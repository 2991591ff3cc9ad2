// The program started from a folder that lacks one of its data files.
#include "FakePrompts.h"
#include "TestSupport.h"
#include "app/AppWindows.h"
#include "mainwindow/MainWindow.h"
#include "presentation/TipsWindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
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
    // The program folder without `missing`, started and shown.
    void startWithout(const QString &missing)
    {
        const QDir app(test::appFolder());
        for (const QString &name : app.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (name != missing)
                QFile::link(app.filePath(name), folder.filePath(name));
        }
        windows = std::make_unique<AppWindows>(folder.filePath("tarnwick"), home.filePath("state"));
        auto fake = std::make_unique<FakePrompts>();
        prompts = fake.get();
        main().setPrompts(std::move(fake));
        main().show();
        QTest::qWait(200);
        main().windows().tips->hide();
    }
    MainWindow &main() { return windows->main(); }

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
    main().pickProfile(1);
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

        EXPECT_GE(main().ed_output()->width(), main().width() / 2);
        for (const char *name : {"bt_play", "bt_playstop", "bt_begin", "bt_end", "bt_images", "lb_begin_time"}) {
            auto *control = main().findChild<QWidget *>(QLatin1String(name));
            ASSERT_NE(control, nullptr) << name;
            EXPECT_TRUE(control->isVisible()) << name;
        }
    }
}
