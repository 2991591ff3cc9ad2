// SPDX-License-Identifier: GPL-2.0-or-later
#include "widgets/PickerVisuals.h"
#include "DemoWindow.h"
#include "TestSupport.h"
#include "profiles/ProfileCatalog.h"
#include "skin/PickerTable.h"
#include "skin/SkinBinding.h"
#include "skin/SkinForm.h"
#include "skin/SkinView.h"
#include "widgets/PickerImage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

using namespace tw;

namespace {

// A picture counts as highlighted when its path runs through a "move" folder, as the highlight
// paths in the table test show.
bool highlighted(PickerImage *image)
{
    return image->picture().contains(QStringLiteral("/move/"));
}

class PickerVisualsTest : public ::testing::Test {
protected:
    // Asserting here ends the test when the skin fails to load, and prints the skin's error.
    void SetUp() override
    {
        ASSERT_TRUE(window.applySkin()) << window.skin().errorText().toStdString();
        window.show();
    }
    PickerVisuals &picker() { return window.picker(); }
    // The window's chosen category is restored and the main panel shown before `category` is
    // highlighted. The category test below checks that this highlights its image and shows its
    // panel.
    void openPicker(int category)
    {
        picker().restoreCategory(window.chosenCategory);
        picker().panel(QStringLiteral("pl_main"))->show();
        picker().highlightCategory(category);
    }

    // Each test builds a fresh window from the staged app folder. Member initialisation runs
    // before SetUp.
    test::DemoWindow window{test::appFolder()};
};

}  // namespace

TEST(PickerTable, EveryControlShowsItsPictureAndPicturesOfTwoPanelsAreShared)
{
    // A control's number and its picture can differ: 3 shows 103, 19 shows 15, and 20 shows none
    // (0).
    EXPECT_EQ(PickerTable::control(3)->picture, 103);
    EXPECT_EQ(PickerTable::control(19)->picture, 15);
    EXPECT_EQ(PickerTable::control(20)->picture, 0);
    EXPECT_EQ(PickerTable::control(55)->picture, 55);
    EXPECT_EQ(PickerTable::controlsOf(QStringLiteral("pl_video1")).size(), 18);
    EXPECT_EQ(PickerTable::controlsOf(QStringLiteral("pl_mkv")).size(), 8);
    // The total includes the seven controls of pl_current, which the next line counts, up to
    // control 141.
    EXPECT_EQ(PickerTable::controls().size(), 132 + 7);
    EXPECT_EQ(PickerTable::controlsOf(QStringLiteral("pl_current")).size(), 7);
    EXPECT_EQ(PickerTable::control(141)->picture, 141);
    // Each of these pictures is shown by two controls, while picture 8 is shown by only one.
    for (int picture : {102, 103, 104, 105, 110, 111, 114, 119, 122, 125, 126, 127})
        EXPECT_EQ(PickerTable::controlsShowing(picture).size(), 2) << picture;
    EXPECT_EQ(PickerTable::controlsShowing(8).size(), 1);
    // These controls have no highlight picture, so hovering over them must leave the current
    // highlight in place.
    for (int control : {20, 26, 98, 101, 117, 132})
        EXPECT_FALSE(PickerTable::control(control)->highlights) << control;
    EXPECT_TRUE(PickerTable::control(109)->highlights);
    EXPECT_EQ(PickerTable::normalPicture(134), QStringLiteral("images/sub/general/down.bmp"));
    EXPECT_EQ(PickerTable::highlightPicture(7), QStringLiteral("images/sub/move/7.bmp"));
    EXPECT_EQ(PickerTable::categoryPicture(13, true), QStringLiteral("images/main/move/img_animation.bmp"));
}

