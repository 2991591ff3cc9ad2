// SPDX-License-Identifier: GPL-2.0-or-later
#include "FileSlots.h"

#include "CommandLine.h"
#include "DiskSpace.h"
#include "Progress.h"
#include "platform/TimeText.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace tw {

FileSlots::FileSlots(Batch &batch, QObject *parent)
    : QObject(parent),
      m_batch(batch),
      m_state(batch.state()),
      m_jobs(batch.jobs()),
      m_host(batch.host())
{
}

bool FileSlots::prepare(const QString &folder)
{
    // Claims left from an earlier batch are dropped before the queue and records are rebuilt from
    // the ticked rows, in row order.
    m_batch.releaseClaims();
    m_queue.clear();
    m_recs.clear();
    for (int row = 0; row < m_jobs.count(); ++row) {
        if (m_jobs.isChecked(row))
            m_queue.append(row);
    }
    // Names chosen so far in this batch, so two jobs with the same title get distinct outputs even
    // though neither file exists yet.
    QSet<QString> reserved;
    for (int row : std::as_const(m_queue)) {
        const EncoderChoices choices = m_host.choicesFor(row);
        // Disc target profiles set the frame size themselves, so only other profiles have their
        // size text checked; the first bad row stops the whole preparation and releases the claims
        // again.
        if (choices.sizeEnabled && !isDiscTargetProfile(choices.profile) && !isValidFrameSize(choices.sizeText)) {
            m_host.prompts().warning(
                m_batch.text("MessageDlg", "The frame size must be given as width x height, for example 640x480.")
                + u'\n' + choices.sizeText);
            m_batch.releaseClaims();
            return false;
        }
        EncoderRecord rec;
        const SourceInfo &info = m_jobs.origInfos()[row];
        rec.input = info.filename;
        rec.workdir = m_state.appFolder();
        rec.srcseconds = secondsOf(info.duration);
        rec.output = chooseOutputName(folder, m_jobs.cell(row, JobList::Title), choices.extension, reserved);
        reserved.insert(rec.output);
        fillOptionPieces(rec, choices, EncoderMode::File, info.channels, m_jobs.jobSpans()[row], {});
        m_recs.append(rec);
    }
    return true;
}

void FileSlots::start()
{
    // The configured highest slot is clamped to 0..10 and to the queue length: highestSlot 3 with
    // 2 queued jobs gives topSlot 1; an empty queue gives -1 and starts nothing.
    m_topSlot = std::min<int>(std::clamp(m_state.highestSlot(), 0, kSlots - 1), m_queue.size() - 1);
    // Slots above topSlot stay done, so they never hold the batch open in slotEnded's completion
    // check.
    for (Slot &slot : m_slots)
        slot.done = true;
    for (int s = 0; s <= m_topSlot; ++s) {
        startQueuePosition(s, s);
        // currentJob is advanced once per started slot; slotEnded hands out the queue position it
        // holds next.
        m_state.setCurrentJob(m_state.currentJob() + 1);
    }
}

void FileSlots::stop()
{
    for (Slot &slot : m_slots) {
        if (slot.process)
            slot.process->stop();
    }
}

int FileSlots::runningCount() const
{
    return static_cast<int>(std::count_if(m_slots.cbegin(), m_slots.cend(),
                                          [](const Slot &slot) { return slot.process && slot.process->isRunning(); }));
}

QList<RunningEncoder> FileSlots::running() const
{
    QList<RunningEncoder> running;
    for (const Slot &slot : m_slots) {
        if (slot.process && slot.process->isRunning() && slot.queuePos >= 0 && slot.queuePos < m_recs.size())
            running.append({slot.process.get(), m_recs[slot.queuePos].output});
    }
    return running;
}

QStringList FileSlots::outputsInUse() const
{
    QStringList outputs;
    for (const Slot &slot : m_slots) {
        if (slot.process && !slot.done && slot.queuePos >= 0 && slot.queuePos < m_recs.size())
            outputs.append(m_recs[slot.queuePos].output);
    }
    return outputs;
}

