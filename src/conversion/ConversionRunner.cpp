// SPDX-License-Identifier: GPL-2.0-or-later
#include "ConversionRunner.h"

#include "DiskSpace.h"
#include "WorkingFiles.h"
#include "jobs/BusyRefusal.h"
#include "jobs/ProgramFiles.h"
#include "platform/TimeText.h"
#include "profiles/ProfilesPop.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace tw {

// m_batch is declared before m_files and m_disc, so it is built first; both take a reference to it
// and read the state, jobs and host through it.
ConversionRunner::ConversionRunner(SharedState &state, JobList &jobs, RunnerHost &host, QObject *parent)
    : QObject(parent),
      m_state(state),
      m_jobs(jobs),
      m_host(host),
      m_batch(state, jobs, host),
      m_files(m_batch),
      m_disc(m_batch)
{
    // Batch and DiscRun signals are forwarded unchanged; only the disc run's progress, hints and
    // job information reach the runner's signals.
    connect(&m_batch, &Batch::jobFailed, this, &ConversionRunner::jobFailed);
    connect(&m_batch, &Batch::finished, this, &ConversionRunner::batchFinished);
    connect(&m_disc, &DiscRun::progressShown, this, &ConversionRunner::progressShown);
    connect(&m_disc, &DiscRun::hintText, this, &ConversionRunner::hintText);
    connect(&m_disc, &DiscRun::jobInfo, this, &ConversionRunner::jobInfo);
    connect(&m_disc, &DiscRun::convertInfoVisible, this, &ConversionRunner::convertInfoVisible);
    connect(&m_disc, &DiscRun::previewPanelHidden, this, &ConversionRunner::previewPanelHidden);
    connect(&m_snapshot, &SnapshotRun::ended, this, &ConversionRunner::snapshotEnded);
}

// The running encoders and the batch's claims are copied before abortAll(), because abortAll()
// releases the claims of the file outputs in use.
ConversionRunner::~ConversionRunner()
{
    QList<RunningEncoder> running = m_files.running();
    if (const std::optional<RunningEncoder> disc = m_disc.running())
        running.append(*disc);
    const QList<QString> claimed = m_batch.claims();
    abortAll();
    // The runs end here, killed once their grace is over, and their ends no
    // longer reach this runner: what a killed encoder left is swept here.
    for (const auto &[process, output] : std::as_const(running)) {
        // Signals are blocked first, so the encoder's end no longer reaches a slot of this
        // half-destroyed runner. A killed encoder's output is removed only if this batch claimed
        // that name, so a file the batch did not create is left alone.
        process->blockSignals(true);
        process->waitForStop();
        if (process->wasKilled() && claimed.contains(output))
            removeOwnOutput(output);
        removeWorkingFiles(output);
    }
}

int ConversionRunner::runningEncoders() const
{
    // A disc run adds at most one encoder to the file slots' count.
    return (m_disc.isRunning() ? 1 : 0) + m_files.runningCount();
}

bool ConversionRunner::checkStartConditions(QString *folder)
{
    UserPrompts &prompts = m_host.prompts();
    const QString encoder =
        encoderProgram(m_state.appFolder(), m_state.fileMode() ? EncoderMode::File : EncoderMode::Disc);
    // The command line comes from the profiles file as much as from the encoder.
    const QString profiles = profilesPopPath(m_state.appFolder());
    // Files that are present yield empty strings; the first missing one is warned about and ends
    // the check, so one try reports only one missing file.
    for (const QString &missing :
         {isProgramMissing(encoder) ? encoder : QString(), isDataFileMissing(profiles) ? profiles : QString()}) {
        if (!missing.isEmpty()) {
            prompts.warning(missingFileMessage(m_state.langIni(), missing));
            return false;
        }
    }
    *folder = m_host.outputFolderText().trimmed();
    if (folder->isEmpty()) {
        prompts.warning(m_batch.text("MessageDlg", "Please choose an output folder."));
        return false;
    }
    // mkpath also creates missing parent folders, and the writable test runs on the folder it just
    // made.
    if (!QDir().mkpath(*folder) || !QFileInfo(*folder).isWritable()) {
        prompts.warning(m_batch.text("MessageDlg", "The output folder cannot be created or written to.") + u'\n'
                        + *folder);
        return false;
    }
    // The stored folder always ends in '/', e.g. "out" becomes "out/".
    if (!folder->endsWith(u'/'))
        folder->append(u'/');
    return true;
}

