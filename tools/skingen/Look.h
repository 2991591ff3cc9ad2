// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

// The one design of the default look: its colours, fonts and the few
// drawing helpers every picture shares.
namespace look {

inline const QColor kHeader(0x1E, 0x25, 0x33);
inline const QColor kHeaderText(0xC9, 0xD1, 0xDE);
inline const QColor kWindow(0xF3, 0xF5, 0xF9);
inline const QColor kCard(0xFF, 0xFF, 0xFF);
inline const QColor kLine(0xDF, 0xE4, 0xEC);
inline const QColor kText(0x1F, 0x29, 0x37);
inline const QColor kMuted(0x6B, 0x72, 0x80);
inline const QColor kDisabled(0xB9, 0xC0, 0xCB);
inline const QColor kAccent(0x2F, 0x80, 0xED);
inline const QColor kAccentDark(0x1C, 0x66, 0xC9);
inline const QColor kAccentSoft(0xE8, 0xF1, 0xFD);
inline const QColor kDanger(0xE5, 0x48, 0x4D);

// Sizes the layout (Skin.ini) is written for.
constexpr int kToolButton = 44;
constexpr int kPlayButton = 32;
constexpr int kPickerWidth = 240;
constexpr int kPictureHeight = 48;
constexpr int kArrowHeight = 20;
constexpr int kPickerHeight = 358;
constexpr int kCategoryWidth = 150;
constexpr int kCategoryHeight = 28;

QFont font(int pixelSize, bool bold = false);
// An opaque picture filled with one colour, ready to paint on.
QImage canvas(int width, int height, const QColor &fill);
// A painter with antialiasing on.
void prepare(QPainter &painter);
void roundedBox(QPainter &painter, const QRectF &rect, qreal radius, const QColor &fill,
                const QColor &border = QColor());
// The colour of a category (1..14; others are neutral).
QColor categoryColor(int category);

bool save(const QImage &image, const QString &path);

}  // namespace look
