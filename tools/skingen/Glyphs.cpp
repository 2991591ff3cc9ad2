// SPDX-License-Identifier: GPL-2.0-or-later
#include "Glyphs.h"

#include <QPainterPath>
#include <cmath>

namespace look {

namespace {

// Glyphs are designed on a 24-unit grid and scaled into their box.
class Grid {
public:
    // Saves the painter state, then maps the 24-unit grid onto box; for a 48×48 box at (10,10),
    // grid point (12,12) lands at (34,34). The 1.8 pen is scaled too and becomes 3.6 pixels wide.
    Grid(QPainter &painter, const QRectF &box, const QColor &colour) : m_painter(painter)
    {
        m_painter.save();
        m_painter.translate(box.topLeft());
        m_painter.scale(box.width() / 24.0, box.height() / 24.0);
        m_pen = QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        m_painter.setPen(m_pen);
        m_painter.setBrush(Qt::NoBrush);
        m_colour = colour;
    }
    // Undoes everything the constructor and the glyph code changed, fonts included, so the
    // caller's pen, brush and transform come back once the glyph is drawn.
    ~Grid() { m_painter.restore(); }
    QPainter &p() { return m_painter; }
    // Fills with the stroke colour; every solid() in this file is followed by hollow(), so later
    // shapes stay outlines.
    void solid() { m_painter.setBrush(m_colour); }
    void hollow() { m_painter.setBrush(Qt::NoBrush); }
    // Draws a filled triangle with a round-joined outline, then goes back to no brush.
    void triangle(QPointF a, QPointF b, QPointF c)
    {
        solid();
        m_painter.drawPolygon(QPolygonF{a, b, c});
        hollow();
    }

private:
    QPainter &m_painter;
    QPen m_pen;
    QColor m_colour;
};

// Draws a page whose top-right corner is cut from (14,3) to (19,8); the polyline draws the folded
// flap inside that cut.
void document(Grid &g)
{
    QPainterPath path;
    path.moveTo(6, 3);
    path.lineTo(14, 3);
    path.lineTo(19, 8);
    path.lineTo(19, 21);
    path.lineTo(6, 21);
    path.closeSubpath();
    g.p().drawPath(path);
    g.p().drawPolyline(QPolygonF{{14, 3}, {14, 8}, {19, 8}});
}

// The tab is the step from (9,6) down to (11,8) before the outline runs on to the right edge.
void folder(Grid &g)
{
    QPainterPath path;
    path.moveTo(3, 6);
    path.lineTo(9, 6);
    path.lineTo(11, 8);
    path.lineTo(21, 8);
    path.lineTo(21, 19);
    path.lineTo(3, 19);
    path.closeSubpath();
    g.p().drawPath(path);
}

// Two strokes of length 2*half cross at centre; half 3 gives a cross 6 units wide.
void plus(Grid &g, QPointF centre, qreal half)
{
    g.p().drawLine(QPointF(centre.x() - half, centre.y()), QPointF(centre.x() + half, centre.y()));
    g.p().drawLine(QPointF(centre.x(), centre.y() - half), QPointF(centre.x(), centre.y() + half));
}

}  // namespace

// The name is compared exactly and case-sensitively, so "Bt_Convertstop" needs its capital B. A
// name that no branch matches draws nothing, while the painter is still saved and restored.
void drawGlyph(QPainter &painter, const QString &base, const QRectF &box, const QColor &colour)
{
    Grid g(painter, box, colour);
    QPainter &p = g.p();
    if (base == QLatin1String("bt_open")) {
        document(g);
        plus(g, {12.5, 14.5}, 3);
    } else if (base == QLatin1String("btn_folderopen")) {
        folder(g);
        plus(g, {12, 13.5}, 3);
    } else if (base == QLatin1String("bt_dvdopen")) {
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
        // Qt takes angles in sixteenths of a degree, so this arc starts at 100° and sweeps 60°
        // counter-clockwise inside the disc, as a highlight.
        p.drawArc(QRectF(6, 6, 12, 12), 100 * 16, 60 * 16);
    } else if (base == QLatin1String("bt_ifo")) {
        document(g);
        // The pixel size is in grid units and is scaled with the rest; in a 48-pixel box, 6 units
        // come out as 12 pixels.
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(6);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(6, 11, 13, 8), Qt::AlignCenter, QStringLiteral("IFO"));
    } else if (base == QLatin1String("bt_all") || base == QLatin1String("bt_none")) {
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 3, 3);
        // bt_none shares the box and gets no tick.
        if (base == QLatin1String("bt_all"))
            p.drawPolyline(QPolygonF{{8, 12}, {11, 15}, {16.5, 9}});
    } else if (base == QLatin1String("bt_remove")) {
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
    } else if (base == QLatin1String("bt_clear")) {
        p.drawLine(QPointF(4, 7), QPointF(20, 7));
        p.drawPolyline(QPolygonF{{9, 7}, {9, 4}, {15, 4}, {15, 7}});
        p.drawPolyline(QPolygonF{{6, 7}, {7, 20}, {17, 20}, {18, 7}});
        p.drawLine(QPointF(10, 11), QPointF(10, 16.5));
        p.drawLine(QPointF(14, 11), QPointF(14, 16.5));
    } else if (base == QLatin1String("bt_chapte")) {
        // Three rows at y 7, 12 and 17, each a dot at x 5 followed by a line.
        for (int row = 0; row < 3; ++row) {
            const qreal y = 7 + row * 5;
            p.drawPoint(QPointF(5, y));
            p.drawLine(QPointF(9, y), QPointF(20, y));
        }
    } else if (base == QLatin1String("bt_set")) {
        // Eight spokes at 45° steps run from radius 6.5 to 9.5; i = 2 gives the spoke from
        // (12,18.5) to (12,21.5), because y grows downward.
        for (int i = 0; i < 8; ++i) {
            const qreal a = i * M_PI / 4;
            p.drawLine(QPointF(12 + 6.5 * std::cos(a), 12 + 6.5 * std::sin(a)),
                       QPointF(12 + 9.5 * std::cos(a), 12 + 9.5 * std::sin(a)));
        }
        p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
        p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
    } else if (base == QLatin1String("bt_back")) {
        // The second triangle's tip meets the first one's base at x 12, so the two arrows join.
        g.triangle({12, 6}, {12, 18}, {4, 12});
        g.triangle({20, 6}, {20, 18}, {12, 12});
    } else if (base == QLatin1String("bt_next")) {
        g.triangle({4, 6}, {4, 18}, {12, 12});
        g.triangle({12, 6}, {12, 18}, {20, 12});
    } else if (base == QLatin1String("bt_play")) {
        g.triangle({7, 4.5}, {7, 19.5}, {19.5, 12});
    } else if (base == QLatin1String("bt_playstop")) {
        g.solid();
        p.drawRoundedRect(QRectF(6, 6, 12, 12), 2, 2);
        g.hollow();
    } else if (base == QLatin1String("bt_begin")) {
        p.drawPolyline(QPolygonF{{9, 4}, {5, 4}, {5, 20}, {9, 20}});
        g.triangle({9, 7.5}, {9, 16.5}, {18, 12});
    } else if (base == QLatin1String("bt_end")) {
        p.drawPolyline(QPolygonF{{15, 4}, {19, 4}, {19, 20}, {15, 20}});
        g.triangle({15, 7.5}, {15, 16.5}, {6, 12});
    } else if (base == QLatin1String("bt_images")) {
        p.drawRoundedRect(QRectF(3, 7, 18, 13), 2.5, 2.5);
        p.drawPolyline(QPolygonF{{8, 7}, {9.5, 4}, {14.5, 4}, {16, 7}});
        p.drawEllipse(QPointF(12, 13.5), 3.5, 3.5);
    } else if (base == QLatin1String("bt_web")) {
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawEllipse(QRectF(8, 3, 8, 18));
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
    } else if (base == QLatin1String("bt_start")) {
        g.triangle({8, 5}, {8, 19}, {19, 12});
    } else if (base == QLatin1String("Bt_Convertstop")) {
        g.solid();
        p.drawRoundedRect(QRectF(6.5, 6.5, 11, 11), 2, 2);
        g.hollow();
    }
}

