// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace look {

// The symbol of an image button (by its picture base name, "bt_play", ...),
// drawn in a square box with strokes of one colour.
void drawGlyph(QPainter &painter, const QString &base, const QRectF &box, const QColor &colour);

// A small symbol for each category of the picker (1..14).
void drawCategoryGlyph(QPainter &painter, int category, const QRectF &box, const QColor &colour);

}  // namespace look
