// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProbeWorker.h"

#include "platform/ConsoleProcess.h"
#include "platform/StandardDescriptors.h"

#include <QFile>

namespace tw {

ProbeWorker::ProbeWorker(QString encoderPath, QString workFolder, QObject *parent)
    : QObject(parent),
      m_encoder(std::move(encoderPath)),
      m_workFolder(std::move(workFolder))
{
    m_limit.setSingleShot(true);
    m_limit.setInterval(kDefaultTimeLimitMs);
    connect(&m_limit, &QTimer::timeout, this, &ProbeWorker::timeUp);
}

ProbeWorker::~ProbeWorker()
{
    stop();
    // Killed runs are reaped here rather than by QProcess, which would warn.
    for (QProcess *process : findChildren<QProcess *>()) {
        process->disconnect();
        process->waitForFinished(1000);
    }
}

void ProbeWorker::send(const QString &path)
{
    // Queued first: a program that cannot be started is reported with the
    // path that needed it.
    m_sent.enqueue(path);
    if (!m_process) {
        // Else the pipe to the run's input could take descriptor 0 and be
        // lost to the run as it starts.
        occupyStandardDescriptors();
        m_process = new QProcess(this);
        makeOwnedChild(*m_process, ProcessPriority::Normal);
        m_process->setWorkingDirectory(m_workFolder);
        // Its complaints about files it cannot read are not part of a report.
        m_process->setStandardErrorFile(QProcess::nullDevice());
        connect(m_process, &QProcess::readyReadStandardOutput, this, &ProbeWorker::readReports);
        connect(m_process, &QProcess::finished, this, &ProbeWorker::ended);
        connect(m_process, &QProcess::errorOccurred, this, &ProbeWorker::failed);
        m_process->start(m_encoder, {QStringLiteral("--probe-list")});
    }
    if (m_process) {
        m_process->write(QFile::encodeName(path) + '\0');
        if (!m_limit.isActive())
            m_limit.start();
    }
}

void ProbeWorker::restartLimit()
{
    if (m_sent.isEmpty() || !m_process)
        m_limit.stop();
    else
        m_limit.start();
}

void ProbeWorker::timeUp()
{
    if (m_sent.isEmpty())
        return;
    const QString culprit = m_sent.dequeue();
    const QStringList rest(m_sent.begin(), m_sent.end());
    m_sent.clear();
    release();
    if (!rest.isEmpty())
        emit unread(rest);
    emit tookTooLong(culprit);
}

void ProbeWorker::finish()
{
    // A run with nothing to do only waits on its input: it can simply go.
    if (m_sent.isEmpty())
        release();
}

void ProbeWorker::stop()
{
    m_sent.clear();
    release();
}

void ProbeWorker::release()
{
    m_limit.stop();
    m_buffer.clear();
    m_current = {};
    if (!m_process)
        return;
    QProcess *process = m_process;
    m_process = nullptr;
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->kill();
}

void ProbeWorker::readReports()
{
    if (!m_process)
        return;
    m_buffer += m_process->readAllStandardOutput();
    qsizetype end = 0;
    // A listener may stop this worker, which empties the buffer.
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        if (!line.isEmpty()) {
            ProbeLine(m_current, QString::fromUtf8(line));
            continue;
        }
        if (m_sent.isEmpty())
            continue;
        const QString path = m_sent.dequeue();
        const ProbeResult result = std::exchange(m_current, {});
        restartLimit();
        emit probed(path, result);
    }
}

void ProbeWorker::ended(int, QProcess::ExitStatus)
{
    readReports();
    if (m_sent.isEmpty()) {
        release();
        return;
    }
    // The run was reading this file when it went down: the file is reported
    // with what was read of it, and the rest go back to be sent again.
    const QString culprit = m_sent.dequeue();
    const ProbeResult result = m_current;
    const QStringList rest(m_sent.begin(), m_sent.end());
    m_sent.clear();
    release();
    if (!rest.isEmpty())
        emit unread(rest);
    emit probed(culprit, result);
}

void ProbeWorker::failed(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart)
        return;
    const QString path = m_sent.isEmpty() ? QString() : m_sent.head();
    stop();
    emit encoderMissing(path);
}

}  // namespace tw
