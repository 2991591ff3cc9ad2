// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "SkinAnchor.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <variant>

namespace tw {

// What a skin file describes: forms, each with a background and named
// objects drawn on it. The format is documented in docs/skin-format.md.
enum class SkinObjectKind { Text, Button, Fill, ScrollBar, Picture };

struct SkinFontDef {
    QString family;  // empty: the application's font
    int pointSize = 9;
    bool bold = false;
};

struct SkinObjectDef {
    SkinObjectKind kind = SkinObjectKind::Fill;
    QString name;
    QRect rect;
    SkinAnchor anchor;  // how it follows a larger window
    int line = 0;  // where it is defined, for messages

    bool visible = true;
    QString parent;  // drawn only while this object is visible
    QString text;  // text objects and captions of buttons
    SkinFontDef font;
    QColor color;  // text colour, or the fill of a fill rectangle
    QColor hoverColor;  // text colour under the pointer (buttons)
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    QColor background;  // fill behind the object
    QColor hoverBackground;
    QColor pressedBackground;
    QColor border;
    int radius = 0;
    QString picture;  // normal picture (buttons, pictures, fills)
    QString hoverPicture;
    QString pressedPicture;
    QColor thumbColor;  // scroll bars
    int minimum = 0;
    int maximum = 100;
};

struct SkinFormDef {
    QString name;
    QSize size;
    QColor color;  // background colour under the picture
    QString background;  // background picture
    bool stretchBackground = false;  // scaled to the window, else drawn at its size
    QString titleBar;  // the object that stands for the window's title bar
    QList<SkinObjectDef> objects;
    int line = 0;

    const SkinObjectDef *object(const QString &name) const;
    // A window wearing the form may be made larger than its size only when
    // some object says how to follow it.
    bool isResizable() const;
};

struct SkinDocument {
    QString path;  // the skin file
    QString folder;  // pictures are relative to it
    QList<SkinFormDef> forms;

    const SkinFormDef *form(const QString &name) const;
    // A picture name of the file made absolute; empty stays empty.
    QString picturePath(const QString &picture) const;
};

struct SkinError {
    QString path;
    int line = 0;  // 0: the file as a whole
    QString message;

    // "path:line: message", the form a person can find the fault by.
    QString text() const;
};

using SkinParseResult = std::variant<SkinDocument, SkinError>;

SkinParseResult parseSkinText(const QString &text, const QString &path);
SkinParseResult loadSkinFile(const QString &path);

}  // namespace tw
