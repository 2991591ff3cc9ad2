// SPDX-License-Identifier: GPL-2.0-or-later
#include "SkinDispatch.h"
#include "jobs/HintLine.h"

#include "platform/IniFile.h"

#include <QHash>

namespace tw {

namespace {

struct MenuEntry {
    const char *object;
    const char *menu;
    const char *anchorSection;
};

// Skin objects that open a popup menu at the anchor Skin.ini gives for it.
constexpr MenuEntry kMenus[] = {
    {"help", "zm_pop_help", "help"},           {"file", "zm_popup_file", "file"},
    {"register", "zm_pop_tools", "Tools"},     {"settings", "zm_pop_edit", "Edit"},
    {"purchase", "zm_pop_actions", "actions"},
};

// Objects whose click runs a fixed list of commands and nothing else; the table is built once, on
// first use. Both cutclose and stop map to StopPreview.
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
        {QStringLiteral("minimize"), {SkinCommand::MinimizeWindow}},
        {QStringLiteral("maximize"), {SkinCommand::ToggleMaximized}},
    };
    return table;
}

// The hint line shown while the pointer is over a skin object. Some names here, such as
// profilestext or hint1, have a hint but no click action.
const QHash<QString, int> &objectHints()
{
    static const QHash<QString, int> table = {
        {QStringLiteral("dvdopen"), HintLine::AddDisc},
        {QStringLiteral("ifoopen"), HintLine::AddIfo},
        {QStringLiteral("profiles"), HintLine::Profile},
        {QStringLiteral("profilestext"), HintLine::Profile},
        {QStringLiteral("audio"), HintLine::Audio},
        {QStringLiteral("subtitle"), HintLine::Subtitle},
        {QStringLiteral("video_size"), HintLine::FrameSize},
        {QStringLiteral("video_quality"), HintLine::VideoQuality},
        {QStringLiteral("audio_quality"), HintLine::AudioQuality},
        {QStringLiteral("channels"), HintLine::Channels},
        {QStringLiteral("play"), HintLine::Play},
        {QStringLiteral("pause"), HintLine::Pause},
        {QStringLiteral("stopplay"), HintLine::StopPreview},
        {QStringLiteral("play_bar"), HintLine::PlayBar},
        {QStringLiteral("play_time"), HintLine::PlayTime},
        {QStringLiteral("chapter"), HintLine::ChapterView},
        {QStringLiteral("cutter"), HintLine::Marks},
        {QStringLiteral("converter"), HintLine::Convert},
        {QStringLiteral("stopconverter"), HintLine::StopConversion},
        {QStringLiteral("browse"), HintLine::Browse},
        {QStringLiteral("open"), HintLine::OpenOutputFolder},
        {QStringLiteral("openfolder"), HintLine::AddFolder},
        {QStringLiteral("openfiles"), HintLine::AddFiles},
        {QStringLiteral("remove"), HintLine::Remove},
        {QStringLiteral("clear"), HintLine::Clear},
        {QStringLiteral("hint1"), HintLine::Ready},
    };
    return table;
}

// Hover hints of the image buttons. bt_set is in the idle list below but not here, so it gets an
// exit hint and no hover hint.
const QHash<QString, int> &buttonHints()
{
    static const QHash<QString, int> table = {
        {QStringLiteral("bt_dvdopen"), HintLine::AddDisc},      {QStringLiteral("bt_ifo"), HintLine::AddIfo},
        {QStringLiteral("bt_remove"), HintLine::Remove},        {QStringLiteral("bt_clear"), HintLine::Clear},
        {QStringLiteral("bt_chapte"), HintLine::ChapterView},   {QStringLiteral("bt_play"), HintLine::Play},
        {QStringLiteral("bt_playstop"), HintLine::StopPreview}, {QStringLiteral("bt_cut"), HintLine::Marks},
        {QStringLiteral("bt_open"), HintLine::AddFiles},
    };
    return table;
}

// The line that buttonExitHint gives for every button listed in kIdleButtons.
constexpr int kIdleHint = HintLine::Ready;
constexpr const char *kIdleButtons[] = {"bt_dvdopen", "bt_open",   "bt_ifo",  "bt_remove",   "bt_clear",
                                        "bt_set",     "bt_chapte", "bt_play", "bt_playstop", "bt_cut"};

}  // namespace

