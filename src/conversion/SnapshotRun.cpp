// SPDX-License-Identifier: GPL-2.0-or-later
#include "SnapshotRun.h"

#include "Batch.h"
#include "CommandLine.h"

namespace tw {

SnapshotRun::SnapshotRun(QObject *parent) : QObject(parent)
{
}

void SnapshotRun::start(const EncoderRecord &rec, const QString &appFolder)
{
    // A second request while one runs is dropped, not queued.
    if (m_process && m_process->isRunning())
        return;
    EncoderRecord shot = rec;
    shot.encoder = encoderProgram(appFolder, EncoderMode::File);
    shot.workdir = appFolder;
    m_process = std::make_unique<ConsoleProcess>();
    connect(m_process.get(), &ConsoleProcess::ended, this, [this, output = shot.output](ProcessEnd how) {
        const bool ok = runSucceeded(*m_process, how, output);
        // The process object goes once its signal has been delivered.
        m_process.release()->deleteLater();
        emit ended(output, ok);
    });
    m_process->start(shot.encoder, commandArguments(shot, EncoderMode::File), shot.workdir, ProcessPriority::Idle);
}

void SnapshotRun::stop()
{
    if (m_process)
        m_process->stop();
}

}  // namespace tw
