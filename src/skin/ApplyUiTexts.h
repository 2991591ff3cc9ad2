// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QStringList>
#include <functional>

class QObject;

namespace tw {

class IniFile;
class SettingsLists;

// Where the texts of lug.ini go: the windows whose controls and menu items
// are found by object name (the main window, the settings dialog, the
// output-folder dialog), the settings lists, and the job list's captions.
struct UiTextWindows {
    QList<QObject *> windows;
    SettingsLists *lists = nullptr;
    // Without it the model of the view named "lv" is asked to take them.
    std::function<void(const QStringList &)> setColumnCaptions;
};

// Sets every caption, tooltip and list of choices that lug.ini names, and
// shows the File menu of the edition it selects. Returns isVideoEdition.
// A control that none of the windows has is skipped.
bool applyUiTexts(const IniFile *langIni, const UiTextWindows &targets);

// Shows one pair of the File menu's add items and hides the other.
void applyFileMenuEdition(const QList<QObject *> &windows, bool videoEdition);

}  // namespace tw
