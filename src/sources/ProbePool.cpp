#include "ProbePool.h"

#include <QThread>
#include <algorithm>

namespace tw {

int ProbePool::defaultWidth()
{
    return std::max(1, QThread::idealThreadCount());
}

ProbePool::ProbePool(QString encoderPath, QString workFolder, int width, QObject *parent)
    : QObject(parent),
      m_encoder(std::move(encoderPath)),
      m_workFolder(std::move(workFolder)),
      m_width(std::max(1, width))
{
}

ProbePool::~ProbePool()
{
    // Every child is told to end before the first one is waited for.
    cancel();
}

void ProbePool::enqueue(const QStringList &paths)
{
    for (const QString &path : paths)
        m_waiting.enqueue(path);
    startWaiting();
}

void ProbePool::cancel()
{
    m_waiting.clear();
    for (const std::unique_ptr<Slot> &slot : m_slots) {
        if (slot->probe->bProbing()) {
            slot->dropped = true;
            slot->probe->stop();
        }
    }
}

int ProbePool::running() const
{
    return static_cast<int>(std::count_if(m_slots.begin(), m_slots.end(), [](const std::unique_ptr<Slot> &slot) {
        return slot->probe->bProbing() && !slot->dropped;
    }));
}

void ProbePool::startWaiting()
{
    for (const std::unique_ptr<Slot> &slot : m_slots) {
        if (m_waiting.isEmpty())
            return;
        if (!slot->probe->bProbing())
            slot->probe->ProbeMedia(m_waiting.dequeue());
    }
    while (!m_waiting.isEmpty() && static_cast<int>(m_slots.size()) < m_width) {
        auto slot = std::make_unique<Slot>();
        slot->probe = std::make_unique<MediaProbe>(m_encoder, m_workFolder);
        Slot &added = *slot;
        connect(added.probe.get(), &MediaProbe::finished, this, [this, &added] { slotEnded(added); });
        m_slots.push_back(std::move(slot));
        added.probe->ProbeMedia(m_waiting.dequeue());
    }
}

void ProbePool::slotEnded(Slot &slot)
{
    if (slot.dropped) {
        slot.dropped = false;
        startWaiting();
        return;
    }
    const QString path = slot.probe->path();
    if (slot.probe->encoderMissing()) {
        // The same program would fail for every other file too.
        cancel();
        emit encoderMissing(path);
        return;
    }
    const ProbeResult result = slot.probe->result();
    // The next probe starts before this one is reported, so the slot never
    // idles while the listener works on the report.
    startWaiting();
    emit probed(path, result);
}

}  // namespace tw