TEST(PickerTable, EveryControlAndCategoryLiesWhereTheCatalogPlacesIt)
{
    // The controls plus the two scroll arrows account for every picker image, and each control
    // must sit on the panel the catalog gives it.
    ASSERT_EQ(PickerTable::controls().size(), kPickerImages - 2);  // less the two scroll arrows
    for (const PickerTable::Control &c : PickerTable::controls()) {
        const PickerPanel *panel = panelOfPickerImage(c.number);
        ASSERT_NE(panel, nullptr) << c.number;
        EXPECT_EQ(c.panel, QLatin1String(panel->panel)) << c.number;
    }
    ASSERT_EQ(PickerTable::categories().size(), 14);
    for (const PickerTable::Category &c : PickerTable::categories()) {
        // A category is matched to its catalog panel by its number, and then its panel and image
        // control are compared.
        const auto panel = std::find_if(kPickerPanels.begin(), kPickerPanels.end(),
                                        [&](const PickerPanel &p) { return p.category == c.number; });
        ASSERT_NE(panel, kPickerPanels.end()) << c.number;
        EXPECT_EQ(c.panel, QLatin1String(panel->panel));
        EXPECT_EQ(c.imageControl, QLatin1String(panel->categoryImage));
    }
    EXPECT_EQ(PickerTable::category(1)->fileName, QStringLiteral("img_video1.bmp"));
    EXPECT_EQ(PickerTable::category(14)->imageControl, QStringLiteral("img_current"));
    EXPECT_EQ(PickerTable::category(14)->title, QStringLiteral("Current Formats"));
}

TEST_F(PickerVisualsTest, StartsHiddenWithEveryNormalPictureStacked)
{
    EXPECT_FALSE(picker().panel(QStringLiteral("pl_main"))->isVisible());
    for (const QString &panel : PickerTable::panels())
        EXPECT_FALSE(picker().panel(panel)->isVisible()) << panel.toStdString();
    EXPECT_FALSE(picker().backdrop()->isVisible());
    // Before anything is shown, the first 18 pictures are stacked 48 pixels apart from the top,
    // with none highlighted.
    for (int n = 1; n <= 18; ++n) {
        EXPECT_EQ(picker().profileImage(n)->pos(), QPoint(0, (n - 1) * 48)) << n;
        EXPECT_FALSE(highlighted(picker().profileImage(n)));
    }
    // The audio panel in its own order, the two empty places last.
    EXPECT_EQ(picker().profileImage(21)->y(), 48);
    EXPECT_EQ(picker().profileImage(20)->y(), 6 * 48);
    EXPECT_EQ(picker().profileImage(26)->y(), 7 * 48);
    // isVisibleTo is measured against the panel, because the panel itself is still hidden.
    EXPECT_FALSE(picker().arrow(PickerTable::kUpArrow)->isVisibleTo(picker().panel(QStringLiteral("pl_video1"))));
    EXPECT_EQ(picker().arrow(PickerTable::kDownArrow)->y(), 338);
}

TEST_F(PickerVisualsTest, APictureShownTwiceIsRestoredInBothPlaces)
{
    openPicker(1);
    // highlightedProfile reports the picture shown, 103, and not the control's number, 3.
    picker().hoverProfile(3);
    EXPECT_TRUE(highlighted(picker().profileImage(3)));
    EXPECT_EQ(picker().highlightedProfile(), 103);
    picker().panel(QStringLiteral("pl_mpeg"))->show();
    // Hovering over another picture puts control 3 back to its normal picture.
    picker().hoverProfile(111);
    EXPECT_FALSE(highlighted(picker().profileImage(3)));
    EXPECT_TRUE(highlighted(picker().profileImage(111)));

    // Control 103 shows the same picture as control 3. After moving away from it, both places must
    // read normal, and so must 111.
    picker().hoverProfile(103);
    picker().hoverProfile(8 - 7);  // btim_1 shows picture 8
    EXPECT_FALSE(highlighted(picker().profileImage(3)));
    EXPECT_FALSE(highlighted(picker().profileImage(103)));
    EXPECT_FALSE(highlighted(picker().profileImage(111)));
    EXPECT_TRUE(highlighted(picker().profileImage(1)));
    // The reported value is the picture, 8, and not the control that was hovered over, 1.
    EXPECT_EQ(picker().highlightedProfile(), 8);

    // Moving on the highlighted picture, or onto one without a highlight,
    // changes nothing.
    picker().hoverProfile(1);
    // Control 98 has no highlight picture (see the table test), so the highlight stays on control
    // 1.
    picker().hoverProfile(98);
    EXPECT_TRUE(highlighted(picker().profileImage(1)));
    EXPECT_EQ(picker().highlightedProfile(), 8);
}

