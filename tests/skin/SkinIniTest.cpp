// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/IniFile.h"
#include "skin/SkinColor.h"
#include "skin/SkinLayoutPlan.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace tw;

namespace {

// Writes the given bytes as Skin.ini inside the temporary folder, replacing any earlier file of
// that name, and returns an IniFile on that path; the folder removes the file when it goes, so it
// must outlive every read.
IniFile iniWith(const QTemporaryDir &dir, const QByteArray &text)
{
    const QString path = dir.filePath(QStringLiteral("Skin.ini"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text);
    return IniFile(path);
}

}  // namespace

// Each case pairs a colour as Skin.ini spells it with what parseSkinColor must return. Numbers are
// read as 0x00BBGGRR: "$00F7E1D0" gives red D0, green E1 and blue F7; decimal 255 is 0xFF in the
// low byte, so red, and 65280 is 0xFF00, so green.
TEST(SkinColor, NamesAndBgrNumbers)
{
    struct Case {
        const char *text;
        std::optional<QColor> colour;
    };
    const Case cases[] = {
        {"clBlack", QColor(0, 0, 0)},
        {"clwhite", QColor(255, 255, 255)},  // names ignore letter case
        {"clBtnFace", QColor(0xF0, 0xF0, 0xF0)},
        {"clRed", QColor(255, 0, 0)},
        {"$00F7E1D0", QColor(0xD0, 0xE1, 0xF7)},  // low byte is red
        {"$00323232", QColor(0x32, 0x32, 0x32)},
        {"0x000000FF", QColor(255, 0, 0)},
        {"255", QColor(255, 0, 0)},
        {"65280", QColor(0, 255, 0)},
        {"$FF0000FF", QColor(255, 0, 0)},  // only the low three bytes count
        {" clNavy ", QColor(0, 0, 0x80)},
        {"clNotAColour", std::nullopt},
        {"#FF0000", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        // Attaches the input text to any failing expectation, so the failing case is named among
        // the fourteen.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseSkinColor(QString::fromLatin1(c.text)), c.colour);
    }
}

// With only one column width given, every button falls back to the 6,6,6,6 rectangle, and
// bt_chapte, bt_set and bt_back are hidden while the rest are shown.
TEST(SkinLayoutPlan, AFileWithOnlyOneColumnWidthGivesTheDefaultsEverywhereElse)
{
    QTemporaryDir dir;
    const IniFile ini = iniWith(dir, "[lv]\n2=150\n");
    const SkinLayoutPlan plan = readSkinLayout(ini);
    for (const SkinLayoutPlan::Button &button : plan.buttons) {
        SCOPED_TRACE(button.section.toStdString());
        EXPECT_EQ(button.rect, QRect(6, 6, 6, 6));
        const bool hiddenByDefault = button.section == QLatin1String("bt_chapte")
            || button.section == QLatin1String("bt_set") || button.section == QLatin1String("bt_back");
        EXPECT_EQ(button.visible, !hiddenByDefault);
    }
    // The button list always has 22 entries, whichever sections the file holds.
    EXPECT_EQ(plan.buttons.size(), 22);
    // The output field's default differs from the buttons' only in its height, 15 rather than 6,
    // and it starts hidden.
    EXPECT_EQ(plan.outputField, QRect(6, 6, 6, 15));
    EXPECT_FALSE(plan.outputFieldVisible);
    EXPECT_EQ(plan.jobView, QRect(6, 6, 6, 6));
    EXPECT_EQ(plan.previewPanel, QRect(6, 6, 6, 6));
    // The 150 is the width written under key 2; the other four entries are defaults.
    EXPECT_EQ(plan.columnWidths, (std::array<int, 5>{90, 150, 90, 80, 60}));
    EXPECT_EQ(plan.titlePos, QPoint(6, 5));
    EXPECT_EQ(plan.titleWidth, 5);
    EXPECT_EQ(plan.pickerPanelLeft, 6);
    EXPECT_EQ(plan.pickerPanelTop, 6);
    EXPECT_TRUE(plan.version);
    EXPECT_EQ(plan.menu.color, QColor(0xFA, 0xFB, 0xFE));
    EXPECT_EQ(plan.menu.selectedFont, QColor(Qt::white));
    EXPECT_EQ(plan.combos.at(0).button, QColor(0xD0, 0xE1, 0xF7));
    EXPECT_EQ(plan.combos.at(1).color, QColor(0xF0, 0xF0, 0xF0));
}

// Integers accept $ and 0x hex, so left=$10 becomes 16 and TOP=0x20 becomes 32, and the uppercase
// section and keys still match.
TEST(SkinLayoutPlan, ReadsHexIntegersSectionNamesInAnyCaseAndKeepsBadColoursOut)
{
    QTemporaryDir dir;
    const IniFile ini = iniWith(dir,
                                "[BT_FOLDEROPEN]\nleft=$10\nTOP=0x20\nWidth=44\nHeight=abc\nvisible=0\n"
                                "[audio]\nColor=clNoSuchColour\nArrowColor=$000000FF\n"
                                "[PL_MAIN]\nplleft=$B2\n[pltop]\npltop=96\n[version]\nversion=0\n");
    const SkinLayoutPlan plan = readSkinLayout(ini);
    const SkinLayoutPlan::Button &folder = plan.buttons.at(1);
    EXPECT_EQ(folder.control, QStringLiteral("btn_openfolder"));
    EXPECT_EQ(folder.base, QStringLiteral("btn_folderopen"));
    EXPECT_EQ(folder.rect, QRect(16, 32, 44, 6));  // a height that is no number is the default
    EXPECT_FALSE(folder.visible);
    // An unknown colour name leaves the combo colour unset rather than turning it black, while the
    // arrow's $000000FF still parses to red.
    EXPECT_EQ(plan.combos.at(0).color, std::nullopt);
    EXPECT_EQ(plan.combos.at(0).arrow, QColor(255, 0, 0));
    // $B2 is 178; the picker panel's top comes from its own [pltop] section, not from [PL_MAIN].
    EXPECT_EQ(plan.pickerPanelLeft, 0xB2);
    EXPECT_EQ(plan.pickerPanelTop, 96);
    EXPECT_FALSE(plan.version);
}
