// SPDX-License-Identifier: GPL-2.0-or-later
#include "ImportQueue.h"

#include "FileImport.h"
#include "SourcePath.h"

#include <QFileInfo>
#include <QSet>

namespace tw {

namespace {

// One name for every way of writing a file's path: links resolved, and for a
// path that names nothing, at least an absolute and clean one.
QString fileKey(const QString &path)
{
    // canonicalFilePath() is empty for a path that names nothing, so such a path falls back to its
    // absolute, cleaned form; two spellings of a missing file then match only when they clean to
    // the same text.
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

}  // namespace

ImportQueue::ImportQueue(SharedState &state, JobList &jobs, QString encoderPath, QString workFolder, int width,
                         QObject *parent)
    : QObject(parent),
      m_state(state),
      m_jobs(jobs),
      m_pool(std::move(encoderPath), std::move(workFolder), width)
{
    // Every report, in-time or not, ends in countOne, so the progress count reaches its total even
    // for rows removed meanwhile.
    connect(&m_pool, &ProbePool::probed, this, &ImportQueue::probed);
    connect(&m_pool, &ProbePool::tookTooLong, this, &ImportQueue::tookTooLong);
    // The path whose probe could not start is named first; cancel() then clears the rows of this
    // import from its first unread row on, before the window hears of it.
    connect(&m_pool, &ProbePool::encoderMissing, this, [this](const QString &path) {
        m_leftOut.append({path, LeftOutReason::EncoderMissing});
        cancel();
        emit encoderMissing();
    });
    // Clearing the list leaves nothing to read for.
    connect(&m_jobs, &JobList::modelReset, this, [this] {
        if (isRunning())
            cancel();
    });
}

ImportQueue::Added ImportQueue::add(const QStringList &paths)
{
    Added added;
    // An empty call changes nothing, not even the file mode.
    if (paths.isEmpty())
        return added;
    // File mode is set before any path is checked, so it holds even when every path is left out.
    m_state.setFileMode(true);
    // Keys of every row already listed, including rows of an import still running, so a file given
    // again while being read counts as a duplicate.
    QSet<QString> known;
    for (const SourceInfo &info : m_jobs.origInfos()) {
        if (!info.filename.isEmpty())
            known.insert(fileKey(info.filename));
    }
    const QString status = newRowStatus(m_state);
    QList<JobList::Entry> entries;
    QStringList queued;
    for (const QString &path : paths) {
        // Such a path never reaches the list or the pool; the reason comes from notReadableReason.
        if (!isRegularFile(path)) {
            m_leftOut.append({path, notReadableReason(path)});
            continue;
        }
        const QString key = fileKey(path);
        if (known.contains(key)) {
            added.duplicates << path;
            m_leftOut.append({path, LeftOutReason::AlreadyListed});
            continue;
        }
        // Adding the key at once catches a file given twice in this call: with "a.mkv" and
        // "./a.mkv" in one folder, both give one key and the second is a duplicate.
        known.insert(key);
        JobList::Entry entry;
        entry.row.title = fileRowTitle(path);
        entry.row.status = status;
        entry.info.filename = path;
        entries << entry;
        queued << path;
    }
    // The first `queued` entries are the ones the list took: with 5 entries and room for 3, queued
    // is 3, refused 2, and the last two paths are noted as ListFull.
    added.queued = m_jobs.append(entries);
    added.refused = static_cast<int>(entries.size()) - added.queued;
    for (const QString &path : queued.mid(added.queued))
        m_leftOut.append({path, LeftOutReason::ListFull});
    queued = queued.mid(0, added.queued);
    if (queued.isEmpty())
        return added;
    // A second add during a running import adds to the same total without resetting m_done, so one
    // progress run and one finished() cover both.
    m_total += added.queued;
    m_state.setReadingFiles(true);
    for (const QString &path : std::as_const(queued))
        m_reading.insert(path);
    emit progress(m_done, m_total);
    m_pool.enqueue(queued);
    return added;
}

void ImportQueue::cancel()
{
    if (!isRunning())
        return;
    m_pool.cancel();
    QList<int> dropped;
    bool gap = false;
    // Rows of this import are walked in list order; from the first one still waiting, every later
    // row of the import goes too, filled or not. With A filled, B waiting and C filled, only A
    // stays.
    for (int row = 0; row < m_jobs.count(); ++row) {
        if (!m_reading.contains(m_jobs.origInfos().at(row).filename))
            continue;
        gap = gap || isWaiting(row);
        if (gap)
            dropped << row;
    }
    // Over before the rows go, so that their going does not cancel again.
    m_done = 0;
    m_total = 0;
    m_reading.clear();
    m_state.setReadingFiles(false);
    m_jobs.removeRows(dropped);
    emit finished(false);
}

bool ImportQueue::isWaiting(int row) const
{
    const SourceInfo &info = m_jobs.origInfos().at(row);
    // A row waits while it has a path but no length; probedFileEntry fills the length, and a file
    // with none is removed instead.
    return info.duration.isEmpty() && !info.filename.isEmpty();
}

int ImportQueue::waitingRowOf(const QString &path) const
{
    // Only a waiting row matches, so a row the user removed, or one already filled, is never
    // written again.
    for (int row = 0; row < m_jobs.count(); ++row) {
        if (m_jobs.origInfos().at(row).filename == path && isWaiting(row))
            return row;
    }
    return -1;
}

void ImportQueue::probed(const QString &path, const ProbeResult &result)
{
    // A row the user removed meanwhile is not brought back.
    const int row = waitingRowOf(path);
    if (row >= 0) {
        const std::optional<JobList::Entry> entry = probedFileEntry(path, result, newRowStatus(m_state));
        if (!entry) {
            m_jobs.removeRows({row});
            m_leftOut.append({path, LeftOutReason::Unreadable});
            emit unreadable(path);
        } else {
            // Title and status set by add() stay; only the records and the two time cells are
            // replaced.
            m_jobs.origInfo(row) = entry->info;
            m_jobs.jobSpan(row) = entry->span;
            m_jobs.setCell(row, JobList::OriginalTime, entry->row.originalTime);
            m_jobs.setCell(row, JobList::ConversionTime, entry->row.conversionTime);
            // Without an estimate function the output size stays empty.
            if (m_estimate)
                m_jobs.setCell(row, JobList::OutputSize, m_estimate(entry->span.endtime));
            emit rowFilled(row);
        }
    }
    countOne();
}

void ImportQueue::tookTooLong(const QString &path)
{
    const int row = waitingRowOf(path);
    if (row >= 0) {
        m_jobs.removeRows({row});
        m_leftOut.append({path, LeftOutReason::TookTooLong});
    }
    countOne();
}

void ImportQueue::countOne()
{
    // After a cancel m_total is zero, so a report arriving late counts nothing.
    if (!isRunning())
        return;
    ++m_done;
    if (m_done < m_total) {
        emit progress(m_done, m_total);
        return;
    }
    // The count is cleared before the signals, so listeners of finished(true) see isRunning()
    // false. With a total of 3, the first two reports emit progress 1/3 and 2/3, the third emits
    // 0/0 and then finished(true).
    m_done = 0;
    m_total = 0;
    m_reading.clear();
    m_state.setReadingFiles(false);
    emit progress(0, 0);
    emit finished(true);
}

}  // namespace tw
