// SPDX-License-Identifier: GPL-2.0-or-later
#include "BusyRefusal.h"

#include "HintLine.h"
#include "SharedState.h"
#include "UserPrompts.h"

namespace tw {

BusyRefusal busyRefusal(const SharedState &state, BusyCommand command)
{
    // Only these commands wait for a preview; Preview, ChooseProfile and AddFiles are not held by
    // it.
    const bool previewHolds = command == BusyCommand::EditList || command == BusyCommand::AddDisc
        || command == BusyCommand::SwitchView || command == BusyCommand::StartConversion;
    if (previewHolds && state.previewing())
        return {true, HintLine::PreviewBusy};
    // Every command is refused while converting, with a warning for all except StartConversion.
    if (state.converting()) {
        // Start while converting has nothing to add: the batch runs.
        return {true, command == BusyCommand::StartConversion ? 0 : static_cast<int>(HintLine::ConversionBusy)};
    }
    // A new batch waits for the stopped encoders to close their outputs.
    if (command == BusyCommand::StartConversion && state.stopping())
        return {true, HintLine::ConversionBusy};
    // These read checks come last, so a preview or conversion warning wins over a silent refusal.
    if ((command == BusyCommand::AddFiles || command == BusyCommand::AddDisc) && state.readingDisc())
        return {true, 0};
    if (command == BusyCommand::AddDisc && state.readingFiles())
        return {true, 0};
    return {};
}

bool refusedWhileBusy(const SharedState &state, BusyCommand command, UserPrompts &prompts,
                      const std::function<std::optional<QString>(int)> &showHintLine)
{
    const BusyRefusal refusal = busyRefusal(state, command);
    // A zero hint line refuses silently. If showHintLine returns no words, the warning is shown
    // empty.
    if (refusal.refused && refusal.hintLine != 0)
        prompts.warning(showHintLine(refusal.hintLine).value_or(QString()));
    return refusal.refused;
}

}  // namespace tw
