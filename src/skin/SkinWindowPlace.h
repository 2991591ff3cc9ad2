// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <optional>

namespace tw {

class IniFile;

// Where the main window was and whether it filled the screen, kept in the
// settings between runs (section Window: Left, Top, Width, Height,
// Maximized). `geometry` is the window's place when not maximised.
struct WindowPlace {
    QRect geometry;
    bool maximized = false;
    bool operator==(const WindowPlace &) const = default;
};

// Nothing when the settings hold no usable place.
std::optional<WindowPlace> readWindowPlace(const IniFile &settings);
bool writeWindowPlace(IniFile &settings, const WindowPlace &place);

// A kept place made to suit the screen it comes back on: the size no
// smaller than `least` (exactly `least` for a window of fixed size) and no
// larger than the screen's free area, and the window wholly on that area.
QRect fitWindowPlace(const QRect &kept, const QSize &least, bool resizable, const QRect &screenArea);

}  // namespace tw
