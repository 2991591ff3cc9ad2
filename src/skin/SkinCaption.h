// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <optional>

class QPainter;

namespace tw {

class IniFile;

// Words that Skin.ini lays over a control's picture, so that pictures carry
// no language and the words follow lug.ini.
struct SkinCaption {
    QString text;
    QRect area;  // within the control; empty means the whole control
    Qt::Alignment align = Qt::AlignCenter;
    int pixelSize = 12;
    bool bold = false;
    QColor color = Qt::black;
    QColor hoverColor;  // invalid: color
    QColor disabledColor;  // invalid: color
};

// The caption keys of one Skin.ini section (Caption, CaptionLeft, CaptionTop,
// CaptionWidth, CaptionHeight, CaptionAlign (left, center or right),
// FontSize, FontBold, CaptionColor, CaptionHoverColor, CaptionDisabledColor);
// nothing when it has no Caption.
std::optional<SkinCaption> readSkinCaption(const IniFile &skinIni, const QString &section);

// Draws the caption in its area of a control of the given size, vertically
// centred. A text too wide for the area is drawn smaller, down to a readable
// least size, and only then cut short with an ellipsis.
void paintSkinCaption(QPainter &painter, const QSize &control, const SkinCaption &caption, const QColor &colour);

}  // namespace tw
