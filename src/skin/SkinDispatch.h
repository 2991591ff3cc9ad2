// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tw {

class IniFile;

// What the main window does with the pointer's doings on its skin objects
// and its image buttons. The decisions are made here from the object's name
// (compared exactly, letter case counting) and the few flags the rules read;
// the window carries them out.

enum class SkinCommand {
    StopPreview,
    CloseMainWindow,
    OpenProfilePicker,
    ImportFiles,
    ToggleTitleView,
    AddIfoFiles,
    AddDisc,
    ImportFolder,
    StartConversion,
    RemoveSelected,
    ClearList,
    StopConversion,
    BrowseOutputFolder,
    OpenOutputFolder,
    PausePreview,
    StepBack,
    StepForward,
    MinimizeWindow,
    // Maximised to normal and back.
    ToggleMaximized,
};

// A popup menu to open: the menu's object name and where, relative to the
// main window's top-left corner on the screen.
struct MenuRequest {
    QString menu;
    QPoint offset;
    bool operator==(const MenuRequest &) const = default;
};

struct SkinClickState {
    bool previewing = false;
    bool converting = false;
    bool titlesOnly = true;  // the job list shows whole titles, not chapters
    bool waitWindowShowing = false;
    QString exeName;  // the program's file name
};

struct SkinClickAction {
    bool hidePreviewPanel = false;
    // The wait window is up: it comes to the front and nothing else happens.
    bool raiseWaitWindow = false;
    std::vector<SkinCommand> commands;  // in the order they run
    std::optional<MenuRequest> menu;
    // A warning box with this hint line.
    std::optional<int> warningHint;
};

// The decisions of the main window's skin handlers of the same names.
namespace SkinDispatch {

// skinIni gives the menu anchors; without it every anchor is the default.
SkinClickAction clickAction(const QString &object, const SkinClickState &state, const IniFile *skinIni);

// The hint line of a skin object under the pointer, or nothing.
std::optional<int> hoverHintLine(const QString &object);

struct SkinPressAction {
    bool hidePicker = true;
    // Take the output field's text as when it loses the focus.
    bool leaveOutputField = false;
    bool beginSeekDrag = false;
};
SkinPressAction pressAction(const QString &object, bool converting, bool outputFieldHasFocus);

// The hint lines of the image buttons: under the pointer, and when the
// pointer leaves them (the idle line).
std::optional<int> buttonHoverHint(const QString &button);
std::optional<int> buttonExitHint(const QString &button);
// Every button that shows a hint line, by object name.
QStringList hintedButtons();

// The anchor of a skin menu from Skin.ini: keys left and top of the section.
QPoint menuAnchor(const IniFile *skinIni, const QString &section);

}  // namespace SkinDispatch

}  // namespace tw
