// SPDX-License-Identifier: GPL-2.0-or-later
#include "CompletionAction.h"

namespace tw {

// finishSelcet picks the action; outputDir is only used to open the folder, and finishedJobs only
// to allow or forbid the power-off.
void runCompletionAction(CompletionActions &actions, int finishSelcet, const QString &outputDir, int finishedJobs,
                         const std::function<bool()> &confirmPowerOff)
{
    // The conditions short-circuit left to right, so the countdown in confirmPowerOff is shown
    // only for choice 2 with at least one finished job.
    if (finishSelcet == 1)
        actions.openFolder(outputDir);
    else if (finishSelcet == 2 && finishedJobs > 0 && (!confirmPowerOff || confirmPowerOff()))
        actions.powerOff();
}

}  // namespace tw
