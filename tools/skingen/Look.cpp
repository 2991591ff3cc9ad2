// SPDX-License-Identifier: GPL-2.0-or-later
#include "Look.h"

#include <QDir>
#include <QFileInfo>
#include <QPainterPath>

namespace look {

// A pixel size instead of a point size keeps the text size the same on screens of any resolution.
QFont font(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QImage canvas(int width, int height, const QColor &fill)
{
    // Format_RGB32 has no alpha channel, so the fill gives a fully opaque background.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

void prepare(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

// The rect is inset by half a pixel so a 1-pixel border falls on pixel centres inside rect. An
// invalid border colour draws the fill only.
void roundedBox(QPainter &painter, const QRectF &rect, qreal radius, const QColor &fill, const QColor &border)
{
    QPainterPath path;
    path.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(path, fill);
    if (border.isValid()) {
        painter.setPen(QPen(border, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
}

// Categories 1 to 14 index the table at category - 1, and any other number gets the fallback
// colour.
QColor categoryColor(int category)
{
    static const QColor colours[] = {QColor(0x2F, 0x80, 0xED), QColor(0xE0, 0x5A, 0x8A), QColor(0x64, 0x74, 0x8B),
                                     QColor(0x11, 0x18, 0x27), QColor(0x16, 0xA3, 0x4A), QColor(0x47, 0x55, 0x69),
                                     QColor(0x25, 0x63, 0xEB), QColor(0x15, 0x80, 0x3D), QColor(0xEA, 0x85, 0x0C),
                                     QColor(0x08, 0x91, 0xB2), QColor(0x7C, 0x3A, 0xED), QColor(0xDC, 0x26, 0x26),
                                     QColor(0xF5, 0x9E, 0x0B), QColor(0x0D, 0x94, 0x88)};
    if (category >= 1 && category <= 14)
        return colours[category - 1];
    return QColor(0x94, 0xA3, 0xB8);
}

bool save(const QImage &image, const QString &path)
{
    // Parent folders are created first so the save can work in a new output tree. The file is
    // always written as BMP, whatever its extension.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "BMP");
}

}  // namespace look
