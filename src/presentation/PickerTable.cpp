/*
 * Holds the fixed tables of the profile picker: thirteen categories, each with its picture
 * control, panel and file; the list of panels; the numbered picture controls of every panel; and
 * four submenus. Each table is built once, on first use, and the lookups scan it. Picture paths
 * are formed from picture numbers, with the two arrow numbers mapped to files of their own.
 */
#include "PickerTable.h"

namespace tw::PickerTable {

namespace {

QList<Control> buildControls()
{
    QList<Control> list;
    // Controls 1 to 18 of pl_video1 show these pictures in this order, so control number and
    // picture differ: control 3 shows picture 103.
    const int video[] = {8, 9, 103, 102, 105, 104, 11, 119, 122, 126, 125, 127, 110, 111, 114, 10, 6, 7};
    for (int i = 0; i < 18; ++i)
        list.append({i + 1, QStringLiteral("pl_video1"), video[i], true});

    struct AudioRow {
        int number, picture;
    };
    // The audio controls are listed in their stacking order; the two with picture 0 show no
    // picture and do not highlight.
    for (const AudioRow row : {AudioRow{19, 15}, AudioRow{21, 17}, AudioRow{22, 18}, AudioRow{23, 19},
                               AudioRow{24, 20}, AudioRow{25, 21}, AudioRow{20, 0}, AudioRow{26, 0}})
        list.append({row.number, QStringLiteral("pl_audio1"), row.picture, row.picture != 0});

    struct Range {
        const char *panel;
        int first, last;
    };
    // In these panels each control's picture equals its number, from first to last inclusive:
    // pl_ipod holds controls 27 to 33.
    const Range ranges[] = {{"pl_ipod", 27, 33},   {"pl_iphone", 34, 40}, {"pl_gphone", 41, 45},
                            {"pl_appletv", 46, 52}, {"pl_psp", 53, 59},   {"pl_xbox", 60, 67},
                            {"pl_phone", 68, 74},  {"pl_win", 75, 82},    {"pl_pmp", 83, 90},
                            {"pl_hd", 91, 98},     {"pl_animation", 99, 101}, {"pl_avi", 102, 109},
                            {"pl_mpeg", 110, 117}, {"pl_mp4", 118, 124},  {"pl_mkv", 125, 132}};
    // Each of these is the last control of its panel (pl_hd, pl_animation, pl_mpeg, pl_mkv), and
    // does not highlight on hover.
    const QList<int> withoutHighlight{98, 101, 117, 132};
    for (const Range &range : ranges) {
        for (int n = range.first; n <= range.last; ++n)
            list.append({n, QString::fromLatin1(range.panel), n, !withoutHighlight.contains(n)});
    }
    return list;
}

}  // namespace

const QList<Category> &categories()
{
    static const QList<Category> list{
        {1, QStringLiteral("img_gvideo1"), QStringLiteral("pl_video1"), QStringLiteral("img_video1.bmp")},
        {2, QStringLiteral("img_audio1"), QStringLiteral("pl_audio1"), QStringLiteral("img_audio1.bmp")},
        {3, QStringLiteral("img_ipod"), QStringLiteral("pl_ipod"), QStringLiteral("img_ipod.bmp")},
        {4, QStringLiteral("img_iphone"), QStringLiteral("pl_iphone"), QStringLiteral("img_iphone.bmp")},
        {5, QStringLiteral("img_gphone"), QStringLiteral("pl_gphone"), QStringLiteral("img_gphone.bmp")},
        {6, QStringLiteral("img_appletv"), QStringLiteral("pl_appletv"), QStringLiteral("img_appletv.bmp")},
        {7, QStringLiteral("img_psp"), QStringLiteral("pl_psp"), QStringLiteral("img_psp.bmp")},
        {8, QStringLiteral("img_xbox"), QStringLiteral("pl_xbox"), QStringLiteral("img_xbox.bmp")},
        {9, QStringLiteral("img_phone"), QStringLiteral("pl_phone"), QStringLiteral("img_phone.bmp")},
        {10, QStringLiteral("img_win"), QStringLiteral("pl_win"), QStringLiteral("img_win.bmp")},
        {11, QStringLiteral("img_pmp"), QStringLiteral("pl_pmp"), QStringLiteral("img_pmp.bmp")},
        {12, QStringLiteral("img_hd"), QStringLiteral("pl_hd"), QStringLiteral("img_hd.bmp")},
        {13, QStringLiteral("img_animation"), QStringLiteral("pl_animation"), QStringLiteral("img_animation.bmp")},
    };
    return list;
}

const Category *category(int number)
{
    // Category numbers start at 1, so category(3) is the entry at index 2; any number out of 1 to
    // 13 gives null.
    if (number < 1 || number > categories().size())
        return nullptr;
    return &categories().at(number - 1);
}

const QStringList &panels()
{
    static const QStringList list{
        QStringLiteral("pl_video1"), QStringLiteral("pl_audio1"), QStringLiteral("pl_ipod"),
        QStringLiteral("pl_iphone"), QStringLiteral("pl_psp"), QStringLiteral("pl_phone"),
        QStringLiteral("pl_pmp"), QStringLiteral("pl_appletv"), QStringLiteral("pl_animation"),
        QStringLiteral("pl_gphone"), QStringLiteral("pl_win"), QStringLiteral("pl_xbox"),
        QStringLiteral("pl_hd"), QStringLiteral("pl_avi"), QStringLiteral("pl_mpeg"),
        QStringLiteral("pl_mp4"), QStringLiteral("pl_mkv")};
    return list;
}

const QList<Control> &controls()
{
    // Built on the first call; the returned references and pointers stay valid for the rest of the
    // program.
    static const QList<Control> list = buildControls();
    return list;
}

const Control *control(int number)
{
    // A linear scan; the first control with the number wins.
    for (const Control &c : controls()) {
        if (c.number == number)
            return &c;
    }
    return nullptr;
}

QList<Control> controlsOf(const QString &panel)
{
    QList<Control> result;
    for (const Control &c : controls()) {
        if (c.panel == panel)
            result.append(c);
    }
    return result;
}

QList<Control> controlsShowing(int picture)
{
    QList<Control> result;
    // Picture 0 stands for no picture, so it matches nothing rather than the audio controls
    // without one.
    if (picture <= 0)
        return result;
    for (const Control &c : controls()) {
        if (c.picture == picture)
            result.append(c);
    }
    return result;
}

const QList<SubMenu> &subMenus()
{
    // Each submenu names its panel and two numbers; 102, 110, 118 and 125 are the first controls
    // of those panels.
    static const QList<SubMenu> list{{QStringLiteral("pl_avi"), 2, 102},
                                     {QStringLiteral("pl_mpeg"), 3, 110},
                                     {QStringLiteral("pl_mp4"), 4, 118},
                                     {QStringLiteral("pl_mkv"), 5, 125}};
    return list;
}

const SubMenu *subMenuOf(const QString &panel)
{
    for (const SubMenu &m : subMenus()) {
        if (m.panel == panel)
            return &m;
    }
    return nullptr;
}

const SubMenu *subMenuWithMarker(int picture)
{
    for (const SubMenu &m : subMenus()) {
        if (m.marker == picture)
            return &m;
    }
    return nullptr;
}

namespace {

QString pictureFile(int picture)
{
    // The two arrow numbers have named files; every other picture is its number, e.g. 103.bmp.
    if (picture == kUpArrow)
        return QStringLiteral("up.bmp");
    if (picture == kDownArrow)
        return QStringLiteral("down.bmp");
    return QStringLiteral("%1.bmp").arg(picture);
}

}  // namespace

QString normalPicture(int picture)
{
    return QStringLiteral("images/sub/general/") + pictureFile(picture);
}

QString highlightPicture(int picture)
{
    return QStringLiteral("images/sub/move/") + pictureFile(picture);
}

QString categoryPicture(int number, bool highlighted)
{
    const Category *c = category(number);
    if (!c)
        return {};
    // Normal and highlighted category pictures share one file name in two folders; an unknown
    // number gives an empty path.
    return (highlighted ? QStringLiteral("images/main/move/") : QStringLiteral("images/main/general/")) +
           c->fileName;
}

QString badgePicture(int number)
{
    // The badge is named by the number alone, with no check that a category of that number exists.
    return QStringLiteral("images/main/%1.bmp").arg(number);
}

}  // namespace tw::PickerTable
