// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/LanguageText.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tw {

class IniFile;

// lug.ini: every text the user reads, looked up by section and English key,
// the key (or the text given with it) being the English default.

enum class UiTextTarget {
    MenuItem,  // the caption of a menu item
    Column,  // a caption of the job list's columns; index 0..4
    Caption,  // a label, group box, button or window caption
    Choice,  // an entry of one of the settings lists; the list is cleared first
    ToolTip,
};

struct UiTextEntry {
    QString section;
    QString key;
    QString defaultText;
    UiTextTarget target;
    QString object;  // the object name of the control or list
    int index = 0;  // columns and list entries
};

// The lookups that applyUiTexts makes, in the order it makes them.
const std::vector<UiTextEntry> &uiTextTable();

// Every section and key that the program looks up in lug.ini, the ones that
// other features read when they need them included.
struct LugKey {
    QString section;
    QString key;
};
const std::vector<LugKey> &lugKeys();

// lug.ini [Help] video: the edition of the program that offers video files
// first, rather than discs.
bool isVideoEdition(const IniFile *langIni);

// The File menu offers every way of adding, so that each command and its key
// can be found there; the edition says which group comes first.
struct FileMenuItems {
    QStringList first;
    QStringList second;
};
FileMenuItems fileMenuItems(bool videoEdition);

}  // namespace tw
