// SPDX-License-Identifier: GPL-2.0-or-later
#include "skin/SkinLayout.h"
#include "DemoWindow.h"
#include "TestSupport.h"
#include "platform/IniFile.h"
#include "skin/SkinButton.h"
#include "skin/SkinForm.h"
#include "skin/SkinView.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace tw;

namespace {

// Finds a descendant widget of the window by object name, searching all levels as findChild does
// by default; callers dereference the result at once, so every name they pass must exist.
QWidget *child(QWidget &window, const char *name)
{
    return window.findChild<QWidget *>(QLatin1String(name));
}

}  // namespace

// The shipped default skin in the application folder must put each control at a fixed spot in an
// 880 by 600 window.
TEST(SkinLayout, TheDefaultLookPlacesEveryControl)
{
    test::DemoWindow window(test::appFolder());
    // On failure the skin's own error text is printed, so a broken skin file shows its message in
    // the test output.
    ASSERT_TRUE(window.applySkin()) << window.skin().errorText().toStdString();
    EXPECT_EQ(window.size(), QSize(880, 600));

    EXPECT_EQ(child(window, "bt_open")->geometry(), QRect(16, 62, 44, 44));
    EXPECT_EQ(child(window, "btn_openfolder")->geometry(), QRect(146, 62, 44, 44));
    EXPECT_TRUE(static_cast<SkinButton *>(child(window, "bt_open"))->hasPictures());
    EXPECT_FALSE(static_cast<QLabel *>(child(window, "panel_labelfileopen"))->pixmap().isNull());
    EXPECT_EQ(child(window, "cb_audio")->pos(), QPoint(464, 470));
    EXPECT_EQ(child(window, "cb_audio")->width(), 180);
    EXPECT_EQ(child(window, "lv")->geometry(), QRect(16, 124, 540, 296));
    // Skin.ini gives the title column 230 pixels; it hands the other columns
    // what their captions need to show whole.
    const int titleWidth = static_cast<QTreeView *>(child(window, "lv"))->header()->sectionSize(0);
    EXPECT_LE(titleWidth, 230);
    EXPECT_GE(titleWidth, 150);
    EXPECT_EQ(child(window, "pl_play")->geometry(), QRect(572, 124, 292, 219));
    EXPECT_EQ(child(window, "pl_main")->pos(), QPoint(28, 96));
    EXPECT_EQ(child(window, "pl_mkv")->pos(), QPoint(178, 96));
    EXPECT_EQ(child(window, "Panel1")->pos(), QPoint(36, 478));
    EXPECT_TRUE(child(window, "ed_output")->isVisibleTo(&window));
    // The product-name picture of the program "tarnwick".
    EXPECT_TRUE(child(window, "pl_appname")->isVisibleTo(&window));
    EXPECT_EQ(child(window, "pl_appname")->pos(), QPoint(16, 12));
    // A non-empty style sheet on the help menu shows that the skin styled the menus as well as the
    // window.
    EXPECT_FALSE(window.findChild<QMenu *>(QStringLiteral("zm_pop_help"))->styleSheet().isEmpty());
}

// Only two words are translated, so the others must keep the skin's English; the second half
// checks that words are painted by the program rather than baked into the bitmaps.
TEST(SkinLayout, TheSkinsWordsAreLaidOverWordlessPicturesInTheLanguageOfLugIni)
{
    QTemporaryDir dir;
    const QString lugPath = dir.filePath(QStringLiteral("lug.ini"));
    QFile lug(lugPath);
    ASSERT_TRUE(lug.open(QIODevice::WriteOnly));
    lug.write("[Texts]\nConvert=Umwandeln\nOutput format=Ausgabeformat\n");
    lug.close();
    const IniFile langIni(lugPath);
    test::DemoWindow window(test::appFolder());
    ASSERT_TRUE(window.applySkin(&langIni));

    EXPECT_EQ(window.skin().object(QStringLiteral("outputformat"))->text(), QStringLiteral("Ausgabeformat"));
    // This lug.ini has no key for Save to, so the skin's own word stays.
    EXPECT_EQ(window.skin().object(QStringLiteral("outputfolder"))->text(), QStringLiteral("Save to"));
    auto *start = static_cast<SkinButton *>(child(window, "bt_start"));
    EXPECT_EQ(start->text(), QStringLiteral("Umwandeln"));
    EXPECT_EQ(static_cast<SkinButton *>(child(window, "Bt_Convertstop"))->text(), QStringLiteral("Stop"));

    // The words are drawn by the program: the label's picture is a bare card
    // and the button shows more than its picture.
    const QImage card(test::appFolder() + QStringLiteral("/images/addfilelabel.bmp"));
    // The card must be one colour from corner to corner; ASSERT_EQ inside the loop stops at the
    // first pixel that differs and prints its coordinates.
    ASSERT_FALSE(card.isNull());
    const QRgb corner = card.pixel(0, 0);
    for (int y = 0; y < card.height(); ++y)
        for (int x = 0; x < card.width(); ++x)
            ASSERT_EQ(card.pixel(x, y), corner) << x << "," << y;
    const QImage label = static_cast<QLabel *>(child(window, "panel_labelfileopen"))->pixmap().toImage();
    // Converting to the card's format leaves only the pixels to compare, so a difference means
    // text was drawn onto the card.
    EXPECT_NE(label.convertToFormat(card.format()), card);
    const QImage picture(test::appFolder() + QStringLiteral("/images/bt_start.bmp"));
    EXPECT_NE(start->grab().toImage().convertToFormat(picture.format()), picture);
}

