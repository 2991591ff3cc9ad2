// SPDX-License-Identifier: GPL-2.0-or-later
#include "SkinWindowPlace.h"

#include "platform/IniFile.h"

#include <QString>
#include <algorithm>

namespace tw {

namespace {

const QString kSection = QStringLiteral("Window");

// Keeps a span inside the area, or at the area's start when it cannot fit: in an area 0..1920, a
// span of 800 at 1500 is moved to 1120, and one of 2000 is placed at 0.
int placed(int at, int length, int areaStart, int areaLength)
{
    if (length >= areaLength)
        return areaStart;
    return std::clamp(at, areaStart, areaStart + areaLength - length);
}

}  // namespace

std::optional<WindowPlace> readWindowPlace(const IniFile &settings)
{
    const QRect geometry(settings.readInt(kSection, QStringLiteral("Left"), 0),
                         settings.readInt(kSection, QStringLiteral("Top"), 0),
                         settings.readInt(kSection, QStringLiteral("Width"), 0),
                         settings.readInt(kSection, QStringLiteral("Height"), 0));
    // Missing keys read as 0, so a zero or negative width or height means no place was kept.
    if (geometry.width() <= 0 || geometry.height() <= 0)
        return std::nullopt;
    return WindowPlace{geometry, settings.readBool(kSection, QStringLiteral("Maximized"), false)};
}

bool writeWindowPlace(IniFile &settings, const WindowPlace &place)
{
    // All five writes go through one batch, and the result is that of its commit.
    IniFile::Batch batch(settings);
    settings.writeInt(kSection, QStringLiteral("Left"), place.geometry.x());
    settings.writeInt(kSection, QStringLiteral("Top"), place.geometry.y());
    settings.writeInt(kSection, QStringLiteral("Width"), place.geometry.width());
    settings.writeInt(kSection, QStringLiteral("Height"), place.geometry.height());
    settings.writeInt(kSection, QStringLiteral("Maximized"), place.maximized ? 1 : 0);
    return batch.commit();
}

QRect fitWindowPlace(const QRect &kept, const QSize &least, bool resizable, const QRect &screenArea)
{
    // Kept 3000x900 on a resizable window, with a 1920x1040 screen area and a least size of
    // 800x600, gives 1920x900.
    const QSize size = resizable ? kept.size().boundedTo(screenArea.size()).expandedTo(least) : least;
    return QRect(placed(kept.x(), size.width(), screenArea.x(), screenArea.width()),
                 placed(kept.y(), size.height(), screenArea.y(), screenArea.height()), size.width(), size.height());
}

}  // namespace tw
