// SPDX-License-Identifier: GPL-2.0-or-later
#include "DiscRun.h"

#include "CommandLine.h"
#include "DiskSpace.h"
#include "Progress.h"
#include "platform/TimeText.h"

#include <QFileInfo>

#include <algorithm>

namespace tw {

// The log's path comes from the shared state once, at construction; every job of the run writes to
// that same file.
DiscRun::DiscRun(Batch &batch, QObject *parent)
    : QObject(parent),
      m_batch(batch),
      m_state(batch.state()),
      m_jobs(batch.jobs()),
      m_host(batch.host()),
      m_log(batch.state().logPath())
{
    // Both timers tick once a second: the prep timer counts pseudo-progress until the first
    // progress line, the elapsed timer counts time and polls the output's size.
    m_prepTimer.setInterval(1000);
    m_elapsedTimer.setInterval(1000);
    connect(&m_prepTimer, &QTimer::timeout, this, &DiscRun::prepTick);
    connect(&m_elapsedTimer, &QTimer::timeout, this, &DiscRun::elapsedTick);
}

bool DiscRun::isRunning() const
{
    // m_process is null before the first job and after ended() releases it.
    return m_process && m_process->isRunning();
}

std::optional<RunningEncoder> DiscRun::running() const
{
    if (!isRunning())
        return std::nullopt;
    return RunningEncoder{m_process.get(), m_rec.output};
}

void DiscRun::start()
{
    // m_prepTicks is reset only here, not per job, so the ticks add up over all jobs of the batch.
    m_prepTicks = 0;
    m_lastProgressLine.clear();
    jobStep();
}

void DiscRun::stop()
{
    if (m_process)
        m_process->stop();
    // Only a valid, checked current row gets the Stopped outcome; setting the current job past the
    // last row then marks the batch as stopped for endTest().
    if (m_state.currentJob() >= 0 && m_state.currentJob() < m_jobs.count() && m_jobs.isChecked(m_state.currentJob()))
        m_batch.endJob(m_state.currentJob(), JobOutcome::Stopped);
    emit convertInfoVisible(false);
    emit previewPanelHidden();
    emit progressShown(0);
    m_state.setCurrentJob(m_jobs.count() + 1);
    m_prepTimer.stop();
    m_elapsedTimer.stop();
}

void DiscRun::abort()
{
    // abort() records no outcome and emits nothing; it only silences the timers and asks the
    // encoder to stop.
    m_prepTimer.stop();
    m_elapsedTimer.stop();
    if (m_process)
        m_process->stop();
}

// Unchecked rows are skipped one by one; the loop ends doing nothing when converting() turns
// false, and calls endTest() once the row passes the end.
void DiscRun::jobStep()
{
    while (m_state.converting()) {
        const int row = m_state.currentJob();
        if (row < m_jobs.count() && m_jobs.isChecked(row)) {
            startRun(row);
            return;
        }
        m_state.setCurrentJob(m_state.currentJob() + 1);
        if (m_state.currentJob() >= m_jobs.count()) {
            endTest();
            return;
        }
    }
}

void DiscRun::startRun(int row)
{
    emit jobInfo({}, {}, {}, {}, {});
    const EncoderChoices choices = m_host.choicesFor(row);
    const DiscJob &convert = m_jobs.convertInfos()[row];
    const JobSpan &span = m_jobs.jobSpans()[row];
    // m_rec is reset for each job, so nothing of the previous run's record carries over.
    m_rec = EncoderRecord();
    m_rec.input = discInputText(convert, span);
    m_rec.workdir = m_state.appFolder();
    m_rec.srcseconds = static_cast<std::int32_t>(convert.seconds);
    m_rec.output = chooseOutputName(m_state.outputFolder(), discOutputTitle(m_jobs, row), choices.extension);
    // A name taken between the choice and the claim is not overwritten.
    m_batch.claim(m_rec.output, [&](const QString &taken) {
        return chooseOutputName(m_state.outputFolder(), discOutputTitle(m_jobs, row), choices.extension, {taken});
    });
    // The option pieces are filled after the output name is claimed, and m_jobSeconds takes the
    // job length they compute for the progress maths.
    fillOptionPieces(m_rec, choices, EncoderMode::Disc, {}, span, convert);
    m_jobSeconds = m_rec.jobseconds;
    emit progressShown(0);
    emit jobInfo({}, {}, m_rec.output, {}, {});

    m_elapsedSecs = 0;
    m_remainSecs = 0;
    m_convPercent = 0;
    // The size starts at 1 KB, the same value elapsedTick() shows while the output does not exist
    // yet.
    m_outSizeKB = 1;
    m_elapsedTimer.start();
    emit previewPanelHidden();
    emit convertInfoVisible(true);
    m_rec.encoder = encoderProgram(m_state.appFolder(), EncoderMode::Disc);
    // A new process object for each job; the previous one was handed to deleteLater() in ended().
    m_process = std::make_unique<ConsoleProcess>();
    connect(m_process.get(), &ConsoleProcess::lineReported, this, &DiscRun::read);
    connect(m_process.get(), &ConsoleProcess::ended, this, &DiscRun::ended);
    m_progressSeen = false;
    m_lastLines.clear();
    // The log is emptied for every job, so after a batch it holds only the last job's version
    // stamp, command line and console.
    m_log.start();
    m_log.append(m_state.versionStamp());
    m_log.append(commandText(m_rec, EncoderMode::Disc));
    m_process->start(m_rec.encoder, commandArguments(m_rec, EncoderMode::Disc), m_rec.workdir,
                     m_batch.priorityOr(ProcessPriority::Normal), WhenOrphaned::AskedToStop);
    m_prepTimer.start();
}

// Every line goes to the log and to the last-lines list; only a line yielding a nonzero seconds
// value moves the progress.
void DiscRun::read(const QString &line)
{
    const int s = progressSeconds(line);
    // More than 2 s of progress marks the run as having got going, which ended() uses to judge a
    // failed run.
    if (s > 2)
        m_progressSeen = true;
    m_log.append(line);
    keepLastLine(m_lastLines, line);
    if (s == 0)
        return;
    m_prepTimer.stop();
    m_convPercent = progressHundredths(s, m_jobSeconds, m_prepTicks);
    showProgress(m_convPercent);
    showJobInfo();
    m_lastProgressLine = line;
}

// While the prep timer runs, v is the tick count itself; once it stops the ticks become an offset,
// e.g. 5 prep ticks and 100 hundredths show 105.
void DiscRun::showProgress(int v)
{
    if (!m_prepTimer.isActive())
        v += m_prepTicks;
    v = std::clamp(v, 0, 9999);
    emit progressShown(v);
    emit hintText(m_lastProgressLine);
    // After stop() the current job is past the last row, so no status cell is written.
    if (m_state.currentJob() >= 0 && m_state.currentJob() < m_jobs.count())
        m_jobs.setCell(m_state.currentJob(), JobList::Status, statusText(v));
}

void DiscRun::showJobInfo()
{
    emit jobInfo(QFileInfo(m_rec.output).fileName(), QString::number(m_outSizeKB) + QLatin1String(" KB"), m_rec.output,
                 timeText(m_elapsedSecs), timeText(m_remainSecs));
}

void DiscRun::prepTick()
{
    ++m_prepTicks;
    showProgress(m_prepTicks);
}

void DiscRun::elapsedTick()
{
    ++m_elapsedSecs;
    // A negative estimate leaves the previous remaining time on screen.
    const int remain = remainingSeconds(m_convPercent, m_elapsedSecs);
    if (remain >= 0)
        m_remainSecs = remain;
    const QFileInfo output(m_rec.output);
    // Integer division rounds down, so 2047 bytes show as 1 KB.
    m_outSizeKB = output.exists() ? output.size() / 1024 : 1;
    // Elapsed time keeps counting on screen while the encoder is quiet.
    showJobInfo();
}

// The success check and the killed flag are read before the process object is given up.
void DiscRun::ended(ProcessEnd how)
{
    const bool ok = runSucceeded(*m_process, how, m_rec.output);
    const bool killed = m_process->wasKilled();
    // The process is deleted later, not here, because this slot runs from that process's own
    // signal.
    m_process.release()->deleteLater();
    // Both counters stop before the send-log window can hold the batch: the
    // row's status must not go on counting behind it.
    m_elapsedTimer.stop();
    m_prepTimer.stop();
    const bool stopped = how == ProcessEnd::Stopped;
    const int row = m_state.currentJob();
    // A stopped run already got its Stopped outcome in stop().
    if (!stopped)
        m_batch.endJob(row, ok ? JobOutcome::Finished : JobOutcome::Failed);
    bool diskFull = false;
    // A failed run reports whether it failed for lack of space; a stopped run that had to be
    // killed has its output removed instead.
    if (!ok && !stopped)
        diskFull = m_batch.runFailed(row, m_rec.output, m_lastLines);
    else if (killed)
        m_batch.removeFailedOutput(m_rec.output);
    removeWorkingFilesAfter(how, m_rec.output);
    m_host.encoderEnded();
    // A run that ended for lack of room says so first and offers no log: the
    // log would tell the user nothing the full disk does not.
    if (diskFull) {
        // Past the last row marks the batch as stopped; the increment below then takes it one
        // further, and endTest() only settles.
        m_state.setCurrentJob(m_jobs.count() + 1);
        m_batch.stopForFullDisk({});
    } else {
        // A run that never got past 2 s is taken for a failed one, unless it
        // plainly succeeded: a short chapter or trimmed part ends that early.
        m_host.discRunEnded(m_progressSeen || ok);
    }
    emit previewPanelHidden();
    emit convertInfoVisible(false);
    m_lastProgressLine.clear();
    emit progressShown(0);
    removeIfEmpty(m_rec.output);
    // The next row runs only while converting; if converting is off and rows remain, nothing more
    // starts.
    m_state.setCurrentJob(m_state.currentJob() + 1);
    if (m_state.currentJob() >= m_jobs.count())
        endTest();
    else if (m_state.converting())
        jobStep();
}

// A batch stopped by the user or a full disk has its current job past the last row.
void DiscRun::endTest()
{
    // With 3 rows a normal end leaves the current job at 3, so the batch completes; after a stop
    // it is 5 (4, then 4+1 in ended()), so it only settles.
    const bool stopped = m_state.currentJob() > m_jobs.count();
    m_batch.settle();
    if (stopped)
        return;
    emit progressShown(0);
    m_batch.complete();
}

}  // namespace tw
