// SPDX-License-Identifier: GPL-2.0-or-later
#include "skin/SkinAnchor.h"
#include "skin/SkinFile.h"
#include "skin/SkinForm.h"

#include <gtest/gtest.h>

using namespace tw;

namespace {

// The size the forms are designed at; placeAnchored grows rectangles by the difference between
// this size and the window's size.
const QSize kDesign(880, 600);

// Parses words that must be accepted; on failure it marks the test failed with the parser's error
// and returns a default anchor so the caller can go on.
SkinAnchor anchorOf(const char *words)
{
    const SkinAnchorParse parsed = parseSkinAnchor(QString::fromUtf8(words));
    EXPECT_TRUE(parsed.anchor.has_value()) << words << ": " << parsed.error.toStdString();
    return parsed.anchor.value_or(SkinAnchor{});
}

}  // namespace

TEST(SkinAnchor, ReadsEdgesAndTheirShares)
{
    struct Case {
        const char *words;
        SkinAnchor anchor;
    };
    // Each anchor holds the share of the window's growth that the left, right, top and bottom
    // edges move by, in that order. Right alone gives {100, 100, 0, 0}: both edges move the full
    // growth, and the object slides without resizing. An edge named alone pulls the unnamed edge
    // across along with it. A percent after an edge sets that edge's share, and word order and
    // extra whitespace do not matter.
    const Case cases[] = {
        {"", {0, 0, 0, 0}},
        {"left top", {0, 0, 0, 0}},
        {"right", {100, 100, 0, 0}},
        {"bottom", {0, 0, 100, 100}},
        {"left right", {0, 100, 0, 0}},
        {"left top right bottom", {0, 100, 0, 100}},
        {"  bottom   top\tright  ", {100, 100, 0, 100}},
        {"left top right 50% bottom", {0, 50, 0, 100}},
        {"left 50% top right bottom", {50, 100, 0, 100}},
        {"right 50%", {50, 50, 0, 0}},
        {"left 75% right 75% top 50% bottom 50%", {75, 75, 50, 50}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(anchorOf(c.words), c.anchor);
    }
}

TEST(SkinAnchor, RefusesWordsThatSayNoPlace)
{
    struct Case {
        const char *words;
        const char *message;
    };
    // Edge names are lowercase only and a percent must follow an edge word. Shares lie from 0% to
    // 100%, each edge may be named once, and a near edge may not take a larger share than the edge
    // across from it, as left 60% right 40% would.
    const Case cases[] = {
        {"left middle", "unknown edge \"middle\""},
        {"Left", "unknown edge"},
        {"50% left", "follows no edge"},
        {"left 50% 60%", "follows no edge"},
        {"right 120%", "from 0% to 100%"},
        {"right -5%", "from 0% to 100%"},
        {"top top", "named twice"},
        {"left 60% right 40%", "past the edge across"},
        {"top 50% bottom 20%", "past the edge across"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.words);
        const SkinAnchorParse parsed = parseSkinAnchor(QString::fromUtf8(c.words));
        EXPECT_FALSE(parsed.anchor.has_value());
        EXPECT_TRUE(parsed.error.contains(QString::fromUtf8(c.message))) << parsed.error.toStdString();
    }
}

TEST(SkinAnchor, PlacesARectangleInTheWindowsSize)
{
    struct Case {
        const char *words;
        QRect designed;
        QSize size;
        QRect placed;
    };
    // With 880x600 designed and 1280x800 shown, the growth is 400 by 200. Left 0% and right 50%
    // keep x at 16 and widen 540 by 200 to 740, while bottom at 100% adds the full 200 to the
    // height, 296 to 496. Left and right at 75% shift x by 300, from 692 to 992, and top and
    // bottom at 50% shift y by 100, from 196 to 296.
    const Case cases[] = {
        {"left top", {16, 124, 540, 296}, {1280, 800}, {16, 124, 540, 296}},
        {"left top right 50% bottom", {16, 124, 540, 296}, {1280, 800}, {16, 124, 740, 496}},
        {"left 50% top right bottom", {572, 124, 292, 219}, {1280, 800}, {772, 124, 492, 419}},
        {"right bottom", {628, 510, 128, 40}, {1280, 800}, {1028, 710, 128, 40}},
        {"left right bottom", {0, 568, 880, 32}, {1000, 700}, {0, 668, 1000, 32}},
        {"left 75% right 75% top 50% bottom 50%", {692, 196, 52, 52}, {1280, 800}, {992, 296, 52, 52}},
        // Half of an odd gain is rounded the same way for both edges, so
        // the size holds.
        {"right 50% bottom 50%", {10, 10, 20, 20}, {881, 601}, {11, 11, 20, 20}},
        {"left top right bottom", {16, 124, 540, 296}, kDesign, {16, 124, 540, 296}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(placeAnchored(c.designed, anchorOf(c.words), kDesign, c.size), c.placed);
    }
}

TEST(SkinAnchor, AFormsObjectsFollowTheWindowAndAFillKeepsItsShareOfAGrowingTrack)
{
    // A 400 by 300 form with two fills stretched along the bottom, a close button pinned to the
    // top right and an unanchored text; growing it to 600 by 400 adds 200 across and 100 down.
    const SkinParseResult parsed = parseSkinText(QStringLiteral("form f\n"
                                                                "  size 400 300\n"
                                                                "fill track 100 250 200 4\n"
                                                                "  anchor left right bottom\n"
                                                                "fill pos 100 250 200 4\n"
                                                                "  anchor left right bottom\n"
                                                                "button close 370 4 24 24\n"
                                                                "  anchor right top\n"
                                                                "text still 10 10 50 20\n"),
                                                 QStringLiteral("/skins/f.skn"));
    ASSERT_TRUE(std::holds_alternative<SkinDocument>(parsed));
    const SkinDocument &doc = std::get<SkinDocument>(parsed);
    // With edges anchored to move, the form reports itself resizable.
    EXPECT_TRUE(doc.forms.front().isResizable());
    SkinForm form(doc, doc.forms.front());
    SkinObject *pos = form.object(QStringLiteral("pos"));
    // A quarter of the track, as the program sets it on the form as drawn.
    pos->setWholeWidth(200);
    pos->setRect(QRect(100, 250, 50, 4));
    EXPECT_EQ(pos->rect(), QRect(100, 250, 50, 4));

    // Resizing moves the track down by 100 and widens it to 400. Pos keeps its quarter, now 100 of
    // 400, and close slides right by 200 to 570, while designSize still reports the design size.
    form.setSize(QSize(600, 400));
    EXPECT_EQ(form.designSize(), QSize(400, 300));
    EXPECT_EQ(form.object(QStringLiteral("track"))->rect(), QRect(100, 350, 400, 4));
    EXPECT_EQ(pos->rect(), QRect(100, 350, 100, 4));
    EXPECT_EQ(form.object(QStringLiteral("close"))->rect(), QRect(570, 4, 24, 24));
    EXPECT_EQ(form.object(QStringLiteral("still"))->rect(), QRect(10, 10, 50, 20));
    EXPECT_EQ(form.objectAt(QPoint(580, 10)), form.object(QStringLiteral("close")));
    // Hit testing uses the placed rectangles, so the close button's old spot at 380 is now empty.
    EXPECT_EQ(form.objectAt(QPoint(380, 10)), nullptr);

    // Set again while the window is large, the share follows at once.
    pos->setRect(QRect(100, 250, 100, 4));
    EXPECT_EQ(pos->rect(), QRect(100, 350, 200, 4));
    EXPECT_EQ(pos->designRect(), QRect(100, 250, 100, 4));
}

TEST(SkinAnchor, AFormWithoutAnchorsIsNotResizable)
{
    // Left top alone leaves every share at zero, so nothing would move and the form stays fixed.
    const SkinParseResult parsed = parseSkinText(QStringLiteral("form f\n  size 40 30\nfill a 1 2 3 4\n"
                                                                "  anchor left top\n"),
                                                 QStringLiteral("/skins/f.skn"));
    ASSERT_TRUE(std::holds_alternative<SkinDocument>(parsed));
    EXPECT_FALSE(std::get<SkinDocument>(parsed).forms.front().isResizable());
}
