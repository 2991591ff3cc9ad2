#include "CompletionAction.h"

namespace tw {

void runCompletionAction(CompletionActions &actions, int finishSelcet, const QString &outputDir)
{
    if (finishSelcet == 1)
        actions.openFolder(outputDir);
    else if (finishSelcet == 2)
        actions.powerOff();
}

}  // namespace tw
