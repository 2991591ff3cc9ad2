// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Batch.h"
#include "ConversionLog.h"
#include "DiscRun.h"
#include "FileSlots.h"
#include "RunnerHost.h"
#include "SnapshotRun.h"

#include <QMap>
#include <QObject>

namespace tw {

// Turns the checked jobs of the list into encoder runs, the one object the
// window and the command line drive: in file mode the file encoders in their
// slots (FileSlots), in disc mode the DVD jobs one after the other (DiscRun),
// and still pictures on request (SnapshotRun). What a batch's runs share, the
// record of how its jobs ended above all, is its Batch. All process events
// arrive on the UI thread, so nothing here needs a lock.
class ConversionRunner : public QObject {
    Q_OBJECT
public:
    static constexpr int kSlots = FileSlots::kSlots;

    ConversionRunner(SharedState &state, JobList &jobs, RunnerHost &host, QObject *parent = nullptr);
    ~ConversionRunner() override;

    // Start and Stop as the buttons, menus and skin objects call them. stop()
    // asks the stop question first; it returns false when the user chose to
    // go on converting, true when nothing runs any more.
    void start();
    bool stop();
    // Ends every run at once without asking (the window is closing).
    void abortAll();

    // A still picture taken by the file encoder; ends with snapshotEnded.
    void startSnapshot(const EncoderRecord &rec);

    // Every encoder of the batch at this priority, in place of idle file
    // encoders and a disc encoder at normal priority.
    void setEncoderPriority(ProcessPriority priority) { m_batch.setPriority(priority); }

    // Seconds the current disc run has waited for its first progress line.
    int prepTicks() const { return m_disc.prepTicks(); }

    // How the jobs of the last batch ended, by row: the one record of it
    // that the window, its notice and the command line read. A row of the
    // batch that never ran is not in it.
    const QMap<int, JobOutcome> &outcomes() const { return m_batch.outcomes(); }
    BatchTally tally() const { return m_batch.tally(); }

    const QList<int> &jobQueue() const { return m_files.queue(); }
    const QList<EncoderRecord> &jobRecords() const { return m_files.records(); }
    int topSlot() const { return m_files.topSlot(); }
    int runningEncoders() const;
    ConversionLog &log() { return m_disc.log(); }

signals:
    // Disc runs: the progress bar in hundredths (0..9999), the hint text, the
    // job information and the information group's visibility.
    void progressShown(int hundredths);
    void hintText(const QString &text);
    void jobInfo(const QString &fileName, const QString &size, const QString &path, const QString &used,
                 const QString &rest);
    void convertInfoVisible(bool visible);
    void previewPanelHidden();
    void batchFinished();
    void snapshotEnded(const QString &output, bool ok);
    // A job's run failed; reason is what its encoder said of it (may be empty).
    void jobFailed(int row, const QString &reason);

private:
    bool checkStartConditions(QString *folder);
    bool spaceEnoughOrAccepted(const QString &folder);

    SharedState &m_state;
    JobList &m_jobs;
    RunnerHost &m_host;
    Batch m_batch;
    FileSlots m_files;
    DiscRun m_disc;
    SnapshotRun m_snapshot;
};

}  // namespace tw
