// SPDX-License-Identifier: GPL-2.0-or-later
#include "Batch.h"

#include "DiskSpace.h"
#include "FailureReason.h"
#include "WorkingFiles.h"
#include "jobs/HintLine.h"
#include "platform/LanguageText.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tw {

QString encoderProgram(const QString &appFolder, EncoderMode mode)
{
    return appFolder + QLatin1String(mode == EncoderMode::File ? "/register.dat" : "/mydvd.dll");
}

bool runSucceeded(const ConsoleProcess &process, ProcessEnd how, const QString &output)
{
    if (how != ProcessEnd::Exited || process.exitCode() != 0)
        return false;
    const QFileInfo info(output);
    return info.exists() && info.size() > 0;
}

void removeIfEmpty(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isSymLink() && info.size() == 0)
        QFile::remove(path);
}

void removeWorkingFilesAfter(ProcessEnd how, const QString &output)
{
    if (how == ProcessEnd::Stopped || how == ProcessEnd::Crashed)
        removeWorkingFiles(output);
}

void removeOwnOutput(const QString &output)
{
    const QFileInfo info(output);
    if (info.exists() && !info.isSymLink() && info.isFile())
        QFile::remove(output);
}

Batch::Batch(SharedState &state, JobList &jobs, RunnerHost &host, QObject *parent)
    : QObject(parent),
      m_state(state),
      m_jobs(jobs),
      m_host(host)
{
}

QString Batch::text(const char *section, const char *key) const
{
    return uiText(m_state.langIni(), QString::fromUtf8(section), QString::fromUtf8(key));
}

// A row shows the outcome of this batch only: what an earlier batch left
// there goes before the first encoder starts.
void Batch::begin()
{
    m_outcomes.clear();
    m_stoppedForFullDisk = false;
    m_batchFailed = false;
    const QString waiting = text("Add", "Status");
    for (int row = 0; row < m_jobs.count(); ++row) {
        if (m_jobs.isChecked(row)) {
            m_jobs.setCell(row, JobList::Status, waiting);
            m_jobs.setReason(row, {});
        }
    }
}

void Batch::endJob(int row, JobOutcome outcome)
{
    if (row < 0 || row >= m_jobs.count())
        return;
    m_outcomes.insert(row, outcome);
    const QString status = outcome == JobOutcome::Finished ? QStringLiteral("Finish")
        : outcome == JobOutcome::Failed                    ? text("Add", "Failed")
                                                           : QStringLiteral("Stop");
    m_jobs.setCell(row, JobList::Status, status);
    // A finished row is done: Convert, after a stop or a restart, does not
    // make it again unless the user ticks it again.
    if (outcome == JobOutcome::Finished)
        m_jobs.setChecked(row, false);
}

BatchTally Batch::tally() const
{
    BatchTally tally;
    for (JobOutcome outcome : m_outcomes) {
        tally.finished += outcome == JobOutcome::Finished;
        tally.failed += outcome == JobOutcome::Failed;
        tally.stopped += outcome == JobOutcome::Stopped;
    }
    return tally;
}

// Only running jobs hold a claim: a crash leaves no empty files of jobs that
// never ran.
void Batch::claim(QString &output, const std::function<QString(const QString &taken)> &another)
{
    for (;;) {
        const int fd =
            ::open(QFile::encodeName(output).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            m_claims.append(output);
            return;
        }
        // Any other refusal would refuse every other name too.
        if (errno != EEXIST)
            return;
        output = another(output);
    }
}

// A running job keeps its claim until it ends: a run stopped because the
// disk filled still has its unfinished output removed then.
void Batch::releaseClaims(const QStringList &stillWritten)
{
    QList<QString> kept;
    for (const QString &path : std::as_const(m_claims)) {
        if (stillWritten.contains(path))
            kept.append(path);
        else
            removeIfEmpty(path);
    }
    m_claims = kept;
}

// A failed run's output is no video, whatever its name says; the name was
// claimed for this run, so the file there is the run's own. A stopped run
// keeps what it made when its encoder closed it, as the stop question tells
// the user; an encoder killed after its grace closed nothing.
void Batch::removeFailedOutput(const QString &output)
{
    if (m_claims.contains(output))
        removeOwnOutput(output);
}

bool Batch::runFailed(int row, const QString &output, const QStringList &lastLines)
{
    // The space is measured before the failed output gives it back.
    const bool lackOfSpace = failedForLackOfSpace(lastLines, freeBytesOf(m_state.outputFolder()));
    removeFailedOutput(output);
    if (row >= 0 && row < m_jobs.count()) {
        // The batch's one message tells of a full disk.
        if (lackOfSpace)
            m_jobs.setReason(row, failureReason(lastLines));
        else
            reportFailure(row, lastLines);
    }
    return lackOfSpace && m_state.converting();
}

// The row's reason for its failure, on the row and to whoever shows it.
void Batch::reportFailure(int row, const QStringList &lastLines)
{
    const QString reason = failureReason(lastLines);
    m_jobs.setReason(row, reason);
    m_batchFailed = true;
    emit jobFailed(row, reason);
}

void Batch::stopForFullDisk(const QStringList &stillWritten)
{
    m_state.setStopping(!stillWritten.isEmpty());
    m_state.setConverting(false);
    m_stoppedForFullDisk = true;
    m_fullDiskMessage = text("MessageDlg", "The disk of the output folder is full. The conversion has been stopped.");
    releaseClaims(stillWritten);
    m_host.prompts().warning(m_fullDiskMessage + u'\n' + m_state.outputFolder());
}

void Batch::settle()
{
    m_state.setStopping(false);
    m_state.setConverting(false);
    releaseClaims();
    showEndHint();
}

void Batch::complete()
{
    runCompletionAction(m_host.completion(), m_state.completionChoice(), m_state.outputFolder(), tally().finished,
                        [this] { return m_host.confirmPowerOff(); });
    emit finished();
}

void Batch::showEndHint()
{
    if (!m_batchFailed)
        m_host.showHintLine(HintLine::Ready);
}

}  // namespace tw
