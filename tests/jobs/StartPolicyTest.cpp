// SPDX-License-Identifier: GPL-2.0-or-later
#include "jobs/StartPolicy.h"
#include "jobs/SharedState.h"

#include <gtest/gtest.h>

using namespace tw;

TEST(StartPolicy, StartWaitsForAReadAndAskForAProfileFirst)
{
    // Each case sets the row count and the four shared flags, and names the step startStep must
    // give.
    struct Case {
        const char *what;
        int rows;
        int profile;
        bool readingFiles, readingDisc, converting;
        StartStep step;
    };
    // The table gives this order: a disc being read is Ignored even without a profile. A missing
    // profile comes before waiting for files being read. An empty list and a running conversion
    // both give Run.
    const Case cases[] = {
        {"ready", 3, 8, false, false, false, StartStep::Run},
        {"empty list: the runner says so", 0, 8, false, false, false, StartStep::Run},
        {"no profile chosen", 3, -1, false, false, false, StartStep::ChooseProfileFirst},
        {"no profile and nothing listed", 0, -1, false, false, false, StartStep::Run},
        {"files being read", 3, 8, true, false, false, StartStep::AfterFilesAreRead},
        {"files being read, no profile", 3, -1, true, false, false, StartStep::ChooseProfileFirst},
        {"a disc being read", 3, 8, false, true, false, StartStep::Ignored},
        {"a disc being read, no profile", 3, -1, false, true, false, StartStep::Ignored},
        {"converting: the runner has nothing to add", 3, -1, false, false, true, StartStep::Run},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh SharedState for each case keeps one case's flags from reaching the next.
        SharedState state;
        state.setChosenProfile(c.profile);
        state.setReadingFiles(c.readingFiles);
        state.setReadingDisc(c.readingDisc);
        state.setConverting(c.converting);
        EXPECT_EQ(startStep(state, c.rows), c.step);
    }
}

TEST(StartPolicy, AStartGivenWhileReadingRunsOnceAtTheImportsEndUnlessCancelled)
{
    PendingStart pending;
    // An import that ends with no start requested gives Nothing.
    EXPECT_EQ(pending.importEnded(true), PendingStart::AtImportEnd::Nothing);
    pending.request();
    // Two requests still give a single Start, and the next import end gives Nothing again.
    pending.request();
    EXPECT_EQ(pending.importEnded(true), PendingStart::AtImportEnd::Start);
    EXPECT_EQ(pending.importEnded(true), PendingStart::AtImportEnd::Nothing);
    pending.request();
    // A request followed by an import that did not succeed gives NotStarted instead of Start.
    EXPECT_EQ(pending.importEnded(false), PendingStart::AtImportEnd::NotStarted);
}
