// SPDX-License-Identifier: GPL-2.0-or-later
#include "SkinCaption.h"

#include "SkinColor.h"
#include "platform/IniFile.h"

#include <QFontMetrics>
#include <QPainter>

namespace tw {

namespace {

constexpr int kLeastPixelSize = 8;

}  // namespace

std::optional<SkinCaption> readSkinCaption(const IniFile &skinIni, const QString &section)
{
    const QString text = skinIni.readString(section, QStringLiteral("Caption"), QString());
    // A missing or empty Caption means no caption, and the other caption keys are then not read.
    if (text.isEmpty())
        return std::nullopt;
    SkinCaption caption;
    caption.text = text;
    auto integer = [&](const char *key, int def) { return skinIni.readInt(section, QLatin1String(key), def); };
    // A width or height of 0 here makes paintSkinCaption stretch the area to the control's edge.
    caption.area = QRect(integer("CaptionLeft", 0), integer("CaptionTop", 0), integer("CaptionWidth", 0),
                         integer("CaptionHeight", 0));
    const QString align = skinIni.readString(section, QStringLiteral("CaptionAlign"), QString()).toLower();
    // Any other CaptionAlign value, including none, keeps caption.align as it was initialised.
    if (align == QLatin1String("left"))
        caption.align = Qt::AlignLeft | Qt::AlignVCenter;
    else if (align == QLatin1String("right"))
        caption.align = Qt::AlignRight | Qt::AlignVCenter;
    // A FontSize below 8 is raised to 8, and a missing one keeps the default pixelSize.
    caption.pixelSize = qMax(kLeastPixelSize, integer("FontSize", caption.pixelSize));
    caption.bold = skinIni.readBool(section, QStringLiteral("FontBold"), false);
    auto colour = [&](const char *key) {
        return readSkinColor(skinIni, section, QLatin1String(key), QString()).value_or(QColor());
    };
    // The main colour falls back to black. A hover or disabled colour that is absent stays an
    // invalid QColor, and SkinButton then uses the main colour.
    caption.color = readSkinColor(skinIni, section, QStringLiteral("CaptionColor"), QStringLiteral("clBlack"))
                        .value_or(QColor(Qt::black));
    caption.hoverColor = colour("CaptionHoverColor");
    caption.disabledColor = colour("CaptionDisabledColor");
    return caption;
}

void paintSkinCaption(QPainter &painter, const QSize &control, const SkinCaption &caption, const QColor &colour)
{
    QRect area = caption.area;
    // In a 100×20 control, an area of (4, 2, 0, 0) gets right 99 and bottom 19, so it becomes
    // 96×18.
    if (area.width() <= 0)
        area.setRight(control.width() - 1);
    if (area.height() <= 0)
        area.setBottom(control.height() - 1);
    if (area.width() <= 0 || caption.text.isEmpty())
        return;
    QFont font = painter.font();
    font.setBold(caption.bold);
    int size = caption.pixelSize;
    font.setPixelSize(size);
    // The font shrinks one pixel at a time, down to 8. Text that is still too wide is then elided
    // with an ellipsis.
    while (size > kLeastPixelSize && QFontMetrics(font).horizontalAdvance(caption.text) > area.width())
        font.setPixelSize(--size);
    // Saving and restoring the painter's state keeps this font and pen from reaching the caller's
    // later drawing.
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(area, int(caption.align),
                     QFontMetrics(font).elidedText(caption.text, Qt::ElideRight, area.width()));
    painter.restore();
}

}  // namespace tw