// Categories 4 and 5 share a symbol, and so do 7 and 8; any other number outside 1 to 14 falls to
// the filled dot.
void drawCategoryGlyph(QPainter &painter, int category, const QRectF &box, const QColor &colour)
{
    Grid g(painter, box, colour);
    QPainter &p = g.p();
    switch (category) {
    case 1:  // general video: a film frame
        p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        g.triangle({10, 9}, {10, 15}, {15, 12});
        break;
    case 2:  // audio: a note
        p.drawLine(QPointF(15, 5), QPointF(15, 16));
        p.drawLine(QPointF(15, 5), QPointF(20, 7));
        g.solid();
        p.drawEllipse(QPointF(11.5, 17), 3.5, 3);
        g.hollow();
        break;
    case 3:  // music player
        p.drawRoundedRect(QRectF(6, 2.5, 12, 19), 2.5, 2.5);
        p.drawEllipse(QPointF(12, 15), 3, 3);
        p.drawRect(QRectF(8.5, 5, 7, 4.5));
        break;
    case 4:  // smartphone
    case 5:
        p.drawRoundedRect(QRectF(7, 2.5, 10, 19), 2.5, 2.5);
        p.drawLine(QPointF(10.5, 18.5), QPointF(13.5, 18.5));
        break;
    case 6:  // television
        p.drawRoundedRect(QRectF(3, 5, 18, 12), 2, 2);
        p.drawLine(QPointF(8, 20), QPointF(16, 20));
        break;
    case 7:  // handheld console
    case 8:
        p.drawRoundedRect(QRectF(2.5, 7, 19, 10), 5, 5);
        plus(g, {7.5, 12}, 2);
        p.drawPoint(QPointF(16, 11));
        p.drawPoint(QPointF(18, 13));
        break;
    case 9:  // phone
        p.drawRoundedRect(QRectF(7, 2.5, 10, 19), 2, 2);
        p.drawRect(QRectF(9, 5, 6, 6));
        break;
    case 10:  // pocket device with a stylus
        p.drawRoundedRect(QRectF(5, 3, 12, 18), 2, 2);
        p.drawLine(QPointF(20, 4), QPointF(20, 16));
        break;
    case 11:  // media player
        p.drawRoundedRect(QRectF(2.5, 6, 19, 12), 2.5, 2.5);
        g.triangle({10, 9.5}, {10, 14.5}, {14.5, 12});
        break;
    case 12: {  // high definition
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.drawRoundedRect(QRectF(2.5, 5, 19, 14), 2.5, 2.5);
        p.drawText(QRectF(2.5, 5, 19, 14), Qt::AlignCenter, QStringLiteral("HD"));
        break;
    }
    case 13:  // flash: a bolt
        // The two triangles overlap between y 10.5 and 13.5, so they read as one bolt.
        g.triangle({13, 2.5}, {6, 13.5}, {12, 13.5});
        g.triangle({11, 21.5}, {18, 10.5}, {12, 10.5});
        break;
    case 14: {  // current formats: a four-pointed spark
        // Each curve's control point sits close to the centre, which pulls the sides inward and
        // leaves four points at 2.5 and 21.5.
        QPainterPath spark;
        spark.moveTo(12, 2.5);
        spark.quadTo(13, 11, 21.5, 12);
        spark.quadTo(13, 13, 12, 21.5);
        spark.quadTo(11, 13, 2.5, 12);
        spark.quadTo(11, 11, 12, 2.5);
        p.drawPath(spark);
        break;
    }
    default:
        g.solid();
        p.drawEllipse(QPointF(12, 12), 4, 4);
        break;
    }
}

}  // namespace look
