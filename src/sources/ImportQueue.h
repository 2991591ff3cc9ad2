// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "LeftOutFiles.h"
#include "ProbePool.h"
#include "jobs/JobList.h"
#include "jobs/SharedState.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <utility>

namespace tw {

// Adds video files to the job list without waiting for them: every file
// gets its row at once, and the row is filled in when the file encoder's
// report on it arrives; a file the encoder cannot read leaves the list again.
// A row still waiting for its report holds its path and no length. Only
// regular files are read: a pipe or a device could keep a reader waiting for
// ever, as could a file on a hung mount, which the probe's time limit ends.
class ImportQueue : public QObject {
    Q_OBJECT
public:
    // The output-size text for a length in seconds.
    using SizeEstimate = std::function<QString(int seconds)>;

    struct Added {
        int queued = 0;
        // Given paths that name a file the list already holds, or that were
        // given twice.
        QStringList duplicates;
        // Left out because the list was full.
        int refused = 0;
    };

    ImportQueue(SharedState &state, JobList &jobs, QString encoderPath, QString workFolder,
                int width = ProbePool::defaultWidth(), QObject *parent = nullptr);

    void setSizeEstimate(SizeEstimate estimate) { m_estimate = std::move(estimate); }

    // Adds a row for every file that is not in the list yet, in the given
    // order, as far as the list has room, and reads them; files given while
    // others are being read join them.
    Added add(const QStringList &paths);
    // Stops reading. The rows read so far stay as far as they follow one
    // another in the given order; from the first one not read yet on, the
    // rows of this import leave the list, so that it has no holes.
    void cancel();

    void setProbeTimeLimit(int milliseconds) { m_pool.setTimeLimit(milliseconds); }

    // Paths left out by the caller before they reached the import (named
    // nothing, or nothing a reader can take), to be named with the others.
    void noteLeftOut(const QList<LeftOutFile> &leftOut) { m_leftOut += leftOut; }
    // Every path given since the last call that gave no row, and why, in the
    // order they were found out; for one summary once the import is over.
    QList<LeftOutFile> takeLeftOut() { return std::exchange(m_leftOut, {}); }

    bool isRunning() const { return m_total > 0; }
    int done() const { return m_done; }
    int total() const { return m_total; }
    // Whether the row still waits for its file to be read.
    bool isWaiting(int row) const;
    const ProbePool &pool() const { return m_pool; }

signals:
    void progress(int done, int total);
    void rowFilled(int row);
    void unreadable(const QString &path);
    // The file encoder could not be started: nothing could be read.
    void encoderMissing();
    // All given files have been read (completed), or reading was cancelled.
    void finished(bool completed);

private:
    void probed(const QString &path, const ProbeResult &result);
    void tookTooLong(const QString &path);
    void countOne();
    int waitingRowOf(const QString &path) const;

    SharedState &m_state;
    JobList &m_jobs;
    ProbePool m_pool;
    SizeEstimate m_estimate;
    int m_done = 0;
    int m_total = 0;
    // The paths of the running import, for a cancel to tell its rows.
    QSet<QString> m_reading;
    QList<LeftOutFile> m_leftOut;
};

}  // namespace tw
