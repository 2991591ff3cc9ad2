// SPDX-License-Identifier: GPL-2.0-or-later
#include "jobs/SharedState.h"
#include "sources/KeptDiscList.h"
#include "sources/TrackChoice.h"

#include <gtest/gtest.h>

using namespace tw;

namespace {

QueueContext savedDiscList()
{
    QueueContext context;
    context.fileMode = false;
    context.titlesOnly = false;
    context.ifoPaths = QStringList{QStringLiteral("/media/gone/VIDEO_TS/VTS_01_0.IFO")};
    return context;
}

}  // namespace

// A saved DVD list whose disc is missing at start stays kept: the empty list
// is never saved over it, and only a list the user makes takes its place.
TEST(KeptDiscRestore, AListWhoseDiscIsMissingIsKeptUntilTheUserMakesAnother)
{
    JobList jobs;
    SharedState state;
    TitleReader titles(jobs, state);
    TrackChoice tracks(jobs, state, titles);
    KeptDiscRestore restore;
    EXPECT_TRUE(restore.maySave(0));

    restore.keep(std::make_unique<JobList>(), savedDiscList());
    restore.readStarts(titles);
    EXPECT_FALSE(titles.titlesOnly);  // read in the view it was saved in
    EXPECT_TRUE(restore.readMissed(DiscRead::Outcome{}, titles, 0));
    // Only the list's own read can miss it.
    EXPECT_FALSE(restore.readMissed(DiscRead::Outcome{}, titles, 0));
    ASSERT_NE(restore.list(), nullptr);
    EXPECT_FALSE(restore.maySave(0));
    EXPECT_FALSE(restore.maySave(0));
    // Another disc's title sets do not take it back.
    EXPECT_FALSE(restore.takeBack(titles, tracks, jobs));
    EXPECT_NE(restore.list(), nullptr);
    EXPECT_TRUE(restore.maySave(3));
    EXPECT_TRUE(restore.maySave(0));
}

// Its own read misses it when it found nothing, was cancelled, could not run
// or left title sets unread; a read that gave rows does not.
TEST(KeptDiscRestore, ItsReadMissesItUnlessItGaveEveryTitleSet)
{
    struct Case {
        const char *what;
        DiscRead::Outcome outcome;
        int rows;
        bool missed;
    };
    DiscRead::Outcome cancelled, readerMissing, unreadable;
    cancelled.cancelled = true;
    readerMissing.readerMissing = true;
    unreadable.added.unreadable = true;
    const Case cases[] = {
        {"rows read", DiscRead::Outcome{}, 4, false},
        {"nothing read", DiscRead::Outcome{}, 0, true},
        {"cancelled", cancelled, 4, true},
        {"no reader", readerMissing, 0, true},
        {"a title set unreadable", unreadable, 4, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        JobList jobs;
        SharedState state;
        TitleReader titles(jobs, state);
        KeptDiscRestore restore;
        restore.keep(std::make_unique<JobList>(), savedDiscList());
        EXPECT_FALSE(restore.readMissed(c.outcome, titles, c.rows));  // no read of its own yet
        restore.readStarts(titles);
        EXPECT_EQ(restore.readMissed(c.outcome, titles, c.rows), c.missed);
    }
}
