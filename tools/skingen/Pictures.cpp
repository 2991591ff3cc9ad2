// SPDX-License-Identifier: GPL-2.0-or-later
#include "Pictures.h"

#include "Glyphs.h"
#include "Look.h"
#include "profiles/ProfileCatalog.h"
#include "skin/PickerTable.h"

#include <QDir>
#include <QFontMetrics>
#include <QPainterPath>

namespace look {

namespace {

// Joins a name onto the images folder; the name may carry a subfolder, such as "main/3.bmp" or
// "skin/disc.bmp".
QString in(const QString &images, const QString &name)
{
    return QDir(images).filePath(name);
}

// Turns the result of save into a failure count of 1 or 0, so each maker can add the counts up and
// return the total.
int saved(const QImage &image, const QString &path)
{
    return save(image, path) ? 0 : 1;
}

enum class Style { Tool, Round, Primary, Stop };

// One row of the button table in makeButtons: base is both the file name stem and the glyph name
// passed to drawGlyph, and background fills the corners that the box or circle leaves bare.
struct ButtonSpec {
    const char *base;
    int width, height;
    Style style;
    // Where the glyph starts when the skin lays words beside it (Skin.ini
    // Caption keys); 0 centres it.
    int glyphLeft;
    QColor background;
};

// Paints the face for the state, then the glyph on top. Any state other than 1 or 2 draws like
// state 0, because every branch below falls through to its normal colours.
QImage button(const ButtonSpec &shape, int state)  // 0 normal, 1 under the pointer, 2 disabled
{
    QImage image = canvas(shape.width, shape.height, shape.background);
    QPainter p(&image);
    prepare(p);
    const QRectF area(0, 0, shape.width, shape.height);
    QColor glyph = kText;
    switch (shape.style) {
    case Style::Tool:
        // The one-pixel inset keeps the box's border inside the image so its outer edge is not cut
        // off.
        roundedBox(p, area.adjusted(1, 1, -1, -1), 8,
                   state == 1       ? kAccentSoft
                       : state == 2 ? QColor(0xF8, 0xF9, 0xFB)
                                    : kCard,
                   state == 1 ? kAccent : kLine);
        glyph = state == 1 ? kAccentDark : state == 2 ? kDisabled : kText;
        break;
    case Style::Round:
        p.setPen(state == 1 ? QPen(kAccent, 1) : QPen(kLine, 1));
        p.setBrush(state == 1 ? kAccentSoft : state == 2 ? kWindow : kCard);
        p.drawEllipse(area.adjusted(1.5, 1.5, -1.5, -1.5));
        glyph = state == 1 ? kAccentDark : state == 2 ? kDisabled : kText;
        break;
    case Style::Primary:
        roundedBox(p, area.adjusted(1, 1, -1, -1), 8,
                   state == 1       ? kAccentDark
                       : state == 2 ? QColor(0xB4, 0xCF, 0xF5)
                                    : kAccent);
        glyph = Qt::white;
        break;
    case Style::Stop:
        // Stop keeps the same face in states 0 and 2; only its glyph turns grey when disabled.
        roundedBox(p, area.adjusted(1, 1, -1, -1), 8, state == 1 ? QColor(0xFD, 0xEC, 0xEC) : kCard,
                   state == 1 ? kDanger : kLine);
        glyph = state == 2 ? kDisabled : kDanger;
        break;
    }
    // A glyphLeft of 0 draws a square glyph centred in the button, half the height for Round and
    // 52% otherwise. For example, a 44-pixel tool button gets g = 22.88 placed at 10.56, and a
    // 32-pixel round one gets g = 16 placed at 8.
    if (shape.glyphLeft == 0) {
        const qreal g = shape.style == Style::Round ? shape.height * 0.5 : shape.height * 0.52;
        drawGlyph(p, QString::fromLatin1(shape.base), QRectF((shape.width - g) / 2, (shape.height - g) / 2, g, g),
                  glyph);
    } else {
        // With a caption, the glyph has a fixed 18 pixels and starts at glyphLeft, centred
        // vertically. On the 40-pixel start button it spans x 20..38 with its top at 11, which
        // leaves the rest of the width for the words.
        const qreal g = 18;
        drawGlyph(p, QString::fromLatin1(shape.base), QRectF(shape.glyphLeft, (shape.height - g) / 2, g, g), glyph);
    }
    return image;
}

}  // namespace

int makeButtons(const QString &images)
{
    // Tool buttons sit on a card-coloured toolbar, so their corners use kCard, while the round
    // play buttons blend into kWindow.
    const QColor toolbar = kCard;
    const ButtonSpec buttonShapes[] = {
        {"bt_open", kToolButton, kToolButton, Style::Tool, 0, toolbar},
        {"btn_folderopen", kToolButton, kToolButton, Style::Tool, 0, toolbar},
        {"bt_dvdopen", kToolButton, kToolButton, Style::Tool, 0, toolbar},
        {"bt_ifo", kToolButton, kToolButton, Style::Tool, 0, toolbar},
        {"bt_all", kToolButton, kToolButton, Style::Tool, 0, toolbar},
        {"bt_none", kToolButton, kToolButton, Style::Tool, 0, toolbar},
        {"bt_remove", kToolButton, kToolButton, Style::Tool, 0, toolbar},
        {"bt_clear", kToolButton, kToolButton, Style::Tool, 0, toolbar},
        {"bt_chapte", kToolButton, kToolButton, Style::Tool, 0, toolbar},
        {"bt_set", kToolButton, kToolButton, Style::Tool, 0, toolbar},
        {"bt_web", kToolButton, kToolButton, Style::Tool, 0, toolbar},
        {"bt_back", kPlayButton, kPlayButton, Style::Round, 0, kWindow},
        {"bt_play", kPlayButton, kPlayButton, Style::Round, 0, kWindow},
        {"bt_next", kPlayButton, kPlayButton, Style::Round, 0, kWindow},
        {"bt_playstop", kPlayButton, kPlayButton, Style::Round, 0, kWindow},
        {"bt_begin", kPlayButton, kPlayButton, Style::Round, 0, kWindow},
        {"bt_end", kPlayButton, kPlayButton, Style::Round, 0, kWindow},
        {"bt_images", kPlayButton, kPlayButton, Style::Round, 0, kWindow},
        {"bt_start", 128, 40, Style::Primary, 20, kCard},
        {"Bt_Convertstop", 88, 40, Style::Stop, 14, kCard},
    };
    // Each spec writes three files: base.bmp (normal), base+"on".bmp (under the pointer) and
    // base+"D".bmp (disabled). For example, bt_play gives bt_play.bmp, bt_playon.bmp and
    // bt_playD.bmp, so the 20 specs can fail at most 60 times.
    int failures = 0;
    for (const ButtonSpec &shape : buttonShapes) {
        const QString base = QString::fromLatin1(shape.base);
        failures += saved(button(shape, 0), in(images, base + QStringLiteral(".bmp")));
        failures += saved(button(shape, 1), in(images, base + QStringLiteral("on.bmp")));
        failures += saved(button(shape, 2), in(images, base + QStringLiteral("D.bmp")));
    }
    return failures;
}

int makeLabels(const QString &images)
{
    // Bare cards: Skin.ini lays the words on them in the user's language.
    int failures = 0;
    // Each label is as tall as a tool button so it lines up with the row of tool buttons.
    for (const auto &[file, width] : {std::pair{"addfilelabel.bmp", 76}, std::pair{"addfolderlabel.bmp", 84}})
        failures += saved(canvas(width, kToolButton, kCard), in(images, QString::fromLatin1(file)));
    return failures;
}

namespace {

// The corner radius scales with the tile and the glyph is inset 16% on each side. An 18-pixel tile
// gets radius 4 and a 12.24-pixel glyph; a 16-pixel tile gets radius about 3.56.
void tile(QPainter &p, const QRectF &box, int category, const QColor &fill)
{
    roundedBox(p, box, box.width() / 4.5, fill);
    const qreal inset = box.width() * 0.16;
    drawCategoryGlyph(p, category, box.adjusted(inset, inset, -inset, -inset), Qt::white);
}

}  // namespace

int makeCategories(const QString &images)
{
    int failures = 0;
    // Writes two pictures per category, normal and highlighted. The highlighted one adds a 3-pixel
    // accent bar at the left edge, a bold title and a chevron, and it drops the bottom separator
    // line.
    for (const tw::PickerTable::Category &c : tw::PickerTable::categories()) {
        for (bool highlighted : {false, true}) {
            QImage image = canvas(kCategoryWidth, kCategoryHeight, highlighted ? kAccentSoft : kCard);
            QPainter p(&image);
            prepare(p);
            if (highlighted)
                p.fillRect(QRectF(0, 0, 3, kCategoryHeight), kAccent);
            tile(p, QRectF(10, 5, 18, 18), c.number, categoryColor(c.number));
            // A long title takes a smaller size rather than run into the chevron.
            int size = 12;
            // Shrinks the font one pixel at a time, from 12 down to no less than 9, until the
            // title fits the 100 pixels (150 - 50) between the tile and the chevron. A title still
            // too wide at 9 is drawn at 9.
            while (size > 9 && QFontMetrics(font(size, highlighted)).horizontalAdvance(c.title) > kCategoryWidth - 50)
                --size;
            p.setFont(font(size, highlighted));
            p.setPen(highlighted ? kAccentDark : kText);
            p.drawText(QRectF(36, 0, kCategoryWidth - 50, kCategoryHeight), Qt::AlignVCenter | Qt::AlignLeft, c.title);
            if (highlighted) {
                p.setPen(QPen(kAccent, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.drawPolyline(
                    QPolygonF{{kCategoryWidth - 14.0, 10}, {kCategoryWidth - 10.0, 14}, {kCategoryWidth - 14.0, 18}});
            } else {
                p.fillRect(QRectF(10, kCategoryHeight - 1, kCategoryWidth - 20, 1), QColor(0xF0, 0xF2, 0xF5));
            }
            // The painter must end before the image is saved, so that all painting has reached it;
            // the same holds in every maker below.
            p.end();
            // The picture path from PickerTable starts with the images folder, so mid drops as
            // many leading characters as "images/" has before joining onto the folder already
            // passed in.
            failures += saved(
                image,
                in(images,
                   tw::PickerTable::categoryPicture(c.number, highlighted).mid(QStringLiteral("images/").size())));
        }
    }
    return failures;
}

int makeBadges(const QString &images)
{
    int failures = 0;
    // Badges are numbered by count, 1 up to the number of categories, and saved as main/N.bmp.
    // Their background uses the same colour values as kWindow.
    for (int category = 1; category <= int(tw::PickerTable::categories().size()); ++category) {
        QImage image = canvas(16, 16, QColor(0xF3, 0xF5, 0xF9));
        QPainter p(&image);
        prepare(p);
        tile(p, QRectF(0, 0, 16, 16), category, categoryColor(category));
        p.end();
        failures += saved(image, in(images, QStringLiteral("main/%1.bmp").arg(category)));
    }
    return failures;
}

int makeProductName(const QString &images, const QString &baseName)
{
    // A 190×32 strip in the header colour: a 28-pixel accent square with a white right-pointing
    // triangle, then the name in bold 19-pixel type from x 38, saved as main/<baseName>.bmp.
    QImage image = canvas(190, 32, kHeader);
    QPainter p(&image);
    prepare(p);
    roundedBox(p, QRectF(0, 2, 28, 28), 7, kAccent);
    QPainterPath arrow;
    arrow.moveTo(10, 9);
    arrow.lineTo(21, 16);
    arrow.lineTo(10, 23);
    arrow.closeSubpath();
    p.fillPath(arrow, Qt::white);
    p.setFont(font(19, true));
    p.setPen(Qt::white);
    p.drawText(QRectF(38, 0, 150, 32), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Tarnwick"));
    p.end();
    return saved(image, in(images, QStringLiteral("main/") + baseName + QStringLiteral(".bmp")));
}

// The program's emblem, as the title shows it, for the notification area.
int makeTrayPicture(const QString &images)
{
    // The same emblem as in makeProductName, grown to 30 pixels with a one-pixel margin, without
    // the name.
    QImage image = canvas(32, 32, kHeader);
    QPainter p(&image);
    prepare(p);
    roundedBox(p, QRectF(1, 1, 30, 30), 7, kAccent);
    QPainterPath arrow;
    arrow.moveTo(11, 8);
    arrow.lineTo(23, 16);
    arrow.lineTo(11, 24);
    arrow.closeSubpath();
    p.fillPath(arrow, Qt::white);
    p.end();
    return saved(image, in(images, QStringLiteral("tray.bmp")));
}

namespace {

// The category a picture number belongs to, for the colour of its tag.
int categoryOfPicture(int picture)
{
    // A picture that some control shows takes the category whose panel matches the first such
    // control.
    const QList<tw::PickerTable::Control> shown = tw::PickerTable::controlsShowing(picture);
    if (!shown.isEmpty()) {
        for (const tw::PickerTable::Category &c : tw::PickerTable::categories()) {
            if (c.panel == shown.front().panel)
                return c.number;
        }
        return 1;  // the container sub-menus of general video
    }
    // Pictures that no control shows fall to category 2 for numbers 15..25 and to category 1 for
    // all others.
    return picture >= 15 && picture <= 25 ? 2 : 1;
}

struct CardText {
    QString tag;  // the file type, upper case
    QString title;
    QString detail;
};

// "iPod(320×240)MPEG-4 Codec(*.mp4)" -> MP4 / iPod / 320×240 · MPEG-4 Codec.
CardText cardText(const QString &displayName)
{
    CardText text;
    QString name = displayName;
    // The tag is whatever lies between the three characters "(*." and the last character. For
    // example, "Foo - Bar(*.avi)" gives the tag "AVI" and then the title "Foo" and the detail
    // "Bar". A name without "(*" keeps an empty tag.
    const qsizetype star = name.indexOf(QStringLiteral("(*"));
    if (star >= 0) {
        text.tag = name.mid(star + 3).chopped(1).toUpper();
        name = name.left(star).trimmed();
    }
    const qsizetype dash = name.indexOf(QStringLiteral(" - "));
    const qsizetype paren = name.indexOf(u'(');
    if (dash > 0) {
        text.title = name.left(dash).trimmed();
        text.detail = name.mid(dash + 3).trimmed();
    } else if (paren > 0) {
        text.title = name.left(paren).trimmed();
        QString rest = name.mid(paren + 1);
        rest.replace(u')', QStringLiteral(" · "));
        rest.replace(u'(', QStringLiteral(" · "));
        text.detail = rest.simplified();
        // A trailing ")" becomes " · ", and simplified leaves a lone "·" at the end, which this
        // loop strips.
        while (text.detail.endsWith(u'·'))
            text.detail = text.detail.chopped(1).trimmed();
    } else if (const qsizetype hyphen = name.indexOf(u'-'); hyphen > 0 && hyphen <= 6) {
        text.title = name.left(hyphen);
        text.detail = name.mid(hyphen + 1);
    } else {
        text.title = name;
    }
    return text;
}

QImage profileCard(int picture, bool highlighted)
{
    const std::optional<QString> name = tw::profileDisplayName(picture);
    // A picture number with no profile name gives a blank card, plain even when highlighted, so
    // empty picker slots stay empty.
    QImage image = canvas(kPickerWidth, kPictureHeight, highlighted && name ? kAccentSoft : kCard);
    if (!name)
        return image;
    QPainter p(&image);
    prepare(p);
    const CardText text = cardText(*name);
    if (highlighted)
        p.fillRect(QRectF(0, 0, 3, kPictureHeight), kAccent);
    else
        p.fillRect(QRectF(12, kPictureHeight - 1, kPickerWidth - 24, 1), QColor(0xF0, 0xF2, 0xF5));
    const QRectF tagBox(12, 10, 44, 28);
    roundedBox(p, tagBox, 6, categoryColor(categoryOfPicture(picture)));
    // Tags longer than three letters drop to 10 pixels so they fit the 44-pixel box.
    p.setFont(font(text.tag.size() > 3 ? 10 : 11, true));
    p.setPen(Qt::white);
    p.drawText(tagBox, Qt::AlignCenter, text.tag);

    const QRectF body(66, 0, kPickerWidth - 74, kPictureHeight);
    const QFont titleFont = font(12, true);
    const QFont detailFont = font(11);
    p.setPen(highlighted ? kAccentDark : kText);
    p.setFont(titleFont);
    // Elides the title to the body width of 166 pixels (240 - 74).
    const QString title = QFontMetrics(titleFont).elidedText(text.title, Qt::ElideRight, int(body.width()));
    // With no detail the title is centred on the card's height. Otherwise the title takes the band
    // from 7 to 25 and the detail, muted and elided, the band from 24 to 41.
    if (text.detail.isEmpty()) {
        p.drawText(body, Qt::AlignVCenter | Qt::AlignLeft, title);
    } else {
        p.drawText(QRectF(body.left(), 7, body.width(), 18), Qt::AlignVCenter | Qt::AlignLeft, title);
        p.setFont(detailFont);
        p.setPen(kMuted);
        p.drawText(QRectF(body.left(), 24, body.width(), 17), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(detailFont).elidedText(text.detail, Qt::ElideRight, int(body.width())));
    }
    return image;
}

}  // namespace

int makeProfilePictures(const QString &images)
{
    int failures = 0;
    // Draws every picture number from 1 up to kPickerImages except the two arrow slots, which
    // makeArrows fills.
    for (int picture = 1; picture <= tw::kPickerImages; ++picture) {
        if (picture == tw::PickerTable::kUpArrow || picture == tw::PickerTable::kDownArrow)
            continue;
        failures += saved(profileCard(picture, false),
                          in(images, tw::PickerTable::normalPicture(picture).mid(QStringLiteral("images/").size())));
        failures += saved(profileCard(picture, true),
                          in(images, tw::PickerTable::highlightPicture(picture).mid(QStringLiteral("images/").size())));
    }
    return failures;
}

int makeArrows(const QString &images)
{
    int failures = 0;
    for (int arrow : {tw::PickerTable::kUpArrow, tw::PickerTable::kDownArrow}) {
        for (bool highlighted : {false, true}) {
            QImage image = canvas(kPickerWidth, kArrowHeight, highlighted ? kAccentSoft : QColor(0xF7, 0xF8, 0xFB));
            QPainter p(&image);
            prepare(p);
            p.setPen(QPen(highlighted ? kAccent : kMuted, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // Each arrow is a 12-pixel-wide chevron spanning y 7..13 in the 20-pixel strip,
            // centred at x 120.
            const qreal c = kPickerWidth / 2.0;
            if (arrow == tw::PickerTable::kUpArrow)
                p.drawPolyline(QPolygonF{{c - 6, 13}, {c, 7}, {c + 6, 13}});
            else
                p.drawPolyline(QPolygonF{{c - 6, 7}, {c, 13}, {c + 6, 7}});
            p.end();
            const QString relative =
                highlighted ? tw::PickerTable::highlightPicture(arrow) : tw::PickerTable::normalPicture(arrow);
            failures += saved(image, in(images, relative.mid(QStringLiteral("images/").size())));
        }
    }
    return failures;
}

int makeBackdrop(const QString &images)
{
    // No antialiasing here, so the one-pixel border lands on whole pixels. Drawing to width - 1
    // and height - 1 keeps the right and bottom edges inside the image.
    QImage image = canvas(kPickerWidth, kPickerHeight, kCard);
    QPainter p(&image);
    p.setPen(kLine);
    p.drawRect(0, 0, kPickerWidth - 1, kPickerHeight - 1);
    p.end();
    return saved(image, in(images, QStringLiteral("pickerback.bmp")));
}

int makeWaitPicture(const QString &images)
{
    // Draws the disc glyph of bt_dvdopen in the accent colour on a soft rounded square.
    QImage image = canvas(48, 48, kCard);
    QPainter p(&image);
    prepare(p);
    roundedBox(p, QRectF(0, 0, 48, 48), 12, kAccentSoft);
    drawGlyph(p, QStringLiteral("bt_dvdopen"), QRectF(10, 10, 28, 28), kAccent);
    p.end();
    return saved(image, in(images, QStringLiteral("skin/disc.bmp")));
}

}  // namespace look