TEST_F(PickerVisualsTest, ASubMenuMarkerIsReplacedByTheSubMenusFirstPicture)
{
    openPicker(1);
    // For each sub-menu: show its panel, start a highlight from its marker, then hover over the
    // sub-menu's second control. The panel must stay open with that control highlighted. Hovering
    // over control 1 afterwards restores everything before the next sub-menu.
    for (const PickerTable::SubMenu &menu : PickerTable::subMenus()) {
        SCOPED_TRACE(menu.panel.toStdString());
        QWidget *panel = picker().panel(menu.panel);
        panel->show();
        picker().beginHighlight(menu.marker);
        const int second = PickerTable::controlsOf(menu.panel).at(1).number;
        picker().hoverProfile(second);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(highlighted(picker().profileImage(second)));
        EXPECT_EQ(picker().highlightedProfile(), second);
        picker().hoverProfile(1);
    }
    // Outside the sub-menus a marker hides its sub-menu as any restore does.
    picker().panel(QStringLiteral("pl_avi"))->show();
    // Control 2 is used here as a marker outside any sub-menu.
    picker().beginHighlight(2);
    picker().hoverProfile(2);
    EXPECT_FALSE(picker().panel(QStringLiteral("pl_avi"))->isVisible());
}

TEST_F(PickerVisualsTest, CategoryHoverSwapsPanelsAndLeavesTheSameCategoryAlone)
{
    openPicker(1);
    EXPECT_TRUE(highlighted(picker().categoryImage(1)));
    EXPECT_TRUE(picker().panel(QStringLiteral("pl_video1"))->isVisible());
    // Category 7 swaps pl_video1 for pl_psp and moves the category highlight.
    picker().hoverCategory(7);
    EXPECT_EQ(picker().highlightedCategory(), 7);
    EXPECT_FALSE(highlighted(picker().categoryImage(1)));
    EXPECT_FALSE(picker().panel(QStringLiteral("pl_video1"))->isVisible());
    EXPECT_TRUE(highlighted(picker().categoryImage(7)));
    EXPECT_TRUE(picker().panel(QStringLiteral("pl_psp"))->isVisible());
    // The backdrop and the skin's "di" stand behind the panels.
    EXPECT_TRUE(picker().backdrop()->isVisible());
    SkinObject *di = window.binding().object(QStringLiteral("di"));
    ASSERT_NE(di, nullptr);
    EXPECT_TRUE(di->isVisible());
    // "di" takes the same rectangle as the category panel.
    EXPECT_EQ(di->rect(), picker().panel(QStringLiteral("pl_video1"))->geometry());

    // Hovering over the category already highlighted again must keep its panel and its highlight.
    picker().hoverCategory(7);
    EXPECT_TRUE(picker().panel(QStringLiteral("pl_psp"))->isVisible());
    EXPECT_TRUE(highlighted(picker().categoryImage(7)));

    // Hiding the picker hides the main panel, the category panel, the backdrop and "di" together.
    picker().hidePicker();
    EXPECT_FALSE(picker().panel(QStringLiteral("pl_main"))->isVisible());
    EXPECT_FALSE(picker().panel(QStringLiteral("pl_psp"))->isVisible());
    EXPECT_FALSE(picker().backdrop()->isVisible());
    EXPECT_FALSE(di->isVisible());
}

