// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "CompletionAction.h"

namespace tw {

// The desktop's file manager for the folder, logind for the power-off. Both
// return at once; failures are not reported.
class SystemCompletionActions : public CompletionActions {
public:
    void openFolder(const QString &folder) override;
    void powerOff() override;
};

}  // namespace tw
