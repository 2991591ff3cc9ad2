// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tw {

// The profile picker's pictures: the category column, the panels and every
// profile picture control with the picture number it shows. Picture numbers
// are profile indexes; 133 and 134 are the scroll arrows.
namespace PickerTable {

constexpr int kUpArrow = 133;
constexpr int kDownArrow = 134;
constexpr int kPictureHeight = 48;

struct Category {
    int number;  // 1..14
    QString imageControl;
    QString panel;
    QString fileName;  // in images/main/general and images/main/move
    QString title;  // English; lug.ini [Texts] translates it
};

struct Control {
    int number;  // N of btim_N
    QString panel;
    int picture;  // 0: the control shows no picture
    bool highlights;  // has a hover highlight
    QString name() const { return QStringLiteral("btim_%1").arg(number); }
};

struct SubMenu {
    QString panel;  // pl_avi, pl_mpeg, pl_mp4, pl_mkv
    int marker;  // 2, 3, 4, 5
    int firstPicture;  // 102, 110, 118, 125
};

const QList<Category> &categories();
// nullptr outside the category numbers.
const Category *category(int number);

// The profile panels, as the profile catalog lists them.
const QStringList &panels();
// All controls, each panel's controls top to bottom.
const QList<Control> &controls();
const Control *control(int number);
// The controls of a panel, top to bottom.
QList<Control> controlsOf(const QString &panel);
// Every control that shows a picture (two for a picture shown twice).
QList<Control> controlsShowing(int picture);

const QList<SubMenu> &subMenus();
// The sub-menu a panel is, or nullptr.
const SubMenu *subMenuOf(const QString &panel);
// The sub-menu whose marker a picture number is, or nullptr.
const SubMenu *subMenuWithMarker(int picture);

// Relative paths below the app folder.
QString normalPicture(int picture);  // images/sub/general/P.bmp, up.bmp, down.bmp
QString highlightPicture(int picture);  // images/sub/move/...
QString categoryPicture(int category, bool highlighted);
QString badgePicture(int category);  // images/main/C.bmp

}  // namespace PickerTable

}  // namespace tw
