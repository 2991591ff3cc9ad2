// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "CommandLine.h"
#include "CompletionAction.h"
#include "jobs/UserPrompts.h"

#include <QString>
#include <optional>

namespace tw {

// What the runner needs from the window around it.
class RunnerHost {
public:
    virtual ~RunnerHost() = default;
    virtual std::optional<QString> showHintLine(int n) = 0;
    virtual UserPrompts &prompts() = 0;
    // The profile and settings choices for a job, as they are now.
    virtual EncoderChoices choicesFor(int row) = 0;
    // The output folder as the settings dialog holds it.
    virtual QString outputFolderText() = 0;
    virtual CompletionActions &completion() = 0;
    // A disc run or the run of slot 0 has ended (the usage report hooks in here).
    virtual void encoderEnded() { }
    // A disc run has ended; ranWell is false when it failed without ever
    // getting past 2 s. May show a modal window; the batch goes on when it
    // returns.
    virtual void discRunEnded(bool ranWell) { Q_UNUSED(ranWell); }
    // The batch is about to power the machine off: true to go ahead. The
    // window shows a countdown the user can cancel; the batch waits for it.
    virtual bool confirmPowerOff() { return true; }
};

}  // namespace tw