TEST_F(PickerVisualsTest, TheArrowsScrollToTheEndAndBack)
{
    openPicker(1);
    PickerImage *up = picker().arrow(PickerTable::kUpArrow);
    PickerImage *down = picker().arrow(PickerTable::kDownArrow);
    QWidget *panel = picker().panel(QStringLiteral("pl_video1"));
    picker().hoverProfile(2);
    picker().hoverArrow(PickerTable::kDownArrow);
    // Hovering over the down arrow starts the down timer.
    EXPECT_TRUE(picker().downtime().isActive());
    // The pointer moving on over the arrow lets the running timer tick.
    const int left = picker().downtime().remainingTime();
    // The test waits until the timer has visibly counted down. Hovering over the arrow again must
    // then not restart it, so the remaining time stays below its earlier value.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker().downtime().remainingTime() < left; }, 1000));
    picker().hoverArrow(PickerTable::kDownArrow);
    EXPECT_LT(picker().downtime().remainingTime(), left);
    EXPECT_TRUE(highlighted(down));
    // The arrow leaves the picture highlighted before it as it was.
    EXPECT_TRUE(highlighted(picker().profileImage(2)));
    EXPECT_EQ(picker().highlightedProfile(), PickerTable::kDownArrow);

    // Each step moves the pictures up by 48 pixels, so picture 1 sits at -48 after the first step
    // and the up arrow appears.
    picker().scrollDownStep();
    EXPECT_EQ(picker().profileImage(1)->y(), -48);
    EXPECT_TRUE(up->isVisible());
    int ticks = 1;
    // The steps are counted until the timer stops by itself, with 50 as a cap. Eleven steps in all
    // bring the last picture's bottom to the panel's bottom and hide the down arrow.
    while (picker().downtime().isActive() && ticks < 50) {
        picker().scrollDownStep();
        ++ticks;
    }
    EXPECT_EQ(ticks, 11);
    const PickerImage *last = picker().profileImage(18);
    EXPECT_EQ(last->y() + last->height(), panel->height());
    EXPECT_FALSE(down->isVisible());
    EXPECT_TRUE(up->isVisible());
    // Scrolling keeps the 48-pixel spacing between all 18 pictures.
    for (int n = 2; n <= 18; ++n)
        EXPECT_EQ(picker().profileImage(n)->y(), picker().profileImage(n - 1)->y() + 48);

    // Moving onto a picture stops the arrow and restores it.
    picker().hoverProfile(10);
    EXPECT_FALSE(highlighted(down));

    // Scrolling up runs until the up timer stops, bringing picture 1 back to y 0 and swapping
    // which arrow shows.
    picker().hoverArrow(PickerTable::kUpArrow);
    ticks = 0;
    while (picker().uptime().isActive() && ticks < 50) {
        picker().scrollUpStep();
        ++ticks;
    }
    EXPECT_EQ(picker().profileImage(1)->y(), 0);
    EXPECT_FALSE(up->isVisible());
    EXPECT_TRUE(down->isVisible());
}

TEST_F(PickerVisualsTest, TheBadgeAndNameOfTheAppliedProfile)
{
    // Showing the picked profile sets the badge to images/main/<number>.bmp and copies the name
    // into the skin's profilestext object.
    picker().showPickedProfile(QStringLiteral("iPod(320×240)MPEG-4 Codec(*.mp4)"), 3);
    EXPECT_TRUE(static_cast<PickerImage *>(picker().badge())->picture().endsWith(QStringLiteral("images/main/3.bmp")));
    EXPECT_EQ(window.binding().object(QStringLiteral("profilestext"))->text(),
              QStringLiteral("iPod(320×240)MPEG-4 Codec(*.mp4)"));

    QSignalSpy clicked(&picker(), &PickerVisuals::pictureClicked);
    // A click on the image of control 27 is passed on as pictureClicked carrying 27.
    emit picker().profileImage(27)->clicked();
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 27);
}
