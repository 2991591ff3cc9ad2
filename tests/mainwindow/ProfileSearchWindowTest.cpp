// SPDX-License-Identifier: GPL-2.0-or-later
#include "MainWindowFixture.h"
#include "widgets/PickerImage.h"

#include <QListWidget>

using namespace tw;

namespace {

// The picker's search, driven in the shown window as a user drives it: the
// badge opens the picker, the words are typed into the search field, and a
// result is chosen with the keys or the mouse.
class ProfileSearchWindow : public test::MainWindowFixture {
protected:
    QWidget *child(const char *name) { return main().findChild<QWidget *>(QLatin1String(name)); }
    QLineEdit *field() { return main().findChild<QLineEdit *>(QStringLiteral("ed_findprofile")); }
    QListWidget *results() { return main().findChild<QListWidget *>(QStringLiteral("lv_findprofile")); }

    void openPicker()
    {
        QWidget *badge = child("im_mainico");
        ASSERT_NE(badge, nullptr);
        // The skinned window shows itself again once its first show is through.
        ASSERT_TRUE(test::waitUntil([badge] { return badge->isVisible(); }, 5000));
        QTest::mouseClick(badge, Qt::LeftButton);
        ASSERT_TRUE(child("pl_main")->isVisible());
    }
    void typeIntoSearch(const char *words)
    {
        ASSERT_NE(field(), nullptr);
        ASSERT_TRUE(field()->isVisible());
        QTest::mouseClick(field(), Qt::LeftButton);
        QTest::keyClicks(field(), QLatin1String(words));
    }
    // These are the profile numbers kept in each result row's UserRole data, in the order the rows
    // are listed.
    QList<int> shownIndexes()
    {
        QList<int> indexes;
        for (int row = 0; row < results()->count(); ++row)
            indexes.append(results()->item(row)->data(Qt::UserRole).toInt());
        return indexes;
    }
};

}  // namespace

TEST_F(ProfileSearchWindow, FindsAProfileWithoutAPictureAndAppliesItWithTheKeys)
{
    ASSERT_TRUE(test::waitUntil([&] { return main().selection().appliedProfile > 0; }));
    openPicker();
    typeIntoSearch("aiff");
    ASSERT_TRUE(child("pl_find")->isVisible());
    // "aiff" must match exactly one profile, 22, which has no picture in any panel.
    ASSERT_EQ(shownIndexes(), QList<int>{22});
    keepPicture("profile-search");

    // Down moves the focus from the field into the results, and Return there applies the selected
    // row.
    QTest::keyClick(field(), Qt::Key_Down);
    QTest::keyClick(results(), Qt::Key_Return);

    EXPECT_EQ(main().selection().appliedProfile, 22);
    EXPECT_EQ(main().state().chosenProfile(), 22);
    EXPECT_EQ(main().selection().profileName, QStringLiteral("AIFF-Audio Interchange File Format(*.aiff)"));
    EXPECT_EQ(skinText("profilestext"), main().selection().profileName);
    // The frame-size box is disabled because AIFF has no video.
    EXPECT_FALSE(main().lists().frameSize.enabled);  // an audio format
    EXPECT_FALSE(child("pl_main")->isVisible());
    EXPECT_FALSE(child("pl_find")->isVisible());
}

TEST_F(ProfileSearchWindow, AResultClickedAppliesACurrentFormatAndThePickerReopensOnItsCategory)
{
    ASSERT_TRUE(test::waitUntil([&] { return main().selection().appliedProfile > 0; }));
    openPicker();
    typeIntoSearch("H.265");
    ASSERT_EQ(shownIndexes(), QList<int>{135});
    // A word that names nothing says so, and nothing can be chosen.
    field()->selectAll();
    QTest::keyClicks(field(), QStringLiteral("zzzz"));
    // A search that matches nothing shows a single disabled row. Return then chooses nothing and
    // leaves the picker open.
    ASSERT_EQ(results()->count(), 1);
    EXPECT_FALSE(results()->item(0)->flags() & Qt::ItemIsEnabled);
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_TRUE(child("pl_main")->isVisible());
    field()->selectAll();
    QTest::keyClicks(field(), QStringLiteral("hevc"));
    ASSERT_EQ(shownIndexes(), QList<int>{135});

    QListWidget *list = results();
    // The click lands on the first row's centre, in the viewport's coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());

    EXPECT_EQ(main().selection().appliedProfile, 135);
    EXPECT_EQ(main().state().chosenProfile(), 135);
    EXPECT_EQ(main().state().chosenCategory(), 14);
    EXPECT_EQ(main().lists().frameSize.text(), QStringLiteral("1280x720"));
    EXPECT_FALSE(child("pl_main")->isVisible());

    // Reopening the picker shows the applied profile's category panel. The search field is empty
    // and the category picture is highlighted.
    openPicker();
    EXPECT_TRUE(child("pl_current")->isVisible());
    EXPECT_FALSE(child("pl_find")->isVisible());
    EXPECT_TRUE(field()->text().isEmpty());
    auto *category = main().findChild<PickerImage *>(QStringLiteral("img_current"));
    ASSERT_NE(category, nullptr);
    EXPECT_TRUE(category->picture().endsWith(QLatin1String("images/main/move/img_current.bmp")));
    // The category's pictures apply its profiles as the search did.
    auto *vp9 = main().findChild<PickerImage *>(QStringLiteral("btim_138"));
    ASSERT_NE(vp9, nullptr);
    ASSERT_TRUE(vp9->isVisible());
    QTest::mouseMove(vp9);
    QTest::mouseClick(vp9, Qt::LeftButton);
    EXPECT_EQ(main().selection().appliedProfile, 138);
    EXPECT_EQ(main().selection().profileName, QStringLiteral("VP9 WebM - VP9 Video(*.webm)"));
}
