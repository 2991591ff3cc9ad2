// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "SkinAnchor.h"
#include "SkinCaption.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <optional>

namespace tw {

class IniFile;

// What the layout pass reads from Skin.ini, before anything is applied to a
// window. A colour is empty when its value names no colour (the control keeps
// its own); everything else has its default.
struct SkinLayoutPlan {
    struct Button {
        QString section;  // Skin.ini section
        QString control;  // the control's object name
        QString base;  // picture base: base.bmp, baseon.bmp, baseD.bmp
        bool isLabel = false;  // an image panel with the single picture base.bmp
        QRect rect;
        SkinAnchor anchor;
        bool visible = true;
        std::optional<SkinCaption> caption;  // words laid over the picture
    };
    struct Combo {
        QString control;
        QPoint pos;
        int width = 6;
        SkinAnchor anchor;
        std::optional<QColor> arrow, border, button, color;
    };
    struct MenuColors {
        std::optional<QColor> bar, border, color, font, selectedBorder, selected, selectedFont, separator;
    };

    MenuColors menu;
    bool version = true;
    QList<Button> buttons;  // in layout order, the two label panels among them
    QList<Combo> combos;  // cb_audio, cb_subtitle
    QRect outputField;
    SkinAnchor outputFieldAnchor;
    bool outputFieldVisible = false;
    QPoint badgePanel;
    SkinAnchor badgePanelAnchor;
    QPoint pickerColumn;
    int pickerPanelLeft = 6;
    int pickerPanelTop = 6;
    QRect previewPanel;
    SkinAnchor previewPanelAnchor;
    QRect jobView;
    SkinAnchor jobViewAnchor;
    std::array<int, 5> columnWidths{};
    QPoint titlePos;
    int titleWidth = 5;
};

SkinLayoutPlan readSkinLayout(const IniFile &skinIni);

// The anchor key of a Skin.ini section; missing or unreadable, the default.
SkinAnchor readSkinAnchor(const IniFile &skinIni, const QString &section);

// The job list's column widths: each column at least as wide as its caption
// needs (`captionWidths`), the room that takes from the first column, the
// title, as far as its own caption allows, so that the columns still fit
// where they did.
std::array<int, 5> fitColumnWidths(const std::array<int, 5> &planned, const std::array<int, 5> &captionWidths);

// The five popup menus that take the File section's colours, in order.
const QStringList &skinMenuNames();

}  // namespace tw