// A Skin.ini holding one column width, in a folder with no images, must still give every control a
// place.
TEST(SkinLayout, DefaultsApplyWhereSkinIniIsSilent)
{
    QTemporaryDir dir;
    QFile ini(dir.filePath(QStringLiteral("Skin.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[lv]\n2=150\n");
    ini.close();
    test::DemoWindow window(dir.path());
    // openSkinIni returns null when the folder has no Skin.ini, as the next test checks; here the
    // file exists.
    auto skinIni = SkinLayout::openSkinIni(dir.path());
    ASSERT_NE(skinIni, nullptr);
    window.layout().loadSkinLayout(*skinIni, nullptr);

    for (const char *name : {"bt_open", "bt_start", "Bt_Convertstop", "lv", "pl_play"})
        EXPECT_EQ(child(window, name)->geometry(), QRect(6, 6, 6, 6)) << name;
    EXPECT_EQ(child(window, "ed_output")->geometry(), QRect(6, 6, 6, 15));
    EXPECT_FALSE(child(window, "ed_output")->isVisibleTo(&window));
    EXPECT_FALSE(child(window, "bt_set")->isVisibleTo(&window));
    EXPECT_TRUE(child(window, "bt_play")->isVisibleTo(&window));
    QHeaderView *header = static_cast<QTreeView *>(child(window, "lv"))->header();
    // Column 1 carries the 150 written under key 2, and column 4 keeps its default of 60.
    EXPECT_EQ(header->sectionSize(1), 150);
    EXPECT_EQ(header->sectionSize(4), 60);
    // No images folder: no product-name picture, and its panel is hidden.
    EXPECT_FALSE(child(window, "pl_appname")->isVisibleTo(&window));
    // No pictures either: the buttons keep drawing their captions.
    EXPECT_FALSE(static_cast<SkinButton *>(child(window, "bt_open"))->hasPictures());
}

// The picture path is images/main/ under the app folder plus the program name, with a trailing
// .exe dropped and spaces kept; no parent widget is needed to compute it.
TEST(SkinLayout, TheProductPictureFollowsTheProgramsName)
{
    EXPECT_EQ(SkinLayout(nullptr, QStringLiteral("/app"), QStringLiteral("tarnwick")).productPicturePath(),
              QStringLiteral("/app/images/main/tarnwick.bmp"));
    EXPECT_EQ(SkinLayout(nullptr, QStringLiteral("/app"), QStringLiteral("Pro Tool.exe")).productPicturePath(),
              QStringLiteral("/app/images/main/Pro Tool.bmp"));
    EXPECT_EQ(SkinLayout::openSkinIni(QStringLiteral("/nonexistent")), nullptr);
}

TEST(SkinLayout, TheProductNamePictureDragsTheWindow)
{
    test::DemoWindow window(test::appFolder());
    ASSERT_TRUE(window.applySkin());
    window.move(100, 100);
    window.show();
    auto *name = window.findChild<QLabel *>(QStringLiteral("img_name"));
    ASSERT_NE(name, nullptr);
    // A press at 10,10 followed by a move to 40,30 is a drag of 30 right and 20 down, and the
    // window must move by exactly that while the button is held.
    const QPoint start = window.pos();
    QTest::mousePress(name, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(name, QPoint(40, 30));
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));
    QTest::mouseRelease(name, Qt::LeftButton, {}, QPoint(40, 30));
    // Without the button down the window stays where it is.
    const QPoint after = window.pos();
    QTest::mouseMove(name, QPoint(5, 5));
    EXPECT_EQ(window.pos(), after);
}

// Growing the window from 880 by 600 to 1280 by 800 adds 400 in width and 200 in height. The list
// takes 200 of the width and all 200 of the height, and the preview moves right by 200 and grows
// by 200 each way.
TEST(SkinLayout, TheDefaultLooksControlsFollowALargerWindow)
{
    test::DemoWindow window(test::appFolder());
    ASSERT_TRUE(window.applySkin());
    window.show();
    auto *list = static_cast<QTreeView *>(child(window, "lv"));
    // Read before the resize, because the title column is expected to absorb exactly the list's
    // 200 extra pixels.
    const int titleWidth = list->header()->sectionSize(0);
    window.resize(1280, 800);
    // Flushes queued events, so any layout work the resize posted has run before geometries are
    // read.
    QCoreApplication::processEvents();
    struct Case {
        const char *control;
        QRect placed;
    };
    const Case cases[] = {
        {"lv", {16, 124, 740, 496}},        {"pl_play", {772, 124, 492, 419}},  {"bt_open", {16, 62, 44, 44}},
        {"bt_set", {1220, 62, 44, 44}},     {"bt_play", {808, 586, 32, 32}},    {"bt_images", {1232, 586, 32, 32}},
        {"bt_start", {1028, 710, 128, 40}}, {"ed_output", {116, 714, 688, 28}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(child(window, c.control)->geometry(), c.placed) << c.control;
    // The audio combo moves down and right by 200 from 464,470 and widens by 100 from 180.
    EXPECT_EQ(child(window, "cb_audio")->pos(), QPoint(664, 670));
    EXPECT_EQ(child(window, "cb_audio")->width(), 280);
    EXPECT_EQ(list->header()->sectionSize(0), titleWidth + 200);
    // The skin's frame of the list lies around it.
    EXPECT_EQ(window.skin().object(QStringLiteral("listframe"))->rect(), QRect(15, 123, 742, 498));

    // A request smaller than the skin's 880 by 600 stops at that size, so the skin size works as
    // the window's minimum.
    window.resize(400, 300);
    EXPECT_EQ(window.size(), QSize(880, 600));
}
