// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace tw {

class SharedState;
class UserPrompts;

// The commands that a running preview, conversion or read can hold back.
enum class BusyCommand {
    EditList,  // Remove, Clear
    AddFiles,  // Add Files, Add Folder
    AddDisc,  // Add DVD, Add IFO
    SwitchView,  // titles and chapters
    Preview,
    ChooseProfile,
    StartConversion,
};

struct BusyRefusal {
    bool refused = false;
    // The language.info line whose words the warning gives; 0 when the
    // command is held back without a word (the wait window already says why).
    int hintLine = 0;
};

// The one rule for all of them: a preview holds back before a conversion,
// and a conversion before a read.
BusyRefusal busyRefusal(const SharedState &state, BusyCommand command);

// Refuses the command when the state holds it back, with its warning (the
// line is shown in the hint area by `showHintLine`, which returns its words).
bool refusedWhileBusy(const SharedState &state, BusyCommand command, UserPrompts &prompts,
                      const std::function<std::optional<QString>(int)> &showHintLine);

}  // namespace tw
