// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "CommandLine.h"
#include "RunnerHost.h"
#include "jobs/JobList.h"
#include "jobs/SharedState.h"
#include "platform/ConsoleProcess.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tw {

enum class JobOutcome { Finished, Failed, Stopped };
struct BatchTally {
    int finished = 0;
    int failed = 0;
    int stopped = 0;
};

// An encoder that still runs, with the output it writes.
struct RunningEncoder {
    ConsoleProcess *process = nullptr;
    QString output;
};

// The encoder program of a mode in the program folder.
QString encoderProgram(const QString &appFolder, EncoderMode mode);

// A run succeeded when its encoder ended by itself with status 0 and left an
// output with something in it.
bool runSucceeded(const ConsoleProcess &process, ProcessEnd how, const QString &output);

// What a run leaves in the output folder. An empty output is a claim that no
// encoder wrote into; an encoder killed after its stop grace, or dead of a
// signal, could not remove its working files; a file is removed only when it
// is a plain file of its own.
void removeIfEmpty(const QString &path);
void removeWorkingFilesAfter(ProcessEnd how, const QString &output);
void removeOwnOutput(const QString &output);

// One batch as its run kinds (FileSlots, DiscRun) share it: how each job
// ended, the output names claimed for it, the full disk that stops it and its
// end. Everything happens on the UI thread.
class Batch : public QObject {
    Q_OBJECT
public:
    Batch(SharedState &state, JobList &jobs, RunnerHost &host, QObject *parent = nullptr);

    SharedState &state() const { return m_state; }
    JobList &jobs() const { return m_jobs; }
    RunnerHost &host() const { return m_host; }
    QString text(const char *section, const char *key) const;

    // Every encoder of the batch at this priority, in place of the one its
    // run kind gives it.
    void setPriority(ProcessPriority priority) { m_priority = priority; }
    ProcessPriority priorityOr(ProcessPriority kindsOwn) const { return m_priority.value_or(kindsOwn); }

    // A new batch on the ticked rows: no job has ended yet, and each ticked
    // row waits.
    void begin();
    // Shows a job's end in its row and records it; a finished row is
    // unticked.
    void endJob(int row, JobOutcome outcome);
    const QMap<int, JobOutcome> &outcomes() const { return m_outcomes; }
    BatchTally tally() const;

    // Claims the output name of a job that starts, so that no other program
    // is given the same file meanwhile: an empty file, which `another` names
    // anew while the name is taken. A folder that refuses the file (gone,
    // read-only) leaves the name unclaimed: the encoder meets the same
    // refusal and fails with its reason.
    void claim(QString &output, const std::function<QString(const QString &taken)> &another);
    const QList<QString> &claims() const { return m_claims; }
    // Gives up the claims of every output but those still being written;
    // the empty files of jobs that never ran go.
    void releaseClaims(const QStringList &stillWritten = {});
    void removeFailedOutput(const QString &output);

    // A run that failed: its output goes and its reason is kept. True when
    // it failed for lack of room while the batch still runs: the batch is
    // then to stop (stopForFullDisk).
    bool runFailed(int row, const QString &output, const QStringList &lastLines);
    // Every following job would fail the same way: the batch stops with one
    // message instead of a list of failures. The caller has stopped its own
    // runs.
    void stopForFullDisk(const QStringList &stillWritten);
    bool stoppedForFullDisk() const { return m_stoppedForFullDisk; }
    const QString &fullDiskMessage() const { return m_fullDiskMessage; }

    // The batch is over: Convert is offered again and the hint line says so.
    void settle();
    // A batch that ran to its end: the completion action, then finished().
    void complete();
    // What the hint line said of the batch ends with it; a failure's reason
    // stays.
    void showEndHint();

signals:
    // A job's run failed; reason is what its encoder said of it (may be empty).
    void jobFailed(int row, const QString &reason);
    void finished();

private:
    void reportFailure(int row, const QStringList &lastLines);

    SharedState &m_state;
    JobList &m_jobs;
    RunnerHost &m_host;
    std::optional<ProcessPriority> m_priority;
    QMap<int, JobOutcome> m_outcomes;
    QList<QString> m_claims;
    bool m_stoppedForFullDisk = false;  // the batch's runs were stopped for it
    bool m_batchFailed = false;  // a job of this batch failed
    QString m_fullDiskMessage;
};

}  // namespace tw
