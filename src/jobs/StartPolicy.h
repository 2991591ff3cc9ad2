// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace tw {

class SharedState;

// What Start does in the program's present state, before the runner's own
// checks (the busy rule, ticked rows, the output folder).
enum class StartStep {
    Ignored,  // a disc is being read: the wait window is up
    ChooseProfileFirst,  // rows listed but no profile chosen yet
    AfterFilesAreRead,  // rows still being read have no length to convert
    Run,
};
StartStep startStep(const SharedState &state, int rowCount);

// Start given while files were read: the run starts by itself once they all
// have a length, and not at all when the reading was cancelled.
class PendingStart {
public:
    enum class AtImportEnd { Nothing, Start, NotStarted };

    void request() { m_waiting = true; }
    // The import is over: what becomes of a Start given meanwhile.
    AtImportEnd importEnded(bool completed);

private:
    bool m_waiting = false;
};

}  // namespace tw
