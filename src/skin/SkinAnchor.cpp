// SPDX-License-Identifier: GPL-2.0-or-later
#include "SkinAnchor.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <cmath>

namespace tw {

namespace {

// One edge while the words are read. `given` records that the edge was named, and `share` starts
// at defaultShare when no N% follows the edge.
struct Edge {
    const char *word;
    int defaultShare;
    bool given = false;
    int share = 0;
};

// A share such as "50%", or nothing when the word is not one.
std::optional<int> shareOf(const QString &word)
{
    // Only a word ending in % is taken as a share. "x%" gives nothing here, then fails the edge
    // lookup and is reported as an unknown edge.
    if (!word.endsWith(u'%'))
        return std::nullopt;
    bool ok = false;
    const int value = word.chopped(1).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// The two edges of one direction: a single named edge carries the other
// along, so that the object keeps its size.
std::pair<int, int> sharesOf(const Edge &near, const Edge &far)
{
    // For example, "right" alone gives {100, 100}: both edges move by the whole gain, so the
    // object keeps its width. Naming neither edge gives {0, 0}.
    if (near.given && far.given)
        return {near.share, far.share};
    if (far.given)
        return {far.share, far.share};
    if (near.given)
        return {near.share, near.share};
    return {0, 0};
}

int moved(int gained, int share)
{
    // With a gain of 30 and a share of 50 the edge moves 15. A gain of 25 at 50% gives 12.5, which
    // lround rounds away from zero to 13.
    return static_cast<int>(std::lround(gained * share / 100.0));
}

}  // namespace

SkinAnchorParse parseSkinAnchor(const QString &text)
{
    std::array<Edge, 4> edges{{{"left", 0}, {"top", 0}, {"right", 100}, {"bottom", 100}}};
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    Edge *last = nullptr;
    for (const QString &word : words) {
        if (const auto share = shareOf(word)) {
            // `last` is cleared once a share is used, so "left 20% 30%" fails here as a share that
            // follows no edge.
            if (!last)
                return {std::nullopt, QStringLiteral("\"%1\" follows no edge").arg(word)};
            if (*share < 0 || *share > 100)
                return {std::nullopt, QStringLiteral("a share must lie from 0% to 100%, not \"%1\"").arg(word)};
            last->share = *share;
            last = nullptr;
            continue;
        }
        Edge *edge = nullptr;
        for (Edge &e : edges) {
            if (word == QLatin1String(e.word))
                edge = &e;
        }
        if (!edge)
            return {std::nullopt,
                    QStringLiteral("unknown edge \"%1\" (use left, top, right, bottom, each with an optional N%)")
                        .arg(word)};
        if (edge->given)
            return {std::nullopt, QStringLiteral("the edge \"%1\" is named twice").arg(word)};
        edge->given = true;
        edge->share = edge->defaultShare;
        last = edge;
    }
    SkinAnchor anchor;
    std::tie(anchor.left, anchor.right) = sharesOf(edges[0], edges[2]);
    std::tie(anchor.top, anchor.bottom) = sharesOf(edges[1], edges[3]);
    // "left 80% right 20%" is rejected here, because as the window grew the left edge would
    // overtake the right one.
    if (anchor.left > anchor.right || anchor.top > anchor.bottom)
        return {std::nullopt, QStringLiteral("an edge would move past the edge across from it")};
    return {anchor, {}};
}

QRect placeAnchored(const QRect &designed, const SkinAnchor &anchor, const QSize &designSize, const QSize &size)
{
    // These gains are negative when the window is smaller than the form, and the edges then move
    // back by the same shares.
    const int wider = size.width() - designSize.width();
    const int taller = size.height() - designSize.height();
    const int left = designed.left() + moved(wider, anchor.left);
    // `right` is the first column past the object, so the width is right - left. For a designed
    // left of 10 and width 100, with 40 gained, left 0% and right 100%: left stays 10, right
    // becomes 150, and the width is 140.
    const int right = designed.left() + designed.width() + moved(wider, anchor.right);
    const int top = designed.top() + moved(taller, anchor.top);
    const int bottom = designed.top() + designed.height() + moved(taller, anchor.bottom);
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace tw
