// SPDX-License-Identifier: GPL-2.0-or-later
#include "jobs/SharedState.h"
#include "profiles/ProfilePicker.h"

#include <gtest/gtest.h>

using namespace tw;

// editionDefaults returns a default profile for an executable name and may rewrite the category
// passed by reference. Each case starts from category 9, so a result of 9 means the category was
// left alone or set to the same value.
TEST(EditionDefaults, KeywordsInOrder)
{
    const struct {
        const char *name;
        int profile;
        int category;  // after a start with category 9
    } cases[] = {
        {"tarnwick", 8, 9}, {"Tarnwick-AVI", 102, 9}, {"mp3-audio", 17, 2}, {"psp-iphone", 53, 9},
        {"iphone", 34, 4},  {"wmv-tool", 7, 9},       {"storm", 6, 9},      {"flvtool", 11, 13},
        {"hdconv", 8, 12},  {"android", 41, 5},       {"x3gp", 69, 9},      {"Sarvique", 17, 2},
    };
    for (const auto &c : cases) {
        int category = 9;
        EXPECT_EQ(editionDefaults(QString::fromLatin1(c.name), category), c.profile) << c.name;
        EXPECT_EQ(category, c.category) << c.name;
    }
}

// One state is shared by all cases, so the category carries over between them. Profiles 27 and 59
// show no panel and keep the 13 left by profile 99 in the previous case.
TEST(OpenProfilePicker, FullPickerShowsTheCategoryOfTheProfile)
{
    SharedState state;
    state.setExecutableName(QStringLiteral("tarnwick"));
    state.setChosenCategory(5);
    const struct {
        int k;
        const char *panel;
        int category;
    } cases[] = {{103, "pl_video1", 1},    {7, "pl_video1", 1},  {20, "pl_audio1", 2}, {60, "pl_xbox", 8},
                 {99, "pl_animation", 13}, {27, "", 13},         {59, "", 13},         {137, "pl_current", 14},
                 {141, "pl_current", 14},  {131, "pl_video1", 1}};
    for (const auto &c : cases) {
        const PickerPlan plan = planProfilePicker(c.k, state);
        EXPECT_TRUE(plan.fullPicker);
        EXPECT_EQ(plan.shownPanel, QLatin1String(c.panel)) << c.k;
        EXPECT_EQ(state.chosenCategory(), c.category) << c.k;
    }
}

// With an edition name, the plan shows one panel by itself. For the iPod edition, that panel is at
// left 88, the preview is hidden, and seven image tops end with image 33 at top 292. The "wmv"
// edition opens no picker at all, and while a conversion is running the request is refused.
TEST(OpenProfilePicker, EditionsAndRefusal)
{
    SharedState state;
    state.setExecutableName(QStringLiteral("plimo-ipod"));
    PickerPlan plan = planProfilePicker(27, state);
    EXPECT_EQ(plan.panelAlone, QStringLiteral("pl_ipod"));
    EXPECT_EQ(plan.aloneLeft, 88);
    EXPECT_TRUE(plan.hidePreviewPanel);
    ASSERT_EQ(plan.imageTops.size(), 7);
    EXPECT_EQ(plan.imageTops[6].image, 33);
    EXPECT_EQ(plan.imageTops[6].top, 292);

    state.setExecutableName(QStringLiteral("Audio"));
    plan = planProfilePicker(17, state);
    EXPECT_EQ(plan.imageTops.last().image, 20);
    EXPECT_FALSE(plan.hidePreviewPanel);

    state.setExecutableName(QStringLiteral("wmv"));
    EXPECT_TRUE(planProfilePicker(7, state).noPicker);

    state.setConverting(true);
    EXPECT_TRUE(planProfilePicker(7, state).refused);
}
