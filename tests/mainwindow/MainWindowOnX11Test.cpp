// SPDX-License-Identifier: GPL-2.0-or-later
// The main window on a real X display (the test command's Xvfb): native
// windows, and mpv drawing the preview into the window's panel.
#include "MainWindowFixture.h"
#include "widgets/TipsWindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSet>
#include <QWindow>
#include <unistd.h>

using namespace tw;

namespace {

class MainWindowOnX11 : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display (the test command runs one)";
        MainWindowFixture::SetUp();
        // The start-up tips would cover the list in the pictures.
        ASSERT_TRUE(startUpTipsClosed());
    }

    // What the screen shows where the preview panel is; kept like the other
    // pictures when TW_SCREENSHOTS names a folder.
    QImage panelOnScreen(const QString &name)
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        const QImage window = screen->grabWindow(0, main().x(), main().y(), main().width(), main().height()).toImage();
        const QString folder = qEnvironmentVariable("TW_SCREENSHOTS");
        if (!folder.isEmpty())
            window.save(folder + '/' + name + ".png");
        QWidget *panel = main().findChild<QWidget *>(QStringLiteral("pl_play"));
        return window.copy(QRect(panel->mapTo(&main(), QPoint(0, 0)), panel->size()));
    }

    static int coloursIn(const QImage &image)
    {
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                colours.insert(image.pixel(x, y) & 0xF0F0F0);
        return colours.size();
    }

    void previewFirstRowAndLook(const QString &name)
    {
        clickRow(0);
        playWithTheButton();
        ASSERT_TRUE(main().state().previewing());
        ASSERT_TRUE(waitForShown(2)) << skinText("play_time").toStdString();
        // The test pictures are colour bars and noise; an empty or black
        // panel has one or two colours.
        int colours = 0;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (colours = coloursIn(panelOnScreen(name))) > 8; }, 5000))
            << name.toStdString() << ": " << colours << " colours";
        ASSERT_TRUE(clickCommand("bt_playstop"));
        EXPECT_FALSE(main().state().previewing());
    }
};

}  // namespace

TEST_F(MainWindowOnX11, ControlsMadeDuringTheFirstShowKeepTheirSkinPlaceAndShow)
{
    // The profile badge is made while the window already shows.
    QWidget *badge = main().findChild<QWidget *>(QStringLiteral("Panel1"));
    EXPECT_EQ(main().childAt(badge->geometry().center()), badge->findChild<QWidget *>(QStringLiteral("im_mainico")));
    importFiles({test::fixture("clip.mp4")});
    ASSERT_EQ(main().jobs().count(), 1);
    EXPECT_EQ(main().findChild<QTreeView *>(QStringLiteral("lv"))->geometry(), QRect(16, 124, 540, 296));
}

TEST_F(MainWindowOnX11, AFilePreviewDrawsItsPictureInThePanel)
{
    importFiles({test::fixture("long.mp4")});
    ASSERT_EQ(main().jobs().count(), 1);
    previewFirstRowAndLook("x11-preview-file");
}

TEST_F(MainWindowOnX11, ADvdTitlePreviewDrawsItsPictureInThePanel)
{
    main().addDisc(test::fixturesFolder() + "/dvd/disc");
    waitForDiscRead();
    ASSERT_GT(main().jobs().count(), 0);
    previewFirstRowAndLook("x11-preview-dvd");
}

TEST_F(MainWindowOnX11, PreviewsOneAfterAnotherKeepTheProgramAndItsDrawing)
{
    // Started from a desktop menu a program may have no standard input, and
    // whatever opens next takes descriptor 0.
    close(STDIN_FILENO);
    const QString disc = test::fixturesFolder() + "/dvd/disc";
    importFiles({test::fixture("long.mp4")});
    previewFirstRowAndLook("x11-preview-1-file");
    main().addDisc(disc);
    waitForDiscRead();
    previewFirstRowAndLook("x11-preview-2-dvd");
    importFiles({test::fixture("long.mp4")});
    previewFirstRowAndLook("x11-preview-3-file");
    // A broken X connection ends the program within moments: those moments
    // have to pass before the program can be seen to be still there.
    QTest::qWait(2000);
    EXPECT_GT(coloursIn(panelOnScreen("x11-after-previews")), 1);
}