void FileSlots::startQueuePosition(int q, int slotIndex)
{
    Slot &slot = m_slots[slotIndex];
    // The name was free when the batch started; another program may have
    // taken it since, and a file there is never overwritten.
    m_batch.claim(m_recs[q].output, [this](const QString &taken) {
        QSet<QString> reserved;
        for (const EncoderRecord &rec : std::as_const(m_recs))
            reserved.insert(rec.output);
        const QFileInfo info(taken);
        return chooseOutputName(info.path(), info.completeBaseName(), u'.' + info.suffix(), reserved);
    });
    EncoderRecord rec = m_recs[q];
    rec.encoder = encoderProgram(m_state.appFolder(), EncoderMode::File);
    slot.done = false;
    slot.job = m_queue[q];
    slot.queuePos = q;
    slot.lastLines.clear();
    slot.process = std::make_unique<ConsoleProcess>();
    // The slot index is captured, not the process, so the handlers find whichever run occupies the
    // slot.
    connect(slot.process.get(), &ConsoleProcess::lineReported, this,
            [this, slotIndex](const QString &line) { slotRead(slotIndex, line); });
    connect(slot.process.get(), &ConsoleProcess::ended, this,
            [this, slotIndex](ProcessEnd how) { slotEnded(slotIndex, how); });
    slot.process->start(rec.encoder, commandArguments(rec, EncoderMode::File), rec.workdir,
                        m_batch.priorityOr(ProcessPriority::Idle), WhenOrphaned::AskedToStop);
}

void FileSlots::slotRead(int slotIndex, const QString &line)
{
    Slot &slot = m_slots[slotIndex];
    // Every line is kept for the failure reason; a line without a usable time gives 0 and leaves
    // the status unchanged.
    keepLastLine(slot.lastLines, line);
    const int s = progressSeconds(line);
    if (s == 0)
        return;
    // Capped so a running job shows at most 99.99%: 90 s read for a 60 s job would give 15000.
    const int v = std::min(progressHundredths(s, m_recs[slot.queuePos].jobseconds), 9999);
    m_jobs.setCell(slot.job, JobList::Status, statusText(v));
}

void FileSlots::slotEnded(int slotIndex, ProcessEnd how)
{
    Slot &slot = m_slots[slotIndex];
    if (slotIndex == 0)
        m_host.encoderEnded();
    const QString output = m_recs[slot.queuePos].output;
    bool diskFull = false;
    // A stop caused by a full disk counts as a failure with the disk message, and its partial
    // output is removed.
    if (how == ProcessEnd::Stopped && m_batch.stoppedForFullDisk()) {
        // It could not have finished either: it failed for lack of room.
        m_batch.endJob(slot.job, JobOutcome::Failed);
        m_jobs.setReason(slot.job, m_batch.fullDiskMessage());
        m_batch.removeFailedOutput(output);
    } else if (how == ProcessEnd::Stopped) {
        m_batch.endJob(slot.job, JobOutcome::Stopped);
        if (slot.process->wasKilled())
            m_batch.removeFailedOutput(output);
    } else {
        const bool ok = runSucceeded(*slot.process, how, output);
        m_batch.endJob(slot.job, ok ? JobOutcome::Finished : JobOutcome::Failed);
        if (!ok)
            diskFull = m_batch.runFailed(slot.job, output, slot.lastLines);
    }
    removeIfEmpty(output);
    removeWorkingFilesAfter(how, output);
    slot.done = true;
    // The process object goes once its signal has been delivered.
    slot.process.release()->deleteLater();
    if (diskFull) {
        stop();
        m_batch.stopForFullDisk(outputsInUse());
    }
    // With converting off no new job starts; stopping is cleared only when the last running
    // encoder has ended.
    if (!m_state.converting()) {
        // The last stopped run has closed its output: Convert is offered again.
        if (runningCount() == 0) {
            m_state.setStopping(false);
            m_batch.showEndHint();
        }
        return;
    }

    const int q = m_state.currentJob();
    m_state.setCurrentJob(q + 1);
    if (q < m_queue.size()) {
        startQueuePosition(q, slotIndex);
        return;
    }
    // With the queue used up, the batch completes only once every used slot is done, so the last
    // slot to end settles it.
    for (int s = 0; s <= m_topSlot; ++s) {
        if (!m_slots[s].done)
            return;
    }
    m_batch.settle();
    m_batch.complete();
}

}  // namespace tw
