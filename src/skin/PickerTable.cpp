// SPDX-License-Identifier: GPL-2.0-or-later
#include "PickerTable.h"

#include "profiles/ProfileCatalog.h"

#include <algorithm>

namespace tw::PickerTable {

namespace {

// Controls go into the list in this order: the video panel's 18 controls, numbered 1 to 18, then
// the audio panel's rows in the order listed, then each other catalog panel's controls, each
// numbered like the picture it shows.
QList<Control> buildControls()
{
    QList<Control> list;
    const int video[] = {8, 9, 103, 102, 105, 104, 11, 119, 122, 126, 125, 127, 110, 111, 114, 10, 6, 7};
    // The count of 18 must match the entries of video[]. Control i+1 shows video[i], and every
    // video control highlights.
    for (int i = 0; i < 18; ++i)
        list.append({i + 1, QStringLiteral("pl_video1"), video[i], true});

    struct AudioRow {
        int number, picture;
    };
    // A row whose picture is 0 shows no picture, so it gets no highlight either.
    for (const AudioRow row : {AudioRow{19, 15}, AudioRow{21, 17}, AudioRow{22, 18}, AudioRow{23, 19}, AudioRow{24, 20},
                               AudioRow{25, 21}, AudioRow{20, 0}, AudioRow{26, 0}})
        list.append({row.number, QStringLiteral("pl_audio1"), row.picture, row.picture != 0});

    // The other panels show the pictures of their own numbers, as the
    // catalog places them.
    const QList<int> withoutHighlight{98, 101, 117, 132};
    for (const PickerPanel &panel : kPickerPanels) {
        const QString name = QString::fromLatin1(panel.panel);
        // These two panels are skipped because their controls were added above, with numbers that
        // differ from their pictures.
        if (name == QLatin1String("pl_video1") || name == QLatin1String("pl_audio1"))
            continue;
        // Each picture from firstImage to lastImage, both included, becomes one control with the
        // same number. Only the numbers in withoutHighlight lack a hover picture.
        for (int n = panel.firstImage; n <= panel.lastImage; ++n)
            list.append({n, name, n, !withoutHighlight.contains(n)});
    }
    return list;
}

}  // namespace

const QList<Category> &categories()
{
    static const QList<Category> list = [] {
        QList<Category> categories;
        for (const PickerPanel &panel : kPickerPanels) {
            // A panel whose category is 0 or less adds no entry to the category column.
            if (panel.category > 0)
                categories.append({panel.category, QString::fromLatin1(panel.categoryImage),
                                   QString::fromLatin1(panel.panel), QString::fromLatin1(panel.categoryFile),
                                   QString::fromLatin1(panel.title)});
        }
        // Sorting by number lets category() index the list at number - 1. This relies on the
        // numbers running 1, 2, 3… with no gap or duplicate.
        std::sort(categories.begin(), categories.end(),
                  [](const Category &a, const Category &b) { return a.number < b.number; });
        return categories;
    }();
    return list;
}

const Category *category(int number)
{
    // With N categories, number N gives index N - 1, and N + 1 or 0 gives nullptr.
    if (number < 1 || number > categories().size())
        return nullptr;
    return &categories().at(number - 1);
}

const QStringList &panels()
{
    static const QStringList list = [] {
        QStringList names;
        for (const PickerPanel &panel : kPickerPanels)
            names.append(QString::fromLatin1(panel.panel));
        return names;
    }();
    return list;
}

const QList<Control> &controls()
{
    // The list is built once, on the first call. Because it stays the same static list, the
    // pointers that control() returns stay valid.
    static const QList<Control> list = buildControls();
    return list;
}

const Control *control(int number)
{
    // This is a linear search, and the first control with that number is returned.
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
    // Picture 0 marks controls that show nothing, so zero or less is refused before the search;
    // otherwise all of those controls would match.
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
    // Only the two scroll arrows have named files. Any other picture uses its number, so 102 gives
    // "102.bmp".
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
    // A number that is no category gives an empty path.
    return (highlighted ? QStringLiteral("images/main/move/") : QStringLiteral("images/main/general/")) + c->fileName;
}

QString badgePicture(int number)
{
    return QStringLiteral("images/main/%1.bmp").arg(number);
}

}  // namespace tw::PickerTable
