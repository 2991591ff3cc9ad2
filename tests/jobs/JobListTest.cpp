// SPDX-License-Identifier: GPL-2.0-or-later
#include "jobs/JobList.h"

#include <gtest/gtest.h>

using tw::JobList;

namespace {

// Appends n rows and gives row i the number i in every record it has: title, filename, span end
// 100+i, disc begin 1000*i, audio choice 10+i and subtitle choice 20+i. A later check can then
// tell from any single field which original row it is looking at.
void addJobs(JobList &jobs, int n)
{
    for (int i = 0; i < n; ++i) {
        tw::SourceInfo info;
        info.filename = QStringLiteral("/v/clip%1.mp4").arg(i);
        tw::JobSpan span;
        span.endtime = 100 + i;
        tw::DiscJob convert;
        convert.beginlba = i * 1000;
        // The row is read before the append, so the two choice maps are keyed by the index the new
        // row takes.
        const int row = jobs.count();
        ASSERT_TRUE(jobs.append({QStringLiteral("clip%1").arg(i), "00:01:40", "00:01:40", "1.00MB", "Status"}, info,
                                span, convert));
        jobs.audioChoice[row] = 10 + i;
        jobs.subtitleChoice[row] = 20 + i;
    }
}

}  // namespace

TEST(JobList, RemovingRowsKeepsEveryRecordWithItsRow)
{
    JobList jobs;
    addJobs(jobs, 5);
    EXPECT_EQ(jobs.removeRows({3, 1}), 2);  // where the old row 3 stood after row 1 went
    ASSERT_EQ(jobs.count(), 3);
    // Removing rows 1 and 3 of five leaves the old rows 0, 2 and 4 at rows 0, 1 and 2. Every
    // record kept beside the title must have moved up with it.
    const int kept[] = {0, 2, 4};
    for (int row = 0; row < 3; ++row) {
        const int old = kept[row];
        EXPECT_EQ(jobs.cell(row, JobList::Title), QStringLiteral("clip%1").arg(old));
        EXPECT_EQ(jobs.origInfos()[row].filename, QStringLiteral("/v/clip%1.mp4").arg(old));
        EXPECT_EQ(jobs.jobSpans()[row].endtime, 100 + old);
        EXPECT_EQ(jobs.convertInfos()[row].beginlba, old * 1000);
        EXPECT_EQ(jobs.audioChoice[row], 10 + old);
        EXPECT_EQ(jobs.subtitleChoice[row], 20 + old);
    }
    EXPECT_EQ(jobs.origInfos().size(), 3);
}

TEST(JobList, SelectionAfterRemovalFallsBackToTheLastRow)
{
    JobList jobs;
    addJobs(jobs, 5);
    // Removing the last of five rows gives row 3, the new last row. Emptying the list gives -1.
    EXPECT_EQ(jobs.removeRows({4}), 3);
    EXPECT_EQ(jobs.removeRows({0, 1, 2, 3}), -1);
    EXPECT_EQ(jobs.count(), 0);
}

TEST(JobList, HoldsAtMost501JobsAndNewRowsAreChecked)
{
    JobList jobs;
    addJobs(jobs, JobList::kMaxJobs);
    EXPECT_TRUE(jobs.isFull());
    // A full list refuses the extra row and keeps its count. Row 500 is one of the rows addJobs
    // added, and it is checked without being ticked.
    EXPECT_FALSE(jobs.append({"one more", {}, {}, {}, {}, true}, {}, {}));
    EXPECT_EQ(jobs.count(), JobList::kMaxJobs);
    EXPECT_TRUE(jobs.isChecked(500));
}

TEST(JobList, CheckBoxesFollowTheModelAndTheSelectOperations)
{
    JobList jobs;
    addJobs(jobs, 3);
    // The check state is set on the Title column and read back from column 0. Unchecking that way
    // is what isChecked reports.
    jobs.setData(jobs.index(1, JobList::Title), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_FALSE(jobs.isChecked(1));
    EXPECT_EQ(jobs.data(jobs.index(1, 0), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    jobs.setAllChecked(true);
    EXPECT_TRUE(jobs.isChecked(1));
    jobs.setAllChecked(false);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(jobs.isChecked(i));
    // Only the first column carries the check box, and that cell is not editable.
    EXPECT_FALSE(jobs.flags(jobs.index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(jobs.flags(jobs.index(0, 0)) & Qt::ItemIsEditable);
}
