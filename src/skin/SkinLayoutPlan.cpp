// SPDX-License-Identifier: GPL-2.0-or-later
#include "SkinLayoutPlan.h"

#include "SkinColor.h"
#include "platform/IniFile.h"

#include <QStringList>
#include <algorithm>

namespace tw {

namespace {

// One layout row: the Skin.ini section, the window control's object name, the base name of its
// picture files, whether it shows when the ini says nothing, and whether it is a label panel
// rather than a button.
struct ButtonRow {
    const char *section;
    const char *control;
    const char *base;
    bool visibleByDefault;
    bool isLabel;
};

// The layout order of the image buttons and the two label panels.
constexpr ButtonRow kButtons[] = {
    {"bt_dvdopen", "bt_dvdopen", "bt_dvdopen", true, false},
    {"bt_folderopen", "btn_openfolder", "btn_folderopen", true, false},
    {"labeladdfolder", "panel_labelopenfolder", "addfolderlabel", true, true},
    {"bt_open", "bt_open", "bt_open", true, false},
    {"labeladdfile", "panel_labelfileopen", "addfilelabel", true, true},
    {"bt_ifo", "bt_ifo", "bt_ifo", true, false},
    {"bt_all", "bt_all", "bt_all", true, false},
    {"bt_none", "bt_none", "bt_none", true, false},
    {"bt_remove", "bt_remove", "bt_remove", true, false},
    {"bt_clear", "bt_clear", "bt_clear", true, false},
    {"bt_chapte", "bt_chapte", "bt_chapte", false, false},
    {"bt_set", "bt_set", "bt_set", false, false},
    {"bt_back", "bt_back", "bt_back", false, false},
    {"bt_play", "bt_play", "bt_play", true, false},
    {"bt_begin", "bt_begin", "bt_begin", true, false},
    {"bt_end", "bt_end", "bt_end", true, false},
    {"bt_next", "bt_next", "bt_next", true, false},
    {"bt_playstop", "bt_playstop", "bt_playstop", true, false},
    {"bt_images", "bt_images", "bt_images", true, false},
    {"bt_start", "bt_start", "bt_start", true, false},
    {"Bt_Convertstop", "Bt_Convertstop", "Bt_Convertstop", true, false},
    {"bt_web", "bt_web", "bt_web", true, false},
};

QString s(const char *text)
{
    // Keys and defaults here are plain ASCII, so Latin-1 reads them whole.
    return QString::fromLatin1(text);
}

}  // namespace

// Columns 1 to 4 widen to fit their captions, and column 0 pays for it without going below its own
// caption. Example: planned {90,90,90,80,60} with captions {40,50,100,70,95}: column 2 gains 10
// and column 4 gains 35, so column 0 becomes max(90 - 45, 40) = 45.
std::array<int, 5> fitColumnWidths(const std::array<int, 5> &planned, const std::array<int, 5> &captionWidths)
{
    std::array<int, 5> widths = planned;
    int taken = 0;
    // Starts at 1: column 0 is the one that absorbs the difference.
    for (std::size_t i = 1; i < widths.size(); ++i) {
        if (widths[i] < captionWidths[i]) {
            taken += captionWidths[i] - widths[i];
            widths[i] = captionWidths[i];
        }
    }
    // Columns are never narrowed here, so taken is never negative.
    widths[0] = std::max(planned[0] - taken, captionWidths[0]);
    return widths;
}

const QStringList &skinMenuNames()
{
    // Built once on first call and shared by every caller.
    static const QStringList names{QStringLiteral("zm_popup_file"), QStringLiteral("zm_pop_edit"),
                                   QStringLiteral("zm_pop_actions"), QStringLiteral("zm_pop_tools"),
                                   QStringLiteral("zm_pop_help")};
    return names;
}

SkinAnchor readSkinAnchor(const IniFile &skinIni, const QString &section)
{
    // A missing or unparsable anchor entry gives a default-constructed SkinAnchor.
    return parseSkinAnchor(skinIni.readString(section, QStringLiteral("anchor"), QString()))
        .anchor.value_or(SkinAnchor{});
}

SkinLayoutPlan readSkinLayout(const IniFile &ini)
{
    SkinLayoutPlan plan;
    auto integer = [&ini](const QString &section, const char *key, int def) {
        return ini.readInt(section, s(key), def);
    };
    auto colour = [&ini](const QString &section, const char *key, const char *def) {
        // Each default is passed to readSkinColor in the same written form the ini uses.
        return readSkinColor(ini, section, s(key), s(def));
    };

    const QString file = QStringLiteral("File");
    plan.menu.bar = colour(file, "BarColor", "$00323232");
    plan.menu.border = colour(file, "BorderColor", "$00323232");
    plan.menu.color = colour(file, "Color", "$00FEFBFA");
    plan.menu.font = colour(file, "FontColor", "clBlack");
    plan.menu.selectedBorder = colour(file, "SelectedBorderColor", "$00323232");
    plan.menu.selected = colour(file, "SelectedColor", "$00323232");
    plan.menu.selectedFont = colour(file, "SelectedFontColor", "clWhite");
    plan.menu.separator = colour(file, "SeparatorColor", "clBlack");

    // Read from the "version" key of the "version" section; true when absent.
    plan.version = ini.readBool(QStringLiteral("version"), QStringLiteral("version"), true);

    for (const ButtonRow &row : kButtons) {
        const QString section = s(row.section);
        SkinLayoutPlan::Button button;
        button.section = section;
        button.control = s(row.control);
        button.base = s(row.base);
        button.isLabel = row.isLabel;
        // Any coordinate the section lacks defaults to 6.
        button.rect = QRect(integer(section, "Left", 6), integer(section, "Top", 6), integer(section, "Width", 6),
                            integer(section, "Height", 6));
        button.anchor = readSkinAnchor(ini, section);
        button.visible = ini.readBool(section, QStringLiteral("Visible"), row.visibleByDefault);
        button.caption = readSkinCaption(ini, section);
        plan.buttons.append(button);
    }

    // Each combo box's geometry is read from a section named after the control, and its colours
    // from a separate section.
    for (const auto &[control, colours] : {std::pair{"cb_audio", "Audio"}, std::pair{"cb_subtitle", "subtitle"}}) {
        SkinLayoutPlan::Combo combo;
        combo.control = s(control);
        combo.pos = QPoint(integer(combo.control, "Left", 6), integer(combo.control, "Top", 6));
        combo.width = integer(combo.control, "Width", 6);
        combo.anchor = readSkinAnchor(ini, combo.control);
        const QString section = s(colours);
        combo.arrow = colour(section, "ArrowColor", "clBlack");
        combo.border = colour(section, "BorderColor", "clBlack");
        combo.button = colour(section, "ButtonColor", "$00F7E1D0");
        combo.color = colour(section, "Color", "clBtnFace");
        plan.combos.append(combo);
    }

    const QString ed = QStringLiteral("ed_output");
    plan.outputField =
        QRect(integer(ed, "Left", 6), integer(ed, "Top", 6), integer(ed, "Width", 6), integer(ed, "Height", 15));
    plan.outputFieldVisible = ini.readBool(ed, QStringLiteral("Visible"), false);
    plan.outputFieldAnchor = readSkinAnchor(ini, ed);

    plan.badgePanel = QPoint(integer(QStringLiteral("Panel1"), "Left", 6), integer(QStringLiteral("Panel1"), "Top", 6));
    plan.badgePanelAnchor = readSkinAnchor(ini, QStringLiteral("Panel1"));
    const QString pickerSection = QStringLiteral("pl_main");
    plan.pickerColumn = QPoint(integer(pickerSection, "Left", 6), integer(pickerSection, "Top", 6));
    plan.pickerPanelLeft = integer(pickerSection, "plleft", 6);
    // The panels' top comes from its own "pltop" section, not from pl_main.
    plan.pickerPanelTop = integer(QStringLiteral("pltop"), "pltop", 6);

    const QString play = QStringLiteral("pl_play");
    plan.previewPanel =
        QRect(integer(play, "Left", 6), integer(play, "Top", 6), integer(play, "Width", 6), integer(play, "Height", 6));
    plan.previewPanelAnchor = readSkinAnchor(ini, play);
    const QString lv = QStringLiteral("lv");
    plan.jobView =
        QRect(integer(lv, "Left", 6), integer(lv, "Top", 6), integer(lv, "Width", 6), integer(lv, "height", 6));
    plan.jobViewAnchor = readSkinAnchor(ini, lv);
    constexpr std::array<int, 5> widths{90, 90, 90, 80, 60};
    for (int i = 0; i < 5; ++i)
        plan.columnWidths[i] = ini.readInt(lv, QString::number(i + 1), widths[i]);

    const QString title = QStringLiteral("Title");
    // The product-name panel defaults to Top 5 and Width 5, unlike the 6 used elsewhere.
    plan.titlePos = QPoint(integer(title, "Left", 6), integer(title, "Top", 5));
    plan.titleWidth = integer(title, "Width", 5);
    return plan;
}

}  // namespace tw
