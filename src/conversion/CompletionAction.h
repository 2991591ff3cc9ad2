#pragma once

#include <QString>

namespace tw {

// What the program may do when a batch has converted its last job. Behind an
// interface so that no test can power a machine off.
class CompletionActions {
public:
    virtual ~CompletionActions() = default;
    virtual void openFolder(const QString &folder) = 0;
    virtual void powerOff() = 0;
};

// FinishSelcet: 0 nothing, 1 open the output folder, 2 power off; other values
// do nothing.
void runCompletionAction(CompletionActions &actions, int finishSelcet, const QString &outputDir);

}  // namespace tw
