// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProbePool.h"

#include "ProbeWorker.h"

#include <QThread>
#include <algorithm>

namespace tw {

namespace {

// Paths a run holds at once: the one it reads and the next.
constexpr int kDepth = 2;

}  // namespace

int ProbePool::defaultWidth()
{
    // Clamped to at least one run.
    return std::max(1, QThread::idealThreadCount());
}

ProbePool::ProbePool(QString encoderPath, QString workFolder, int width, QObject *parent)
    : QObject(parent),
      m_encoder(std::move(encoderPath)),
      m_workFolder(std::move(workFolder)),
      m_width(std::max(1, width)),
      m_timeLimitMs(ProbeWorker::kDefaultTimeLimitMs)
{
}

void ProbePool::setTimeLimit(int milliseconds)
{
    m_timeLimitMs = milliseconds;
    // Running probes get the new limit at once; runs made later take it from m_timeLimitMs.
    for (const std::unique_ptr<ProbeWorker> &worker : m_workers)
        worker->setTimeLimit(milliseconds);
}

ProbePool::~ProbePool()
{
    cancel();
}

void ProbePool::enqueue(const QStringList &paths)
{
    for (const QString &path : paths)
        m_waiting.enqueue(path);
    feed();
}

void ProbePool::cancel()
{
    // Runs are stopped but kept, so a later enqueue reuses them.
    m_waiting.clear();
    for (const std::unique_ptr<ProbeWorker> &worker : m_workers)
        worker->stop();
}

int ProbePool::running() const
{
    return static_cast<int>(
        std::count_if(m_workers.begin(), m_workers.end(),
                      [](const std::unique_ptr<ProbeWorker> &worker) { return worker->pending() > 0; }));
}

void ProbePool::feed()
{
    // Each path goes to the run with the fewest pending; a new run is made only while every
    // existing run has work and the width allows. With width 2, five paths, and a sent path
    // pending until reported: runs get p1, p2, p3, p4, and p5 waits.
    while (!m_waiting.isEmpty()) {
        ProbeWorker *idlest = nullptr;
        for (const std::unique_ptr<ProbeWorker> &worker : m_workers) {
            if (!idlest || worker->pending() < idlest->pending())
                idlest = worker.get();
        }
        if ((!idlest || idlest->pending() > 0) && static_cast<int>(m_workers.size()) < m_width) {
            m_workers.push_back(std::make_unique<ProbeWorker>(m_encoder, m_workFolder));
            idlest = m_workers.back().get();
            idlest->setTimeLimit(m_timeLimitMs);
            connect(idlest, &ProbeWorker::probed, this, &ProbePool::reported);
            connect(idlest, &ProbeWorker::tookTooLong, this, [this](const QString &path) {
                moveOn();
                emit tookTooLong(path);
            });
            // Prepending in reverse keeps their order at the front of the queue, so they go out
            // again before later paths.
            connect(idlest, &ProbeWorker::unread, this, [this](const QStringList &paths) {
                for (auto path = paths.rbegin(); path != paths.rend(); ++path)
                    m_waiting.prepend(*path);
                feed();
            });
            connect(idlest, &ProbeWorker::encoderMissing, this, [this](const QString &path) {
                // The same program would fail for every other file too.
                cancel();
                emit encoderMissing(path);
            });
        }
        // The least loaded run being full means every run is, so the rest wait for a report.
        if (idlest->pending() >= kDepth)
            return;
        idlest->send(m_waiting.dequeue());
    }
}

void ProbePool::moveOn()
{
    feed();
    // Once nothing waits or reads, every run is told to finish, and idle ones are released.
    if (isIdle()) {
        for (const std::unique_ptr<ProbeWorker> &worker : m_workers)
            worker->finish();
    }
}

void ProbePool::reported(const QString &path, const ProbeResult &result)
{
    // The next path goes out before this one is reported, so no run idles
    // while the listener works on the report.
    moveOn();
    emit probed(path, result);
}

}  // namespace tw
