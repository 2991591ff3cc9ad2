// SPDX-License-Identifier: GPL-2.0-or-later
#include "StartPolicy.h"

#include "SharedState.h"

#include <utility>

namespace tw {

// The checks run in this order, so an earlier one wins: three rows, no profile, not converting and
// files still being read gives ChooseProfileFirst, not AfterFilesAreRead.
StartStep startStep(const SharedState &state, int rowCount)
{
    if (state.readingDisc())
        return StartStep::Ignored;
    if (rowCount > 0 && state.chosenProfile() < 0 && !state.converting())
        return StartStep::ChooseProfileFirst;
    if (state.readingFiles())
        return StartStep::AfterFilesAreRead;
    return StartStep::Run;
}

PendingStart::AtImportEnd PendingStart::importEnded(bool completed)
{
    // std::exchange clears the flag as it reads it, so only the first end after request() reports
    // Start or NotStarted; later ends report Nothing.
    if (!std::exchange(m_waiting, false))
        return AtImportEnd::Nothing;
    return completed ? AtImportEnd::Start : AtImportEnd::NotStarted;
}

}  // namespace tw
