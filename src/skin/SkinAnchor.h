// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace tw {

// How one object of a skin follows a window that is larger than the form
// was drawn for. Each edge moves by a share of what the window gained in
// its direction, in per cent: 0 keeps the edge's distance from the left
// (top) of the window, 100 its distance from the right (bottom), 50 moves
// it by half. The default keeps every edge where it was drawn.
struct SkinAnchor {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    bool isFixed() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    bool operator==(const SkinAnchor &) const = default;
};

struct SkinAnchorParse {
    std::optional<SkinAnchor> anchor;
    QString error;  // why the words are not an anchor, when anchor is empty
};

// Reads the words of an anchor: any of `left`, `top`, `right`, `bottom`,
// each optionally followed by its share as `N%`. A bare `left`/`top` is
// 0 %, a bare `right`/`bottom` 100 %. Naming both edges of a direction makes
// the object grow between them; naming one moves the whole object with it;
// naming neither keeps it at the left (top). Blank words: the default.
SkinAnchorParse parseSkinAnchor(const QString &words);

// Where an object drawn at `designed` on a form of `designSize` lies in a
// window of `size`.
QRect placeAnchored(const QRect &designed, const SkinAnchor &anchor, const QSize &designSize, const QSize &size);

}  // namespace tw