TEST_F(MainWindowOnX11, TheWindowGrowsByTheSkinsRulesAndComesBackAsItWasLeft)
{
    const QSize drawn = main().size();
    EXPECT_EQ(main().minimumSize(), drawn);
    EXPECT_TRUE(main().windowFlags() & Qt::WindowMaximizeButtonHint);
    QWidget *list = main().jobView();
    QWidget *preview = main().findChild<QWidget *>(QStringLiteral("pl_play"));
    QWidget *start = button("bt_start");
    auto *skin = main().findChild<SkinView *>();
    const QRect listBefore = list->geometry();
    const QRect previewBefore = preview->geometry();
    const QRect startBefore = start->geometry();
    const QRect closeBefore = skin->object(QStringLiteral("mainclose"))->rect();

    // The window system makes it 400 wider and 200 taller.
    main().windowHandle()->resize(drawn + QSize(400, 200));
    ASSERT_TRUE(test::waitUntil(
        [&] { return main().size() == drawn + QSize(400, 200) && skin->geometry() == main().rect(); }, 3000));
    // The list takes the first half of the width, the preview the second.
    EXPECT_EQ(list->geometry(), listBefore.adjusted(0, 0, 200, 200));
    EXPECT_EQ(preview->geometry(), previewBefore.adjusted(200, 0, 400, 200));
    EXPECT_EQ(start->geometry(), startBefore.translated(400, 200));
    EXPECT_EQ(skin->object(QStringLiteral("mainclose"))->rect(), closeBefore.translated(400, 0));
    EXPECT_EQ(skin->geometry(), main().rect());
    const QImage shown = main().grab().toImage();
    keepPicture("x11-grown");
    EXPECT_EQ(shown.pixelColor(main().width() - 6, main().height() - 6), QColor(0xE9, 0xED, 0xF3)) << "status bar";
    EXPECT_EQ(shown.pixelColor(main().width() - 6, main().height() / 2), QColor(0xF3, 0xF5, 0xF9)) << "window";

    main().resize(500, 400);
    EXPECT_EQ(main().size(), drawn);
    main().resize(drawn + QSize(300, 100));

    // The title bar's buttons and a double-click on the bare title bar.
    const QPoint maximize = skin->object(QStringLiteral("maximize"))->rect().center();
    QTest::mouseClick(skin, Qt::LeftButton, {}, maximize);
    EXPECT_TRUE(test::waitUntil([&] { return main().isMaximized(); }, 3000));
    QTest::mouseDClick(skin, Qt::LeftButton, {}, QPoint(maximize.x() - 100, 30));
    EXPECT_TRUE(test::waitUntil([&] { return !main().isMaximized(); }, 3000));

    main().move(60, 40);
    const QRect left = main().geometry();
    ASSERT_EQ(left.size(), drawn + QSize(300, 100));
    ASSERT_TRUE(clickSkin("mainclose"));
    TearDown();
    SetUp();
    EXPECT_EQ(main().geometry(), left);
    EXPECT_EQ(main().jobView()->geometry(), listBefore.adjusted(0, 0, 150, 100));
}

TEST_F(MainWindowOnX11, TheColumnCaptionsOfTheJobListAreWhole)
{
    importFiles({test::fixture("clip.mp4")});
    QHeaderView *header = main().jobView()->header();
    int total = 0;
    for (int column = 0; column < header->count(); ++column) {
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
            << main().jobs().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
        total += header->sectionSize(column);
    }
    EXPECT_LE(total, main().jobView()->viewport()->width()) << "no sideways scrolling";
}

TEST_F(MainWindowOnX11, TheTrackListsShowTheirEntriesWhole)
{
    main().addDisc(test::fixturesFolder() + "/dvd/disc");
    waitForDiscRead();
    ASSERT_GT(main().jobs().count(), 0);
    clickRow(0);
    QComboBox *audio = main().audioTracks();
    ASSERT_GE(audio->count(), 2);
    QTest::mouseClick(audio, Qt::LeftButton);
    QAbstractItemView *list = audio->view();
    ASSERT_TRUE(test::waitUntil([&] { return list->isVisible(); }, 3000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QImage shown = list->viewport()->grab().toImage();
    for (int item = 0; item < audio->count(); ++item) {
        SCOPED_TRACE(audio->itemText(item).toStdString());
        const QRect place = list->visualRect(audio->model()->index(item, 0));
        // Words are drawn on the current entry as on the others.
        EXPECT_GT(coloursIn(shown.copy(place)), 2);
        EXPECT_GE(place.width(), list->fontMetrics().horizontalAdvance(audio->itemText(item)));
    }
    QTest::keyClick(list, Qt::Key_Escape);
    keepPicture("x11-track-list");
}
