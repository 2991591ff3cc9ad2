// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <functional>

namespace tw {

// What the program may do when a batch has converted its last job. Behind an
// interface so that no test can power a machine off.
class CompletionActions {
public:
    virtual ~CompletionActions() = default;
    virtual void openFolder(const QString &folder) = 0;
    virtual void powerOff() = 0;
};

// The completion choice: 0 nothing, 1 open the output folder, 2 power off; other values
// do nothing. A batch in which no job finished does not power the machine
// off (the user would come back to nothing and no way to see why), and the
// power-off happens only when confirmPowerOff (the countdown the user can
// cancel) agrees.
void runCompletionAction(CompletionActions &actions, int finishSelcet, const QString &outputDir, int finishedJobs,
                         const std::function<bool()> &confirmPowerOff);

}  // namespace tw