// Every check runs before any state changes, so a refused start leaves the shared state as it was.
void ConversionRunner::start()
{
    UserPrompts &prompts = m_host.prompts();
    // Stopped encoders get a few seconds to clean up; a new batch waits for
    // them, or their ends would be lost with their process objects.
    if (refusedWhileBusy(m_state, BusyCommand::StartConversion, prompts,
                         [this](int line) { return m_host.showHintLine(line); }))
        return;
    if (m_jobs.count() == 0) {
        prompts.information(m_batch.text("Add", "Please add blu-ray movie."));
        return;
    }
    // At least one row must be checked; the loop visits every row.
    bool anyChecked = false;
    for (int i = 0; i < m_jobs.count(); ++i)
        anyChecked = anyChecked || m_jobs.isChecked(i);
    if (!anyChecked) {
        prompts.information(m_batch.text("MessageDlg", "Please select one file."));
        return;
    }
    QString folder;
    if (!checkStartConditions(&folder))
        return;
    if (!spaceEnoughOrAccepted(folder))
        return;
    m_state.setOutputFolder(folder);
    if (m_state.fileMode() && !m_files.prepare(folder))
        return;

    // converting must be true before m_disc.start(), since DiscRun::jobStep() only loops while
    // converting() holds.
    m_state.setCurrentJob(0);
    m_batch.begin();
    m_state.setConverting(true);

    if (m_state.fileMode())
        m_files.start();
    else
        m_disc.start();
}

// Only checked rows count. For example, 1000 kbit/s over a 60 s conversion time gives
// 1000*1000/8*60 = 7,500,000 bytes.
bool ConversionRunner::spaceEnoughOrAccepted(const QString &folder)
{
    qint64 needed = 0;
    for (int row = 0; row < m_jobs.count(); ++row) {
        if (m_jobs.isChecked(row))
            needed += estimatedOutputBytes(m_host.choicesFor(row).profileBitRate,
                                           secondsOf(m_jobs.cell(row, JobList::ConversionTime)));
    }
    const qint64 available = freeBytesOf(folder);
    // An unknown free space (-1) lets the batch start without asking.
    if (available < 0 || needed <= available)
        return true;
    // Bytes are shown in MB with one decimal in the user's locale: 7,500,000 bytes reads as 7.2.
    const auto megabytes = [](qint64 bytes) { return QLocale().toString(bytes / (1024.0 * 1024.0), 'f', 1); };
    return m_host.prompts().confirm(
        m_batch.text("MessageDlg", "The converted files may need %1 MB, but the output folder has only %2 MB free.")
            .arg(megabytes(needed), megabytes(available))
        + u'\n' + folder + u'\n' + m_batch.text("MessageDlg", "Do you want to convert anyway?"));
}

// With nothing converting, stop() returns true at once without a question.
bool ConversionRunner::stop()
{
    if (!m_state.converting())
        return true;
    const char *first = m_state.fileMode() ? "Are you sure to sop converting?" : "Are you sure to sop ripping?";
    const QString question = m_batch.text("Texts", first) + QStringLiteral("\r\n")
        + m_batch.text("Texts", "The unfinished-conversion file in some formats cannot be played properly.");
    if (!m_host.prompts().confirm(question))
        return false;
    // Convert stays off until the stopped encoders have closed their outputs.
    m_state.setStopping(runningEncoders() > 0);
    m_state.setConverting(false);
    if (m_state.fileMode()) {
        m_files.stop();
        // In file mode the claims of the outputs still in use are handed back; the disc run
        // records its own Stopped outcome in DiscRun::stop().
        m_batch.releaseClaims(m_files.outputsInUse());
    } else {
        m_disc.stop();
    }
    return true;
}

// Unlike stop() it asks nothing, also stops a snapshot, and hands back the file outputs' claims in
// either mode.
void ConversionRunner::abortAll()
{
    m_state.setConverting(false);
    m_files.stop();
    m_disc.abort();
    m_snapshot.stop();
    m_batch.releaseClaims(m_files.outputsInUse());
}

// The snapshot encoder runs from the program folder, independent of any batch.
void ConversionRunner::startSnapshot(const EncoderRecord &rec)
{
    m_snapshot.start(rec, m_state.appFolder());
}

}  // namespace tw
