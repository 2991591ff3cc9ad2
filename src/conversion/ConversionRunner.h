#pragma once

#include "CommandLine.h"
#include "CompletionAction.h"
#include "ConversionLog.h"
#include "platform/ConsoleProcess.h"
#include "shell/JobList.h"
#include "shell/SharedState.h"
#include "shell/UserPrompts.h"

#include <QObject>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

namespace tw {

// What the runner needs from the window around it.
class RunnerHost {
public:
    virtual ~RunnerHost() = default;
    virtual std::optional<QString> ShowHintLine(int n) = 0;
    virtual UserPrompts &prompts() = 0;
    virtual void ApplyAvailability() = 0;
    // The profile and settings choices for a job, as they are now.
    virtual EncoderChoices choicesFor(int row) = 0;
    // The output folder as the settings dialog holds it.
    virtual QString outputFolderText() = 0;
    virtual CompletionActions &completion() = 0;
    // A disc run or the run of slot 0 has ended (the usage report hooks in here).
    virtual void encoderEnded() {}
    // A disc run has ended; ranWell is false when it failed without ever
    // getting past 2 s. May show a modal window; the batch goes on when it
    // returns.
    virtual void discRunEnded(bool ranWell) { Q_UNUSED(ranWell); }
};

// Turns the checked jobs of the list into encoder runs: in file mode up to
// ThCount + 1 file encoders at once, one per slot, each taking the next queued
// job when it ends; in disc mode the DVD jobs one after the other. All process
// events arrive on the UI thread, so the tables below need no locks.
class ConversionRunner : public QObject {
    Q_OBJECT
public:
    static constexpr int kSlots = 11;

    ConversionRunner(SharedState &state, JobList &jobs, RunnerHost &host, QObject *parent = nullptr);
    ~ConversionRunner() override;

    // Start and Stop as the buttons, menus and skin objects call them.
    void bt_startClick();
    void Bt_ConvertstopClick();
    // Ends every run at once without asking (the window is closing).
    void abortAll();

    // A still picture taken by the file encoder; ends with snapshotEnded.
    void startSnapshot(const intputrec &rec);

    // The disc run's progress values.
    int PrepTicks = 0;
    int JobSeconds = 0;
    int ConvPercent = 0;
    int ElapsedSecs = 0;
    int RemainSecs = 0;
    qint64 OutSizeKB = 1;
    QString LastProgressLine;
    bool bProgressSeen = false;

    const QList<int> &JobQueue() const { return m_queue; }
    const QList<intputrec> &JobRecs() const { return m_recs; }
    const intputrec &CurRec() const { return m_curRec; }
    int TopSlot() const { return m_topSlot; }
    int runningEncoders() const;
    ConversionLog &log() { return m_log; }

signals:
    // Disc runs: the progress bar in hundredths (0..9999), the hint text, the
    // job information and the information group's visibility.
    void progressShown(int hundredths);
    void hintText(const QString &text);
    void jobInfo(const QString &fileName, const QString &size, const QString &path,
                 const QString &used, const QString &rest);
    void convertInfoVisible(bool visible);
    void previewPanelHidden();
    void batchFinished();
    void snapshotEnded(const QString &output, bool ok);

private:
    struct Slot {
        std::unique_ptr<ConsoleProcess> process;
        int job = -1;
        int queuePos = -1;
        bool done = true;
    };
    QString text(const char *section, const char *key) const;
    bool checkStartConditions(QString *folder);
    bool prepareFileBatch(const QString &folder);
    void startQueuePosition(int q, int slot);
    void slotRead(int slot, const QString &line);
    void slotEnded(int slot, ProcessEnd how);
    bool runSucceeded(const ConsoleProcess &process, ProcessEnd how, const QString &output) const;
    QString resultStatus(bool ok) const;

    void discJobStep();
    void startDiscRun(int row);
    void discRead(const QString &line);
    void discEnded(ProcessEnd how);
    void discEndTest();
    void showProgress(int v);
    void showJobInfo();
    void Timer2Timer();
    void Convert_usedTimer();
    void releaseReservations();

    SharedState &m_state;
    JobList &m_jobs;
    RunnerHost &m_host;
    ConversionLog m_log;

    QList<int> m_queue;
    QList<intputrec> m_recs;
    std::array<Slot, kSlots> m_slots;
    int m_topSlot = -1;
    intputrec m_curRec;
    std::unique_ptr<ConsoleProcess> m_discProcess;
    std::unique_ptr<ConsoleProcess> m_snapshotProcess;
    QList<QString> m_placeholders;  // output names claimed for the batch
    QTimer Timer2;
    QTimer Convert_used;
};

}  // namespace tw
