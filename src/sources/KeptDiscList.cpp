// SPDX-License-Identifier: GPL-2.0-or-later
#include "KeptDiscList.h"

#include "dvd/DvdDisc.h"

#include <QDir>

namespace tw {

KeptDiscList::KeptDiscList(std::unique_ptr<JobList> rows, QueueContext context)
    : m_rows(std::move(rows)),
      m_context(std::move(context))
{
}

bool KeptDiscList::isOf(const QStringList &ifoPaths) const
{
    return !ifoPaths.isEmpty() && ifoPaths == m_context.ifoPaths;
}

QString KeptDiscList::discName() const
{
    return m_context.ifoPaths.isEmpty() ? QString()
                                        : QDir::toNativeSeparators(locateIfo(m_context.ifoPaths.first()).root);
}

bool KeptDiscList::restoreInto(JobList &rows) const
{
    const JobList &saved = *m_rows;
    if (rows.count() != saved.count())
        return false;
    for (int row = 0; row < saved.count(); ++row) {
        if (rows.cell(row, JobList::Title) != saved.cell(row, JobList::Title)
            || rows.ConvertInfos().at(row).ifopath != saved.ConvertInfos().at(row).ifopath)
            return false;
    }
    for (int row = 0; row < saved.count(); ++row) {
        rows.setCell(row, JobList::Status, saved.cell(row, JobList::Status));
        rows.jobSpan(row) = saved.JobSpans().at(row);
        // Where in the IFO file the row lies is what the disc says now.
        const DiscJob read = rows.ConvertInfos().at(row);
        rows.convertInfo(row) = saved.ConvertInfos().at(row);
        rows.convertInfo(row).chain = read.chain;
        rows.convertInfo(row).cell = read.cell;
        rows.AudioChoice[row] = saved.AudioChoice[row];
        rows.SubtitleChoice[row] = saved.SubtitleChoice[row];
        rows.setChecked(row, saved.isChecked(row));
    }
    return true;
}

}  // namespace tw
