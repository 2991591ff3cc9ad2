// SPDX-License-Identifier: GPL-2.0-or-later
#include "ConversionRunner.h"
#include "jobs/HintLine.h"

#include "DiskSpace.h"
#include "FailureReason.h"
#include "Progress.h"
#include "WorkingFiles.h"
#include "jobs/BusyRefusal.h"
#include "jobs/ProgramFiles.h"
#include "platform/LanguageText.h"
#include "platform/TimeText.h"
#include "profiles/ProfilesPop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <fcntl.h>
#include <unistd.h>

namespace tw {

namespace {

const char kFileEncoder[] = "/register.dat";
const char kDiscEncoder[] = "/mydvd.dll";

// Claims an output name as its job starts, so that no other program is given
// the same file meanwhile. Only running jobs hold a claim: a crash leaves no
// empty files of jobs that never ran.
bool claim(const QString &path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// An encoder that ends by itself removes its working files; one killed after
// its stop grace, or dead of a signal, cannot.
void removeWorkingFilesAfter(ProcessEnd how, const QString &output)
{
    if (how == ProcessEnd::Stopped || how == ProcessEnd::Crashed)
        removeWorkingFiles(output);
}

void removeIfEmpty(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isSymLink() && info.size() == 0)
        QFile::remove(path);
}

}  // namespace

ConversionRunner::ConversionRunner(SharedState &state, JobList &jobs, RunnerHost &host, QObject *parent)
    : QObject(parent),
      m_state(state),
      m_jobs(jobs),
      m_host(host),
      m_log(state.logPath())
{
    m_discTimer.setInterval(1000);
    m_elapsedTimer.setInterval(1000);
    connect(&m_discTimer, &QTimer::timeout, this, &ConversionRunner::discTick);
    connect(&m_elapsedTimer, &QTimer::timeout, this, &ConversionRunner::elapsedTick);
}

ConversionRunner::~ConversionRunner()
{
    QList<std::pair<ConsoleProcess *, QString>> running;
    for (const Slot &slot : m_slots) {
        if (slot.process && slot.process->isRunning() && slot.queuePos >= 0 && slot.queuePos < m_recs.size())
            running.append({slot.process.get(), m_recs[slot.queuePos].output});
    }
    if (m_discProcess && m_discProcess->isRunning())
        running.append({m_discProcess.get(), m_curRec.output});
    const QList<QString> claimed = m_placeholders;
    abortAll();
    // The runs end here, killed once their grace is over, and their ends no
    // longer reach this runner: what a killed encoder left is swept here.
    for (const auto &[process, output] : std::as_const(running)) {
        process->blockSignals(true);
        process->waitForStop();
        if (process->wasKilled() && claimed.contains(output))
            removeOwnOutput(output);
        removeWorkingFiles(output);
    }
}

QString ConversionRunner::text(const char *section, const char *key) const
{
    return uiText(m_state.langIni(), QString::fromUtf8(section), QString::fromUtf8(key));
}

void ConversionRunner::noteStopping()
{
    m_state.setStopping(!m_state.converting() && runningEncoders() > 0);
}

int ConversionRunner::runningEncoders() const
{
    int n = m_discProcess && m_discProcess->isRunning() ? 1 : 0;
    for (const Slot &slot : m_slots)
        n += slot.process && slot.process->isRunning() ? 1 : 0;
    return n;
}

bool ConversionRunner::checkStartConditions(QString *folder)
{
    UserPrompts &prompts = m_host.prompts();
    const QString encoder = m_state.appFolder() + QLatin1String(m_state.fileMode() ? kFileEncoder : kDiscEncoder);
    // The command line comes from the profiles file as much as from the encoder.
    const QString profiles = profilesPopPath(m_state.appFolder());
    for (const QString &missing :
         {isProgramMissing(encoder) ? encoder : QString(), isDataFileMissing(profiles) ? profiles : QString()}) {
        if (!missing.isEmpty()) {
            prompts.warning(missingFileMessage(m_state.langIni(), missing));
            return false;
        }
    }
    *folder = m_host.outputFolderText().trimmed();
    if (folder->isEmpty()) {
        prompts.warning(text("MessageDlg", "Please choose an output folder."));
        return false;
    }
    if (!QDir().mkpath(*folder) || !QFileInfo(*folder).isWritable()) {
        prompts.warning(text("MessageDlg", "The output folder cannot be created or written to.") + u'\n' + *folder);
        return false;
    }
    if (!folder->endsWith(u'/'))
        folder->append(u'/');
    return true;
}

void ConversionRunner::start()
{
    UserPrompts &prompts = m_host.prompts();
    // Stopped encoders get a few seconds to clean up; a new batch waits for
    // them, or their ends would be lost with their process objects.
    if (refusedWhileBusy(m_state, BusyCommand::StartConversion, prompts,
                         [this](int line) { return m_host.ShowHintLine(line); }))
        return;
    if (m_jobs.count() == 0) {
        prompts.information(text("Add", "Please add blu-ray movie."));
        return;
    }
    bool anyChecked = false;
    for (int i = 0; i < m_jobs.count(); ++i)
        anyChecked = anyChecked || m_jobs.isChecked(i);
    if (!anyChecked) {
        prompts.information(text("MessageDlg", "Please select one file."));
        return;
    }
    QString folder;
    if (!checkStartConditions(&folder))
        return;
    if (!spaceEnoughOrAccepted(folder))
        return;
    m_state.setOutputFolder(folder);
    if (m_state.fileMode() && !prepareFileBatch(folder))
        return;

    m_state.setCurrentJob(0);
    m_prepTicks = 0;
    m_outcomes.clear();
    m_stoppedForFullDisk = false;
    m_batchFailed = false;
    m_lastProgressLine.clear();
    markCheckedWaiting();
    m_state.setConverting(true);
    noteStopping();

    if (!m_state.fileMode()) {
        discJobStep();
        return;
    }
    m_topSlot = std::min<int>(std::clamp(m_state.highestSlot(), 0, kSlots - 1), m_queue.size() - 1);
    for (Slot &slot : m_slots)
        slot.done = true;
    for (int s = 0; s <= m_topSlot; ++s) {
        startQueuePosition(s, s);
        m_state.setCurrentJob(m_state.currentJob() + 1);
    }
}

bool ConversionRunner::spaceEnoughOrAccepted(const QString &folder)
{
    qint64 needed = 0;
    for (int row = 0; row < m_jobs.count(); ++row) {
        if (m_jobs.isChecked(row))
            needed += estimatedOutputBytes(m_host.choicesFor(row).profileBitRate,
                                           SecondsOf(m_jobs.cell(row, JobList::ConversionTime)));
    }
    const qint64 available = freeBytesOf(folder);
    if (available < 0 || needed <= available)
        return true;
    const auto megabytes = [](qint64 bytes) { return QLocale().toString(bytes / (1024.0 * 1024.0), 'f', 1); };
    return m_host.prompts().confirm(
        text("MessageDlg", "The converted files may need %1 MB, but the output folder has only %2 MB free.")
            .arg(megabytes(needed), megabytes(available))
        + u'\n' + folder + u'\n' + text("MessageDlg", "Do you want to convert anyway?"));
}

// A row shows the outcome of this batch only: what an earlier batch left
// there goes before the first encoder starts.
void ConversionRunner::markCheckedWaiting()
{
    const QString waiting = text("Add", "Status");
    for (int row = 0; row < m_jobs.count(); ++row) {
        if (m_jobs.isChecked(row)) {
            m_jobs.setCell(row, JobList::Status, waiting);
            m_jobs.setReason(row, {});
        }
    }
}

void ConversionRunner::endJob(int row, JobOutcome outcome)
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

BatchTally ConversionRunner::tally() const
{
    BatchTally tally;
    for (JobOutcome outcome : m_outcomes) {
        tally.finished += outcome == JobOutcome::Finished;
        tally.failed += outcome == JobOutcome::Failed;
        tally.stopped += outcome == JobOutcome::Stopped;
    }
    return tally;
}

// A failed run's output is no video, whatever its name says; the name was
// claimed for this run, so the file there is the run's own. A stopped run
// keeps what it made when its encoder closed it, as the stop question tells
// the user; an encoder killed after its grace closed nothing.
void ConversionRunner::removeFailedOutput(const QString &output)
{
    if (m_placeholders.contains(output))
        removeOwnOutput(output);
}

void ConversionRunner::removeOwnOutput(const QString &output)
{
    const QFileInfo info(output);
    if (info.exists() && !info.isSymLink() && info.isFile())
        QFile::remove(output);
}

// The row's reason for its failure, on the row and to whoever shows it.
void ConversionRunner::reportFailure(int row, const QStringList &lastLines)
{
    const QString reason = failureReason(lastLines);
    m_jobs.setReason(row, reason);
    m_batchFailed = true;
    emit jobFailed(row, reason);
}

// What the hint line said of the batch ends with it; a failure's reason stays.
void ConversionRunner::showBatchEndHint()
{
    if (!m_batchFailed)
        m_host.ShowHintLine(HintLine::Ready);
}

bool ConversionRunner::endedForLackOfSpace(const QStringList &lastLines) const
{
    return failedForLackOfSpace(lastLines, freeBytesOf(m_state.outputFolder()));
}

// Every following job would fail the same way: the batch stops with one
// message instead of a list of failures.
void ConversionRunner::stopForFullDisk()
{
    m_state.setConverting(false);
    m_stoppedForFullDisk = true;
    m_fullDiskMessage = text("MessageDlg", "The disk of the output folder is full. The conversion has been stopped.");
    if (m_state.fileMode()) {
        for (Slot &slot : m_slots) {
            if (slot.process)
                slot.process->stop();
        }
    } else {
        m_state.setCurrentJob(m_jobs.count() + 1);
    }
    releaseReservations();
    noteStopping();
    m_host.prompts().warning(m_fullDiskMessage + u'\n' + m_state.outputFolder());
}

void ConversionRunner::runCompletion()
{
    runCompletionAction(m_host.completion(), m_state.completionChoice(), m_state.outputFolder(), tally().finished,
                        [this] { return m_host.confirmPowerOff(); });
}

bool ConversionRunner::prepareFileBatch(const QString &folder)
{
    releaseReservations();
    m_queue.clear();
    m_recs.clear();
    for (int row = 0; row < m_jobs.count(); ++row) {
        if (m_jobs.isChecked(row))
            m_queue.append(row);
    }
    QSet<QString> reserved;
    for (int row : m_queue) {
        const EncoderChoices choices = m_host.choicesFor(row);
        if (choices.sizeEnabled && !isDiscTargetProfile(choices.profile) && !isValidFrameSize(choices.sizeText)) {
            m_host.prompts().warning(
                text("MessageDlg", "The frame size must be given as width x height, for example 640x480.") + u'\n'
                + choices.sizeText);
            releaseReservations();
            return false;
        }
        EncoderRecord rec;
        const SourceInfo &info = m_jobs.OrigInfos()[row];
        rec.input = info.filename;
        rec.workdir = m_state.appFolder();
        rec.srcseconds = SecondsOf(info.duration);
        rec.output = chooseOutputName(folder, m_jobs.cell(row, JobList::Title), choices.extension, reserved);
        reserved.insert(rec.output);
        fillOptionPieces(rec, choices, EncoderMode::File, info.channels, m_jobs.JobSpans()[row], {});
        m_recs.append(rec);
    }
    return true;
}

void ConversionRunner::startQueuePosition(int q, int slotIndex)
{
    Slot &slot = m_slots[slotIndex];
    // The name was free when the batch started; another program may have
    // taken it since, and a file there is never overwritten.
    while (!claim(m_recs[q].output)) {
        QSet<QString> reserved;
        for (const EncoderRecord &rec : std::as_const(m_recs))
            reserved.insert(rec.output);
        const QFileInfo taken(m_recs[q].output);
        m_recs[q].output = chooseOutputName(taken.path(), taken.completeBaseName(), u'.' + taken.suffix(), reserved);
        if (QFileInfo::exists(m_recs[q].output))
            break;
    }
    m_placeholders.append(m_recs[q].output);
    m_curRec = m_recs[q];
    m_curRec.encoder = m_state.appFolder() + QLatin1String(kFileEncoder);
    slot.done = false;
    slot.job = m_queue[q];
    slot.queuePos = q;
    slot.lastLines.clear();
    slot.process = std::make_unique<ConsoleProcess>();
    connect(slot.process.get(), &ConsoleProcess::lineReported, this,
            [this, slotIndex](const QString &line) { slotRead(slotIndex, line); });
    connect(slot.process.get(), &ConsoleProcess::ended, this,
            [this, slotIndex](ProcessEnd how) { slotEnded(slotIndex, how); });
    slot.process->start(m_curRec.encoder, commandArguments(m_curRec, EncoderMode::File), m_curRec.workdir,
                        m_priority.value_or(ProcessPriority::Idle), WhenOrphaned::AskedToStop);
}

void ConversionRunner::slotRead(int slotIndex, const QString &line)
{
    Slot &slot = m_slots[slotIndex];
    keepLastLine(slot.lastLines, line);
    const int s = progressSeconds(line);
    if (s == 0)
        return;
    const int v = std::min(progressHundredths(s, m_recs[slot.queuePos].jobseconds, m_prepTicks), 9999);
    m_convPercent = v;
    m_jobs.setCell(slot.job, JobList::Status, statusText(v));
    m_lastProgressLine = line;
}

bool ConversionRunner::runSucceeded(const ConsoleProcess &process, ProcessEnd how, const QString &output) const
{
    if (how != ProcessEnd::Exited || process.exitCode() != 0)
        return false;
    const QFileInfo info(output);
    return info.exists() && info.size() > 0;
}

void ConversionRunner::slotEnded(int slotIndex, ProcessEnd how)
{
    Slot &slot = m_slots[slotIndex];
    if (slotIndex == 0)
        m_host.encoderEnded();
    const QString output = m_recs[slot.queuePos].output;
    bool diskFull = false;
    if (how == ProcessEnd::Stopped && m_stoppedForFullDisk) {
        // It could not have finished either: it failed for lack of room.
        endJob(slot.job, JobOutcome::Failed);
        m_jobs.setReason(slot.job, m_fullDiskMessage);
        removeFailedOutput(output);
    } else if (how == ProcessEnd::Stopped) {
        endJob(slot.job, JobOutcome::Stopped);
        if (slot.process->wasKilled())
            removeFailedOutput(output);
    } else {
        const bool ok = runSucceeded(*slot.process, how, output);
        endJob(slot.job, ok ? JobOutcome::Finished : JobOutcome::Failed);
        if (!ok) {
            // The space is measured before the failed output gives it back.
            diskFull = endedForLackOfSpace(slot.lastLines);
            removeFailedOutput(output);
            // The batch's one message tells of a full disk.
            if (diskFull)
                m_jobs.setReason(slot.job, failureReason(slot.lastLines));
            else
                reportFailure(slot.job, slot.lastLines);
            diskFull = diskFull && m_state.converting();
        }
    }
    removeIfEmpty(output);
    removeWorkingFilesAfter(how, output);
    slot.done = true;
    // The process object goes once its signal has been delivered.
    slot.process.release()->deleteLater();
    if (diskFull)
        stopForFullDisk();
    if (!m_state.converting()) {
        // The last stopped run has closed its output: Convert is offered again.
        if (runningEncoders() == 0) {
            noteStopping();
            showBatchEndHint();
        }
        return;
    }

    const int q = m_state.currentJob();
    m_state.setCurrentJob(q + 1);
    if (q < m_queue.size()) {
        startQueuePosition(q, slotIndex);
        return;
    }
    for (int s = 0; s <= m_topSlot; ++s) {
        if (!m_slots[s].done)
            return;
    }
    m_state.setConverting(false);
    releaseReservations();
    noteStopping();
    showBatchEndHint();
    runCompletion();
    emit batchFinished();
}

bool ConversionRunner::stop()
{
    if (!m_state.converting())
        return true;
    const char *first = m_state.fileMode() ? "Are you sure to sop converting?" : "Are you sure to sop ripping?";
    const QString question = text("Texts", first) + QStringLiteral("\r\n")
        + text("Texts", "The unfinished-conversion file in some formats cannot be played properly.");
    if (!m_host.prompts().confirm(question))
        return false;
    m_state.setConverting(false);
    if (m_state.fileMode()) {
        for (int s = 0; s <= m_topSlot && s < kSlots; ++s) {
            if (m_slots[s].process)
                m_slots[s].process->stop();
        }
        releaseReservations();
    } else {
        if (m_discProcess)
            m_discProcess->stop();
        if (m_state.currentJob() >= 0 && m_state.currentJob() < m_jobs.count()
            && m_jobs.isChecked(m_state.currentJob()))
            endJob(m_state.currentJob(), JobOutcome::Stopped);
        emit convertInfoVisible(false);
        emit previewPanelHidden();
        emit progressShown(0);
        m_state.setCurrentJob(m_jobs.count() + 1);
        m_discTimer.stop();
        m_elapsedTimer.stop();
    }
    noteStopping();
    return true;
}

void ConversionRunner::abortAll()
{
    m_state.setConverting(false);
    m_discTimer.stop();
    m_elapsedTimer.stop();
    for (Slot &slot : m_slots) {
        if (slot.process)
            slot.process->stop();
    }
    if (m_discProcess)
        m_discProcess->stop();
    if (m_snapshotProcess)
        m_snapshotProcess->stop();
    releaseReservations();
}

void ConversionRunner::releaseReservations()
{
    // A running job keeps its claim until it ends: a run stopped because the
    // disk filled still has its unfinished output removed then.
    QList<QString> running;
    for (const Slot &slot : m_slots) {
        if (slot.process && !slot.done && slot.queuePos >= 0 && slot.queuePos < m_recs.size())
            running.append(m_recs[slot.queuePos].output);
    }
    QList<QString> kept;
    for (const QString &path : std::as_const(m_placeholders)) {
        if (running.contains(path))
            kept.append(path);
        else
            removeIfEmpty(path);
    }
    m_placeholders = kept;
}

void ConversionRunner::startSnapshot(const EncoderRecord &rec)
{
    if (m_snapshotProcess && m_snapshotProcess->isRunning())
        return;
    EncoderRecord shot = rec;
    shot.encoder = m_state.appFolder() + QLatin1String(kFileEncoder);
    shot.workdir = m_state.appFolder();
    m_snapshotProcess = std::make_unique<ConsoleProcess>();
    connect(m_snapshotProcess.get(), &ConsoleProcess::ended, this, [this, output = shot.output](ProcessEnd how) {
        const bool ok = runSucceeded(*m_snapshotProcess, how, output);
        m_snapshotProcess.release()->deleteLater();
        emit snapshotEnded(output, ok);
    });
    m_snapshotProcess->start(shot.encoder, commandArguments(shot, EncoderMode::File), shot.workdir,
                             ProcessPriority::Idle);
}

// Disc mode: one job after the other, starting from the current job.
void ConversionRunner::discJobStep()
{
    while (m_state.converting()) {
        const int row = m_state.currentJob();
        if (row < m_jobs.count() && m_jobs.isChecked(row)) {
            startDiscRun(row);
            return;
        }
        m_state.setCurrentJob(m_state.currentJob() + 1);
        if (m_state.currentJob() >= m_jobs.count()) {
            discEndTest();
            return;
        }
    }
}

void ConversionRunner::startDiscRun(int row)
{
    emit jobInfo({}, {}, {}, {}, {});
    const EncoderChoices choices = m_host.choicesFor(row);
    const DiscJob &convert = m_jobs.ConvertInfos()[row];
    const JobSpan &span = m_jobs.JobSpans()[row];
    m_curRec = EncoderRecord();
    m_curRec.input = discInputText(convert, span);
    m_curRec.workdir = m_state.appFolder();
    m_curRec.srcseconds = static_cast<std::int32_t>(convert.seconds);
    m_curRec.output = chooseOutputName(m_state.outputFolder(), discOutputTitle(m_jobs, row), choices.extension);
    // A name taken between the choice and the claim is not overwritten.
    while (!claim(m_curRec.output)) {
        m_curRec.output = chooseOutputName(m_state.outputFolder(), discOutputTitle(m_jobs, row), choices.extension,
                                           {m_curRec.output});
    }
    m_placeholders.append(m_curRec.output);
    fillOptionPieces(m_curRec, choices, EncoderMode::Disc, {}, span, convert);
    m_jobSeconds = m_curRec.jobseconds;
    emit progressShown(0);
    emit jobInfo({}, {}, m_curRec.output, {}, {});

    m_elapsedSecs = 0;
    m_remainSecs = 0;
    m_convPercent = 0;
    m_outSizeKB = 1;
    m_elapsedTimer.start();
    emit previewPanelHidden();
    emit convertInfoVisible(true);
    m_curRec.encoder = m_state.appFolder() + QLatin1String(kDiscEncoder);
    m_discProcess = std::make_unique<ConsoleProcess>();
    connect(m_discProcess.get(), &ConsoleProcess::lineReported, this, &ConversionRunner::discRead);
    connect(m_discProcess.get(), &ConsoleProcess::ended, this, &ConversionRunner::discEnded);
    m_progressSeen = false;
    m_discLastLines.clear();
    m_log.start();
    m_log.append(m_state.versionStamp());
    m_log.append(commandText(m_curRec, EncoderMode::Disc));
    m_discProcess->start(m_curRec.encoder, commandArguments(m_curRec, EncoderMode::Disc), m_curRec.workdir,
                         m_priority.value_or(ProcessPriority::Normal), WhenOrphaned::AskedToStop);
    m_discTimer.start();
}

void ConversionRunner::discRead(const QString &line)
{
    const int s = progressSeconds(line);
    if (s > 2)
        m_progressSeen = true;
    m_log.append(line);
    keepLastLine(m_discLastLines, line);
    if (s == 0)
        return;
    m_discTimer.stop();
    m_convPercent = progressHundredths(s, m_jobSeconds, m_prepTicks);
    showProgress(m_convPercent);
    showJobInfo();
    m_lastProgressLine = line;
}

void ConversionRunner::showProgress(int v)
{
    if (!m_discTimer.isActive())
        v += m_prepTicks;
    v = std::clamp(v, 0, 9999);
    emit progressShown(v);
    emit hintText(m_lastProgressLine);
    if (m_state.currentJob() >= 0 && m_state.currentJob() < m_jobs.count())
        m_jobs.setCell(m_state.currentJob(), JobList::Status, statusText(v));
}

void ConversionRunner::showJobInfo()
{
    emit jobInfo(QFileInfo(m_curRec.output).fileName(), QString::number(m_outSizeKB) + QLatin1String(" KB"),
                 m_curRec.output, TimeText(m_elapsedSecs), TimeText(m_remainSecs));
}

void ConversionRunner::discTick()
{
    ++m_prepTicks;
    showProgress(m_prepTicks);
}

void ConversionRunner::elapsedTick()
{
    ++m_elapsedSecs;
    const int remain = remainingSeconds(m_convPercent, m_elapsedSecs);
    if (remain >= 0)
        m_remainSecs = remain;
    const QFileInfo output(m_curRec.output);
    m_outSizeKB = output.exists() ? output.size() / 1024 : 1;
    // Elapsed time keeps counting on screen while the encoder is quiet.
    showJobInfo();
}

void ConversionRunner::discEnded(ProcessEnd how)
{
    const bool ok = runSucceeded(*m_discProcess, how, m_curRec.output);
    const bool killed = m_discProcess->wasKilled();
    m_discProcess.release()->deleteLater();
    // Both counters stop before the send-log window can hold the batch: the
    // row's status must not go on counting behind it.
    m_elapsedTimer.stop();
    m_discTimer.stop();
    const bool stopped = how == ProcessEnd::Stopped;
    const int row = m_state.currentJob();
    if (!stopped)
        endJob(row, ok ? JobOutcome::Finished : JobOutcome::Failed);
    bool diskFull = false;
    if (!ok && !stopped) {
        const bool lackOfSpace = endedForLackOfSpace(m_discLastLines);
        diskFull = m_state.converting() && lackOfSpace;
        removeFailedOutput(m_curRec.output);
        // The batch's one message tells of a full disk.
        if (row >= 0 && row < m_jobs.count() && lackOfSpace)
            m_jobs.setReason(row, failureReason(m_discLastLines));
        else if (row >= 0 && row < m_jobs.count())
            reportFailure(row, m_discLastLines);
    } else if (killed) {
        removeFailedOutput(m_curRec.output);
    }
    removeWorkingFilesAfter(how, m_curRec.output);
    m_host.encoderEnded();
    // A run that ended for lack of room says so first and offers no log: the
    // log would tell the user nothing the full disk does not.
    if (diskFull)
        stopForFullDisk();
    else
        // A run that never got past 2 s is taken for a failed one, unless it
        // plainly succeeded: a short chapter or trimmed part ends that early.
        m_host.discRunEnded(m_progressSeen || ok);
    emit previewPanelHidden();
    emit convertInfoVisible(false);
    m_lastProgressLine.clear();
    emit progressShown(0);
    removeIfEmpty(m_curRec.output);
    m_state.setCurrentJob(m_state.currentJob() + 1);
    if (m_state.currentJob() >= m_jobs.count())
        discEndTest();
    else if (m_state.converting())
        discJobStep();
}

void ConversionRunner::discEndTest()
{
    const bool stopped = m_state.currentJob() > m_jobs.count();
    m_state.setConverting(false);
    releaseReservations();
    noteStopping();
    showBatchEndHint();
    if (stopped)
        return;
    emit progressShown(0);
    runCompletion();
    emit batchFinished();
}

}  // namespace tw
