/*
 * Turns events on named objects of the main skin into plain action values that the caller carries
 * out: command lists, a popup menu with its anchor, warning hint ids, or hover hint ids. Every
 * function is free of side effects. It takes an object name plus a state snapshot and looks them
 * up in tables that are built once, on first use, as function-local statics. A click is resolved
 * in a fixed order: the wait window first, then mainclose, plain commands, the popup menus, the
 * disc menu and finally the cutter warnings. The first match returns.
 */
#include "SkinDispatch.h"

#include "platform/IniFile.h"

#include <QHash>

namespace tw {

namespace {

// Links a skin object name to the popup menu it opens and to the Skin.ini section whose left and
// top keys place that menu.
struct MenuEntry {
    const char *object;
    const char *menu;
    const char *anchorSection;
};

// Skin objects that open a popup menu at the anchor Skin.ini gives for it.
constexpr MenuEntry kMenus[] = {
    {"help", "zm_pop_help", "help"},
    {"file", "zm_popup_file", "file"},
    {"register", "zm_pop_tools", "Tools"},
    {"settings", "zm_pop_edit", "Edit"},
    {"purchase", "zm_pop_actions", "actions"},
};

// Both "cutclose" and "stop" map to StopPreview. Each entry is a list so that one object can
// expand to several commands, although every entry here holds one.
const QHash<QString, std::vector<SkinCommand>> &plainCommands()
{
    static const QHash<QString, std::vector<SkinCommand>> table = {
        {QStringLiteral("cutclose"), {SkinCommand::StopPreview}},
        {QStringLiteral("profiles"), {SkinCommand::OpenProfilePicker}},
        {QStringLiteral("openfiles"), {SkinCommand::ImportFiles}},
        {QStringLiteral("chapter"), {SkinCommand::ToggleTitleView}},
        {QStringLiteral("ifoopen"), {SkinCommand::AddIfoFiles}},
        {QStringLiteral("dvdopen"), {SkinCommand::AddDisc}},
        {QStringLiteral("openfolder"), {SkinCommand::ImportFolder}},
        {QStringLiteral("converter"), {SkinCommand::StartConversion}},
        {QStringLiteral("remove"), {SkinCommand::RemoveSelected}},
        {QStringLiteral("clear"), {SkinCommand::ClearList}},
        {QStringLiteral("stopconverter"), {SkinCommand::StopConversion}},
        {QStringLiteral("browse"), {SkinCommand::BrowseOutputFolder}},
        {QStringLiteral("open"), {SkinCommand::OpenOutputFolder}},
        {QStringLiteral("stop"), {SkinCommand::StopPreview}},
        {QStringLiteral("pause"), {SkinCommand::PausePreview}},
        {QStringLiteral("hou"), {SkinCommand::StepBack}},
        {QStringLiteral("qian"), {SkinCommand::StepForward}},
    };
    return table;
}

// Hint ids shown while the pointer is over a skin object. "profiles" and "profilestext" share the
// same id.
const QHash<QString, int> &objectHints()
{
    static const QHash<QString, int> table = {
        {QStringLiteral("dvdopen"), 1},       {QStringLiteral("ifoopen"), 2},
        {QStringLiteral("profiles"), 3},      {QStringLiteral("profilestext"), 3},
        {QStringLiteral("audio"), 4},         {QStringLiteral("subtitle"), 5},
        {QStringLiteral("video_size"), 6},    {QStringLiteral("video_quality"), 7},
        {QStringLiteral("audio_quality"), 8}, {QStringLiteral("channels"), 9},
        {QStringLiteral("play"), 10},         {QStringLiteral("pause"), 11},
        {QStringLiteral("stopplay"), 12},     {QStringLiteral("play_bar"), 13},
        {QStringLiteral("play_time"), 14},    {QStringLiteral("chapter"), 15},
        {QStringLiteral("cutter"), 16},       {QStringLiteral("converter"), 17},
        {QStringLiteral("stopconverter"), 18}, {QStringLiteral("browse"), 19},
        {QStringLiteral("open"), 20},         {QStringLiteral("openfolder"), 21},
        {QStringLiteral("openfiles"), 22},    {QStringLiteral("remove"), 23},
        {QStringLiteral("clear"), 24},        {QStringLiteral("hint1"), 25},
    };
    return table;
}

// Hint ids for named buttons reuse the ids of the matching skin objects, e.g. bt_dvdopen gets 1
// like dvdopen, and bt_open gets 22 like openfiles.
const QHash<QString, int> &buttonHints()
{
    static const QHash<QString, int> table = {
        {QStringLiteral("bt_dvdopen"), 1},  {QStringLiteral("bt_ifo"), 2},
        {QStringLiteral("bt_remove"), 23},  {QStringLiteral("bt_clear"), 24},
        {QStringLiteral("bt_chapte"), 15},  {QStringLiteral("bt_play"), 10},
        {QStringLiteral("bt_playstop"), 12}, {QStringLiteral("bt_cut"), 16},
        {QStringLiteral("bt_open"), 22},
    };
    return table;
}

// The same id as "hint1" in objectHints. Leaving any button in the list below restores it,
// including bt_set, which has no hover hint of its own.
constexpr int kIdleHint = 25;
constexpr const char *kIdleButtons[] = {"bt_dvdopen", "bt_open", "bt_ifo", "bt_remove", "bt_clear",
                                        "bt_set", "bt_chapte", "bt_play", "bt_playstop", "bt_cut"};

}  // namespace

namespace SkinDispatch {

// Each key falls back on its own: a section with only left=40 gives (40, 64), and a missing ini
// gives (6, 64).
QPoint menuAnchor(const IniFile *skinIni, const QString &section)
{
    if (!skinIni)
        return {6, 64};
    return {skinIni->readInt(section, QStringLiteral("left"), 6), skinIni->readInt(section, QStringLiteral("top"), 64)};
}

SkinClickAction Skin1Click(const QString &object, const SkinClickState &state, const IniFile *skinIni)
{
    SkinClickAction action;
    // Set before any early return, so even a click swallowed by the wait window still carries this
    // flag.
    action.hidePreviewPanel = !state.bPreviewing;
    // While the wait window is showing, a click only brings it forward and produces no commands or
    // menu.
    if (state.waitWindowShowing) {
        action.raiseWaitWindow = true;
        return action;
    }
    // When a preview is running, it is stopped before the window closes, so the commands come out
    // in the order StopPreview, CloseMainWindow.
    if (object == QLatin1String("mainclose")) {
        if (state.bPreviewing)
            action.commands.push_back(SkinCommand::StopPreview);
        action.commands.push_back(SkinCommand::CloseMainWindow);
        return action;
    }
    // The command list is copied into the action, so the caller may change it without touching the
    // shared table.
    if (const auto found = plainCommands().constFind(object); found != plainCommands().cend()) {
        action.commands = *found;
        return action;
    }
    // For example, "register" yields zm_pop_tools placed at the left and top of the Tools section.
    for (const MenuEntry &entry : kMenus) {
        if (object == QLatin1String(entry.object)) {
            action.menu = MenuRequest{QLatin1String(entry.menu), menuAnchor(skinIni, QLatin1String(entry.anchorSection))};
            return action;
        }
    }
    // This menu's anchor is fixed rather than read from Skin.ini. The executable name is
    // lowercased first, so the match ignores case.
    if (object == QLatin1String("dvdfile")) {
        // One edition of the program draws its disc menu button elsewhere.
        const bool plimo = state.exeName.toLower().contains(QLatin1String("plimo"));
        action.menu = MenuRequest{QStringLiteral("pop_dvd"), plimo ? QPoint(85, 64) : QPoint(16, 70)};
        return action;
    }
    // The cutter object only ever yields a warning. A running preview takes precedence over a
    // conversion, and when neither is running and bTitlesOnly is set, the click produces nothing
    // at all.
    if (object == QLatin1String("cutter")) {
        if (state.bPreviewing)
            action.warningHint = 27;
        else if (state.bConverting)
            action.warningHint = 26;
        else if (!state.bTitlesOnly)
            action.warningHint = 28;
    }
    return action;
}

// Objects without a hint give nullopt, so the caller can keep whatever hint is showing.
std::optional<int> Skin1MouseMove(const QString &object)
{
    const auto found = objectHints().constFind(object);
    if (found == objectHints().cend())
        return std::nullopt;
    return *found;
}

// While converting, the default action is returned: focus stays put and no seek drag starts.
SkinMouseDownAction Skin1MouseDown(const QString &object, bool bConverting, bool outputFieldHasFocus)
{
    SkinMouseDownAction action;
    if (bConverting)
        return action;
    action.leaveOutputField = outputFieldHasFocus;
    // Both the main play bar and the cut play bar start a seek drag.
    action.beginSeekDrag = object == QLatin1String("play_bar") || object == QLatin1String("cut_play_bar");
    return action;
}

std::optional<int> buttonHoverHint(const QString &button)
{
    const auto found = buttonHints().constFind(button);
    if (found == buttonHints().cend())
        return std::nullopt;
    return *found;
}

std::optional<int> buttonExitHint(const QString &button)
{
    // Every idle button restores the same idle hint, and any other name gives nullopt.
    for (const char *name : kIdleButtons) {
        if (button == QLatin1String(name))
            return kIdleHint;
    }
    return std::nullopt;
}

// Lists exactly the names buttonExitHint accepts, in table order.
QStringList hintedButtons()
{
    QStringList names;
    for (const char *name : kIdleButtons)
        names.append(QLatin1String(name));
    return names;
}

}  // namespace SkinDispatch

}  // namespace tw