namespace SkinDispatch {

QPoint menuAnchor(const IniFile *skinIni, const QString &section)
{
    // Without a skin both defaults apply. With one, each key that is missing from the section
    // falls back on its own default.
    if (!skinIni)
        return {6, 64};
    return {skinIni->readInt(section, QStringLiteral("left"), 6), skinIni->readInt(section, QStringLiteral("top"), 64)};
}

SkinClickAction clickAction(const QString &object, const SkinClickState &state, const IniFile *skinIni)
{
    SkinClickAction action;
    // This is set before every early return, so even a click swallowed by the wait window hides
    // the preview panel when nothing is previewing.
    action.hidePreviewPanel = !state.previewing;
    // The wait window takes precedence over every object, mainclose included.
    if (state.waitWindowShowing) {
        action.raiseWaitWindow = true;
        return action;
    }
    // While previewing, StopPreview goes into commands ahead of CloseMainWindow, so the preview
    // stops before the window closes.
    if (object == QLatin1String("mainclose")) {
        if (state.previewing)
            action.commands.push_back(SkinCommand::StopPreview);
        action.commands.push_back(SkinCommand::CloseMainWindow);
        return action;
    }
    // A table hit copies its whole command list and ends the decision; no menu or warning goes
    // with it.
    if (const auto found = plainCommands().constFind(object); found != plainCommands().cend()) {
        action.commands = *found;
        return action;
    }
    // A menu object takes its anchor from the Skin.ini section named in kMenus. For example,
    // settings reads left and top of section Edit, and gets 6 and 64 when they are missing.
    for (const MenuEntry &entry : kMenus) {
        if (object == QLatin1String(entry.object)) {
            action.menu =
                MenuRequest{QLatin1String(entry.menu), menuAnchor(skinIni, QLatin1String(entry.anchorSection))};
            return action;
        }
    }
    if (object == QLatin1String("dvdfile")) {
        // One edition of the program draws its disc menu button elsewhere.
        const bool plimo = state.exeName.toLower().contains(QLatin1String("plimo"));
        action.menu = MenuRequest{QStringLiteral("pop_dvd"), plimo ? QPoint(85, 64) : QPoint(16, 70)};
        return action;
    }
    // cutter runs no command; it only warns, and only the first busy state that holds is reported:
    // previewing wins over converting, which wins over the chapter view. When idle with whole
    // titles shown, the action stays empty apart from the panel flag.
    if (object == QLatin1String("cutter")) {
        if (state.previewing)
            action.warningHint = HintLine::PreviewBusy;
        else if (state.converting)
            action.warningHint = HintLine::ConversionBusy;
        else if (!state.titlesOnly)
            action.warningHint = HintLine::MarksOnTitlesOnly;
    }
    // Any name that no rule matches reaches here with only hidePreviewPanel decided.
    return action;
}

std::optional<int> hoverHintLine(const QString &object)
{
    // Exact, case-sensitive lookup; a name absent from the table gives nothing rather than the
    // idle line.
    const auto found = objectHints().constFind(object);
    if (found == objectHints().cend())
        return std::nullopt;
    return *found;
}

SkinPressAction pressAction(const QString &object, bool converting, bool outputFieldHasFocus)
{
    SkinPressAction action;
    // While converting, neither leaveOutputField nor beginSeekDrag is set, and hidePicker keeps
    // its default of true, as it does in every case here.
    if (converting)
        return action;
    action.leaveOutputField = outputFieldHasFocus;
    // Both the preview bar and the cut bar start a seek drag; on any other object the press only
    // leaves the output field.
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
    // Linear scan of the ten idle buttons; any other name gives nothing.
    for (const char *name : kIdleButtons) {
        if (button == QLatin1String(name))
            return kIdleHint;
    }
    return std::nullopt;
}

QStringList hintedButtons()
{
    QStringList names;
    // Names come back in kIdleButtons order, so the list holds exactly the buttons that
    // buttonExitHint answers for.
    for (const char *name : kIdleButtons)
        names.append(QLatin1String(name));
    return names;
}

}  // namespace SkinDispatch

}  // namespace tw
