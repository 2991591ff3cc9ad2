// SPDX-License-Identifier: GPL-2.0-or-later
#include "profiles/ProfileCatalog.h"

#include <gtest/gtest.h>

using namespace tw;

// Walks every index up to kLastProfile. Indexes without a display name are skipped, and each named
// one must end in "(*" plus its extension and ")", where the extension starts with a dot.
TEST(Catalog, NamesEndInTheirExtensionAndTheGapsHaveNone)
{
    int named = 0;
    for (int k = 1; k <= kLastProfile; ++k) {
        const auto name = profileDisplayName(k);
        if (!name)
            continue;
        ++named;
        const QString ext = profileExtension(*name);
        ASSERT_TRUE(ext.startsWith(u'.')) << k;
        EXPECT_TRUE(name->endsWith(QStringLiteral("(*") + ext + u')')) << k;
    }
    // Exactly 127 indexes carry a name. The listed gaps, together with 0 and -1, must have none.
    EXPECT_EQ(named, 127);
    for (int gap : {26, 52, 67, 74, 82, 90, 98, 101, 109, 117, 124, 0, 132, 133, 134, 142, -1})
        EXPECT_FALSE(profileDisplayName(gap)) << gap;
}

TEST(Catalog, NamesAndExtensionsAsShown)
{
    // The literal is split after the escape because a hex escape runs on through hex digits such
    // as "240". Without the split, those digits would become part of the escaped character.
    EXPECT_EQ(*profileDisplayName(27),
              QString::fromUtf8("iPod(320\xC3\x97"
                                "240)MPEG-4 Codec(*.mp4)"));
    EXPECT_EQ(profileExtension(*profileDisplayName(27)), QStringLiteral(".mp4"));
    // The extension keeps the letter case written in the name, so these profiles give ".MP4"
    // rather than ".mp4".
    for (int k : {53, 54, 55, 123})
        EXPECT_EQ(profileExtension(*profileDisplayName(k)), QStringLiteral(".MP4")) << k;
    // Two different indexes can share one display name.
    EXPECT_EQ(*profileDisplayName(8), *profileDisplayName(68));
    EXPECT_EQ(profileExtension(*profileDisplayName(78)), QStringLiteral(".wmv"));
    // An empty name, or a name with no "(*", yields an empty extension.
    EXPECT_EQ(profileExtension(QString()), QString());
    EXPECT_EQ(profileExtension(QStringLiteral("no star")), QString());
}

// These checks test the edges of each group: 14 and 131 are general formats but 15 and 132 are
// not, and disc formats include 112 and 114 but not 115.
TEST(Catalog, Groups)
{
    EXPECT_TRUE(isGeneralFormat(1) && isGeneralFormat(14) && isGeneralFormat(102) && isGeneralFormat(131));
    EXPECT_FALSE(isGeneralFormat(15) || isGeneralFormat(101) || isGeneralFormat(132));
    EXPECT_TRUE(isDeviceOrAudioProfile(15) && isDeviceOrAudioProfile(101));
    EXPECT_TRUE(isDiscFormat(112) && isDiscFormat(114) && !isDiscFormat(115));
    for (int k : {15, 20, 25, 33, 40, 45, 59, 71, 80})
        EXPECT_TRUE(isAudioOnly(k)) << k;
    for (int k : {14, 26, 27, 72, 81})
        EXPECT_FALSE(isAudioOnly(k)) << k;
}

// For each current format, the picker image number is the same as the profile index, and its panel
// is "pl_current". Only 140 and 141 are audio-only and lack quality steps.
TEST(Catalog, CurrentFormatsFollowThePickersOwnNumbers)
{
    const struct {
        int k;
        const char *extension;
        bool audioOnly;
        bool qualitySteps;
    } cases[] = {{135, ".mp4", false, true},  {136, ".mkv", false, true}, {137, ".webm", false, true},
                 {138, ".webm", false, true}, {139, ".mkv", false, true}, {140, ".opus", true, false},
                 {141, ".flac", true, false}};
    for (const auto &c : cases) {
        const auto name = profileDisplayName(c.k);
        ASSERT_TRUE(name) << c.k;
        EXPECT_EQ(profileExtension(*name), QLatin1String(c.extension)) << c.k;
        EXPECT_TRUE(isCurrentFormat(c.k)) << c.k;
        EXPECT_EQ(isAudioOnly(c.k), c.audioOnly) << c.k;
        EXPECT_EQ(hasQualitySteps(c.k), c.qualitySteps) << c.k;
        EXPECT_FALSE(isDeviceOrAudioProfile(c.k) || isAudioFormat(c.k)) << c.k;
        EXPECT_EQ(profileOfPickerImage(c.k), c.k);
        EXPECT_STREQ(panelOfPickerImage(c.k)->panel, "pl_current");
    }
    for (int k : {131, 134, 142})
        EXPECT_FALSE(isCurrentFormat(k)) << k;
}

// Picker image numbers do not always equal profile indexes: image 1 applies profile 8 and image 3
// applies profile 103.
TEST(Catalog, PickerImagesApplyTheirIndexes)
{
    const std::pair<int, int> applies[] = {{1, 8},   {3, 103}, {8, 119}, {18, 7},  {19, 15},  {21, 17},
                                           {25, 21}, {27, 27}, {52, 52}, {90, 90}, {131, 131}};
    for (auto [image, profile] : applies)
        EXPECT_EQ(profileOfPickerImage(image), profile) << image;
    // These images sit on panels but apply no profile.
    for (int inert : {0, 20, 26, 98, 101, 109, 117, 124, 132, 133, 134, 142})
        EXPECT_FALSE(profileOfPickerImage(inert)) << inert;

    // 133 and 134 are the scroll arrows' numbers, on no panel.
    int withAction = 0;
    // Every image from 1 to kPickerImages must belong to a panel, except 133 and 134. The images
    // that apply a profile are counted along the way.
    for (int image = 1; image <= kPickerImages; ++image) {
        if (image == 133 || image == 134) {
            EXPECT_EQ(panelOfPickerImage(image), nullptr) << image;
            continue;
        }
        ASSERT_NE(panelOfPickerImage(image), nullptr) << image;
        withAction += profileOfPickerImage(image) ? 1 : 0;
    }
    // The count must come to 132 - 8 + 7, which is 131 images that apply a profile.
    EXPECT_EQ(withAction, 132 - 8 + 7);
    EXPECT_STREQ(panelOfPickerImage(52)->panel, "pl_appletv");
    EXPECT_STREQ(panelOfPickerImage(124)->panel, "pl_mp4");
}
