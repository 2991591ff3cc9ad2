// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProbeWorker.h"

#include "platform/ConsoleProcess.h"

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

// The killed runs, this worker's children, are reaped as they go with it.
ProbeWorker::~ProbeWorker()
{
    stop();
}

void ProbeWorker::send(const QString &path)
{
    // Queued first: a program that cannot be started is reported with the
    // path that needed it.
    m_sent.enqueue(path);
    if (!m_process) {
        m_process = std::make_unique<ConsoleProcess>();
        // Its complaints about files it cannot read are not part of a report.
        m_process->streamOutput();
        connect(m_process.get(), &ConsoleProcess::outputRead, this, &ProbeWorker::readReports);
        connect(m_process.get(), &ConsoleProcess::ended, this, &ProbeWorker::ended);
        m_process->start(m_encoder, {QStringLiteral("--probe-list")}, m_workFolder, ProcessPriority::Normal);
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
    ConsoleProcess *process = m_process.release();
    process->disconnect(this);
    process->setParent(this);
    if (!process->isRunning()) {
        // It may be delivering its end right now.
        process->deleteLater();
        return;
    }
    connect(process, &ConsoleProcess::ended, process, &QObject::deleteLater);
    process->kill();
}

void ProbeWorker::readReports(const QByteArray &bytes)
{
    m_buffer += bytes;
    qsizetype end = 0;
    // A listener may stop this worker, which empties the buffer.
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        if (!line.isEmpty()) {
            readProbeLine(m_current, QString::fromUtf8(line));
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

void ProbeWorker::ended(ProcessEnd how)
{
    if (how == ProcessEnd::FailedToStart) {
        const QString path = m_sent.isEmpty() ? QString() : m_sent.head();
        stop();
        emit encoderMissing(path);
        return;
    }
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

}  // namespace tw
