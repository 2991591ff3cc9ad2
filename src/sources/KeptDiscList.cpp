// SPDX-License-Identifier: GPL-2.0-or-later
#include "KeptDiscList.h"

#include "TrackChoice.h"
#include "dvd/DvdDisc.h"

#include <QDir>
#include <utility>

namespace tw {

KeptDiscList::KeptDiscList(std::unique_ptr<JobList> rows, QueueContext context)
    : m_rows(std::move(rows)),
      m_context(std::move(context))
{
}

bool KeptDiscList::isOf(const QStringList &ifoPaths) const
{
    // An empty list of paths never matches, even a kept list with none; QStringList equality also
    // needs the same order.
    return !ifoPaths.isEmpty() && ifoPaths == m_context.ifoPaths;
}

QString KeptDiscList::discName() const
{
    // The root of the first IFO path, located by locateIfo, shown with the platform's separators.
    return m_context.ifoPaths.isEmpty() ? QString()
                                        : QDir::toNativeSeparators(locateIfo(m_context.ifoPaths.first()).root);
}

bool KeptDiscList::restoreInto(JobList &rows) const
{
    const JobList &saved = *m_rows;
    // Counts, titles and IFO paths are all checked before any write, so a mismatch leaves the rows
    // as read.
    if (rows.count() != saved.count())
        return false;
    for (int row = 0; row < saved.count(); ++row) {
        if (rows.cell(row, JobList::Title) != saved.cell(row, JobList::Title)
            || rows.convertInfos().at(row).ifopath != saved.convertInfos().at(row).ifopath)
            return false;
    }
    for (int row = 0; row < saved.count(); ++row) {
        rows.setCell(row, JobList::Status, saved.cell(row, JobList::Status));
        rows.jobSpan(row) = saved.jobSpans().at(row);
        // Where in the IFO file the row lies is what the disc says now.
        const DiscJob read = rows.convertInfos().at(row);
        rows.convertInfo(row) = saved.convertInfos().at(row);
        rows.convertInfo(row).chain = read.chain;
        rows.convertInfo(row).cell = read.cell;
        rows.audioChoice[row] = saved.audioChoice[row];
        rows.subtitleChoice[row] = saved.subtitleChoice[row];
        rows.setChecked(row, saved.isChecked(row));
    }
    return true;
}

void KeptDiscRestore::keep(std::unique_ptr<JobList> rows, QueueContext context)
{
    m_list = std::make_unique<KeptDiscList>(std::move(rows), std::move(context));
    // The file's content is now this kept list, which maySave guards from an empty replacement.
    m_onDisk = true;
}

void KeptDiscRestore::readStarts(TitleReader &titles)
{
    if (!m_list)
        return;
    // The view is set before the read so the rows come in the view the list was saved in;
    // m_reading marks that the next outcome belongs to this read.
    titles.titlesOnly = m_list->context().titlesOnly;
    m_reading = true;
}

bool KeptDiscRestore::maySave(int rowCount)
{
    // Any non-empty count, or any count once the flag is cleared, lets the save through, so a list
    // the user made later can replace the kept one.
    if (m_onDisk && rowCount == 0)
        return false;
    m_onDisk = false;
    return true;
}

bool KeptDiscRestore::readMissed(const DiscRead::Outcome &outcome, TitleReader &titles, int rowCount)
{
    // The flag is cleared here, so only the first outcome after readStarts is judged.
    if (!std::exchange(m_reading, false))
        return false;
    // A read counts as missed when the reader was missing, it was cancelled, some title was
    // unreadable, or it gave no rows.
    if (!outcome.readerMissing && !outcome.cancelled && !outcome.added.unreadable && rowCount > 0)
        return false;
    // Rows of part of the disc would take the saved list's place.
    titles.startDisc();
    return true;
}

bool KeptDiscRestore::takeBack(TitleReader &titles, TrackChoice &tracks, JobList &rows)
{
    QStringList read;
    for (const TitleSetRows &titleSet : titles.ifoList)
        read.append(titleSet.ifopath);
    if (!m_list || !m_list->isOf(read))
        return false;
    if (titles.titlesOnly != m_list->context().titlesOnly)
        tracks.toggleTitleView();
    // Other rows than those saved: the disc has changed, and the list read
    // from it is the list now.
    m_list->restoreInto(rows);
    // The kept list is dropped whether restoreInto matched or not, so takeBack answers true for
    // any read of the same title sets.
    m_list.reset();
    return true;
}

}  // namespace tw
