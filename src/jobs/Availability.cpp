// SPDX-License-Identifier: GPL-2.0-or-later
#include "Availability.h"

#include "SharedState.h"

#include <algorithm>
#include <cstring>

namespace tw {

namespace {

// One row per command; the columns are the five cases in the order they are
// applied: empty list, rows, a row selected, previewing, converting.
// 1 on, 0 off, F on in file mode only, D on in disc mode only, - unchanged.
struct Row {
    const char *name;
    const char *cases;
};

constexpr Row kTable[] = {
    {"bt_dvdopen", "1DD00"},
    {"bt_open", "1FF00"},
    {"btn_openfolder", "1FF00"},
    {"bt_ifo", "11100"},
    {"AddFiles2", "1DD00"},
    // With an empty list every way of adding is open, the menu items too: a
    // list emptied in one mode must not leave the other mode's items off.
    {"AddIFOFiles1", "1DD--"},
    {"AddVideoFiles1", "1FF--"},
    {"AddVideoFolder1", "1FF--"},
    {"AddFolder2", "11100"},
    {"bt_remove", "00100"},
    {"Remove1", "00100"},
    {"bt_clear", "01100"},
    {"Clear2", "01100"},
    {"Rename1", "00100"},
    {"SelectAll1", "01100"},
    {"UnselectAll1", "01100"},
    {"bt_all", "01100"},
    {"bt_none", "01100"},
    {"bt_chapte", "01100"},
    {"TitlesChapters1", "01100"},
    {"bt_set", "01100"},
    {"bt_play", "00100"},
    {"bt_cut", "00100"},
    {"bt_back", "00010"},
    {"bt_next", "00010"},
    {"bt_playstop", "00010"},
    {"bt_images", "00010"},
    {"bt_begin", "00010"},
    {"bt_end", "00010"},
    {"cb_audio", "00110"},
    {"cb_subtitle", "00110"},
    {"bt_start", "01100"},
    {"Convert2", "01100"},
    {"Bt_Convertstop", "00001"},
    {"Stop2", "00001"},
    {"bt_pause", "00000"},
    // The skin's own pause object: only a preview can be paused.
    {"pause", "00010"},
};

// Rows still being read have no length to play or trim, and a disc would
// take the place of the files.
bool offWhileReading(const char *name)
{
    static constexpr const char *kNames[] = {"bt_dvdopen", "bt_ifo",          "AddFiles2", "AddIFOFiles1",
                                             "bt_chapte",  "TitlesChapters1", "bt_play",   "bt_cut"};
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [name](const char *off) { return std::strcmp(off, name) == 0; });
}

bool apply(char rule, bool current, bool fileMode)
{
    switch (rule) {
    case '1': return true;
    case '0': return false;
    case 'F': return fileMode;
    case 'D': return !fileMode;
    default: return current;
    }
}

}  // namespace

const Availability::Command *Availability::find(const QString &name) const
{
    for (const Command &command : commands) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

bool Availability::isEnabled(const QString &name) const
{
    const Command *command = find(name);
    return command && command->enabled;
}

std::optional<bool> Availability::isVisible(const QString &name) const
{
    const Command *command = find(name);
    return command ? command->visible : std::nullopt;
}

Availability computeAvailability(const AvailabilityState &state)
{
    const int listCase = state.rowCount <= 0 ? 0 : state.rowSelected ? 2 : 1;
    Availability result;
    result.commands.reserve(std::size(kTable));
    for (const Row &row : kTable) {
        Availability::Command command;
        command.name = QString::fromLatin1(row.name);
        command.enabled = apply(row.cases[listCase], true, state.fileMode);
        if (state.previewing)
            command.enabled = apply(row.cases[3], command.enabled, state.fileMode);
        if (state.converting || state.stopping)
            command.enabled = apply(row.cases[4], command.enabled, state.fileMode);
        if (state.stopping && !state.converting && command.name == QLatin1String("Bt_Convertstop"))
            command.enabled = false;
        if (state.readingFiles && offWhileReading(row.name))
            command.enabled = false;
        if (state.readingDisc && command.name != QLatin1String("Bt_Convertstop"))
            command.enabled = false;
        result.commands.push_back(command);
    }
    // Start and Stop are both shown, except that Stop takes Start's place
    // while a conversion runs; the pause button is never offered.
    for (Availability::Command &command : result.commands) {
        if (command.name == QLatin1String("bt_start"))
            command.visible = !state.converting;
        else if (command.name == QLatin1String("Bt_Convertstop"))
            command.visible = true;
        else if (command.name == QLatin1String("bt_pause"))
            command.visible = false;
    }
    return result;
}

Availability computeAvailability(const SharedState &state, int rowCount, bool rowSelected)
{
    AvailabilityState input;
    input.rowCount = rowCount;
    input.rowSelected = rowSelected;
    input.fileMode = state.fileMode();
    input.previewing = state.previewing();
    input.converting = state.converting();
    input.readingFiles = state.readingFiles();
    input.stopping = state.stopping();
    input.readingDisc = state.readingDisc();
    return computeAvailability(input);
}

}  // namespace tw
