// SPDX-License-Identifier: GPL-2.0-or-later
#include "MainWindowFixture.h"
#include "skin/PickerTable.h"
#include "widgets/PickerImage.h"

#include <QImage>

using namespace tw;

namespace {

// Pictures read when they are first shown rather than at the start, seen in
// the shown window as a user brings them up.
class PicturesOnFirstShow : public test::MainWindowFixture {
protected:
    PickerImage *image(const QString &name) { return main().findChild<PickerImage *>(name); }
    QWidget *child(const QString &name) { return main().findChild<QWidget *>(name); }
    static bool drawn(const PickerImage *image) { return image && !image->pixmap().isNull(); }
    // What the widget draws, against a picture file of the program folder.
    static bool shows(QWidget *widget, const QString &picture)
    {
        const QImage expected = QImage(test::appFolder() + QStringLiteral("/images/") + picture);
        return !expected.isNull()
            && widget->grab().toImage().convertToFormat(QImage::Format_RGB32)
            == expected.convertToFormat(QImage::Format_RGB32);
    }
    void openPicker()
    {
        QWidget *badge = child(QStringLiteral("im_mainico"));
        ASSERT_NE(badge, nullptr);
        // The skinned window shows itself again once its first show is through.
        ASSERT_TRUE(test::waitUntil([badge] { return badge->isVisible(); }, 5000));
        QTest::mouseClick(badge, Qt::LeftButton);
        ASSERT_TRUE(child(QStringLiteral("pl_main"))->isVisible());
    }
    void expectNormalPictures(const QString &panel)
    {
        for (const PickerTable::Control &c : PickerTable::controlsOf(panel)) {
            if (c.picture == 0)
                continue;
            PickerImage *shown = image(c.name());
            EXPECT_TRUE(drawn(shown)) << c.name().toStdString();
            EXPECT_TRUE(shown->picture().endsWith(QStringLiteral("images/sub/general/%1.bmp").arg(c.picture)))
                << c.name().toStdString();
        }
    }
};

}  // namespace

TEST_F(PicturesOnFirstShow, EachPickerPanelShowsItsPicturesWhenFirstOpened)
{
    ASSERT_TRUE(test::waitUntil([&] { return main().selection().appliedProfile > 0; }));
    const int other = main().state().chosenCategory() == 7 ? 3 : 7;
    const PickerTable::Category *hovered = PickerTable::category(other);
    // Nothing of a panel never opened was read on the way to the first paint.
    for (const PickerTable::Control &c : PickerTable::controlsOf(hovered->panel))
        EXPECT_TRUE(image(c.name())->picture().isEmpty()) << c.name().toStdString();

    openPicker();
    for (const PickerTable::Category &c : PickerTable::categories())
        EXPECT_TRUE(drawn(image(c.imageControl))) << c.imageControl.toStdString();
    const QString opened = PickerTable::category(main().state().chosenCategory())->panel;
    ASSERT_TRUE(child(opened)->isVisible());
    expectNormalPictures(opened);
    EXPECT_TRUE(drawn(image(QStringLiteral("Image13"))));

    QTest::mouseMove(image(hovered->imageControl));
    ASSERT_TRUE(child(hovered->panel)->isVisible());
    EXPECT_FALSE(child(opened)->isVisible());
    expectNormalPictures(hovered->panel);
}

TEST_F(PicturesOnFirstShow, SkinButtonsShowTheirDisabledAndHoverPictures)
{
    QAbstractButton *play = button("bt_play");
    ASSERT_TRUE(test::waitUntil([play] { return play->isVisible(); }, 5000));
    // With an empty list the preview's buttons are disabled.
    ASSERT_FALSE(play->isEnabled());
    EXPECT_TRUE(shows(play, QStringLiteral("bt_playD.bmp")));

    QAbstractButton *open = button("bt_open");
    ASSERT_TRUE(open->isEnabled());
    EXPECT_TRUE(shows(open, QStringLiteral("bt_open.bmp")));
    QTest::mouseMove(open);
    ASSERT_TRUE(test::waitUntil([open] { return open->underMouse(); }, 2000));
    EXPECT_TRUE(shows(open, QStringLiteral("bt_openon.bmp")));
}
