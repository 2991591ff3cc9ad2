// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "CommandLine.h"
#include "CompletionAction.h"
#include "ConversionLog.h"
#include "jobs/JobList.h"
#include "jobs/SharedState.h"
#include "jobs/UserPrompts.h"
#include "platform/ConsoleProcess.h"

#include <QMap>
#include <QObject>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

namespace tw {

enum class JobOutcome { Finished, Failed, Stopped };
struct BatchTally {
    int finished = 0;
    int failed = 0;
    int stopped = 0;
};

// What the runner needs from the window around it.
class RunnerHost {
public:
    virtual ~RunnerHost() = default;
    virtual std::optional<QString> ShowHintLine(int n) = 0;
    virtual UserPrompts &prompts() = 0;
    // The profile and settings choices for a job, as they are now.
    virtual EncoderChoices choicesFor(int row) = 0;
    // The output folder as the settings dialog holds it.
    virtual QString outputFolderText() = 0;
    virtual CompletionActions &completion() = 0;
    // A disc run or the run of slot 0 has ended (the usage report hooks in here).
    virtual void encoderEnded() { }
    // A disc run has ended; ranWell is false when it failed without ever
    // getting past 2 s. May show a modal window; the batch goes on when it
    // returns.
    virtual void discRunEnded(bool ranWell) { Q_UNUSED(ranWell); }
    // The batch is about to power the machine off: true to go ahead. The
    // window shows a countdown the user can cancel; the batch waits for it.
    virtual bool confirmPowerOff() { return true; }
};

// Turns the checked jobs of the list into encoder runs: in file mode up to
// highestSlot + 1 file encoders at once, one per slot, each taking the next queued
// job when it ends; in disc mode the DVD jobs one after the other. All process
// events arrive on the UI thread, so the tables below need no locks.
class ConversionRunner : public QObject {
    Q_OBJECT
public:
    static constexpr int kSlots = 11;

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
    void setEncoderPriority(ProcessPriority priority) { m_priority = priority; }

    // Seconds the current disc run has waited for its first progress line.
    int prepTicks() const { return m_prepTicks; }

    // How the jobs of the last batch ended, by row: the one record of it
    // that the window, its notice and the command line read. A row of the
    // batch that never ran is not in it.
    const QMap<int, JobOutcome> &outcomes() const { return m_outcomes; }
    BatchTally tally() const;

    const QList<int> &JobQueue() const { return m_queue; }
    const QList<EncoderRecord> &JobRecs() const { return m_recs; }
    const EncoderRecord &CurRec() const { return m_curRec; }
    int TopSlot() const { return m_topSlot; }
    int runningEncoders() const;
    ConversionLog &log() { return m_log; }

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
    // Keeps the shared state's `stopping` true while a stopped batch's
    // encoders are still closing their outputs.
    void noteStopping();
    struct Slot {
        std::unique_ptr<ConsoleProcess> process;
        int job = -1;
        int queuePos = -1;
        bool done = true;
        QStringList lastLines;  // the run's last console lines
    };
    QString text(const char *section, const char *key) const;
    bool checkStartConditions(QString *folder);
    bool spaceEnoughOrAccepted(const QString &folder);
    void markCheckedWaiting();
    // Shows a job's end in its row and records it; a finished row is
    // unticked.
    void endJob(int row, JobOutcome outcome);
    void removeFailedOutput(const QString &output);
    static void removeOwnOutput(const QString &output);
    void reportFailure(int row, const QStringList &lastLines);
    void showBatchEndHint();
    bool endedForLackOfSpace(const QStringList &lastLines) const;
    void stopForFullDisk();
    void runCompletion();
    bool prepareFileBatch(const QString &folder);
    void startQueuePosition(int q, int slot);
    void slotRead(int slot, const QString &line);
    void slotEnded(int slot, ProcessEnd how);
    bool runSucceeded(const ConsoleProcess &process, ProcessEnd how, const QString &output) const;

    void discJobStep();
    void startDiscRun(int row);
    void discRead(const QString &line);
    void discEnded(ProcessEnd how);
    void discEndTest();
    void showProgress(int v);
    void showJobInfo();
    void discTick();
    void elapsedTick();
    void releaseReservations();

    SharedState &m_state;
    JobList &m_jobs;
    RunnerHost &m_host;
    ConversionLog m_log;

    QList<int> m_queue;
    QList<EncoderRecord> m_recs;
    std::array<Slot, kSlots> m_slots;
    int m_topSlot = -1;
    EncoderRecord m_curRec;
    std::unique_ptr<ConsoleProcess> m_discProcess;
    std::unique_ptr<ConsoleProcess> m_snapshotProcess;
    QList<QString> m_placeholders;  // output names claimed for the batch
    QTimer m_discTimer;
    QTimer m_elapsedTimer;

    // The disc run's progress values.
    int m_prepTicks = 0;
    std::optional<ProcessPriority> m_priority;
    int m_jobSeconds = 0;
    int m_convPercent = 0;
    int m_elapsedSecs = 0;
    int m_remainSecs = 0;
    qint64 m_outSizeKB = 1;
    QString m_lastProgressLine;
    bool m_progressSeen = false;
    QStringList m_discLastLines;

    QMap<int, JobOutcome> m_outcomes;
    bool m_stoppedForFullDisk = false;  // the batch's runs were stopped for it
    bool m_batchFailed = false;  // a job of this batch failed
    QString m_fullDiskMessage;
};

}  // namespace tw
