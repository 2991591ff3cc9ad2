// SPDX-License-Identifier: GPL-2.0-or-later
#include "MpvFilePlayer.h"

namespace tw {

MpvFilePlayer::MpvFilePlayer(QObject *parent) : FilePlayer(parent)
{
}

MpvFilePlayer::~MpvFilePlayer() = default;

void MpvFilePlayer::initPreviewWindow(const PreviewWindow &window)
{
    m_session.reset();
    ++m_generation;
    // No extra options; time-pos is observed as a double, so each change carries its value.
    m_session = MpvSession::create(window, {}, this, [this] { drain(); });
    if (m_session)
        mpv_observe_property(m_session->handle(), 0, "time-pos", MPV_FORMAT_DOUBLE);
}

// The end of a session that never got going is told like any other end:
// after the caller has finished starting it.
void MpvFilePlayer::endSoon()
{
    m_session.reset();
    QMetaObject::invokeMethod(
        this,
        [this, generation = m_generation] {
            if (generation == m_generation)
                emit playEnded();
        },
        Qt::QueuedConnection);
}

void MpvFilePlayer::play(const QString &source)
{
    // A missing session or a failed loadfile ends through endSoon, after the caller returns.
    if (!m_session || m_session->command({"loadfile", source.toUtf8()}) < 0)
        endSoon();
}

void MpvFilePlayer::stop()
{
    m_session.reset();
    // A new generation drops any playEnded that endSoon has queued.
    ++m_generation;
}

void MpvFilePlayer::pause()
{
    if (m_session)
        m_session->command({"cycle", "pause"});
}

int MpvFilePlayer::seek(int seconds)
{
    if (!m_session)
        return -1;
    // Whole seconds, absolute on the file's own time line.
    return m_session->command({"seek", QByteArray::number(seconds), "absolute"});
}

void MpvFilePlayer::drain()
{
    while (m_session) {
        const mpv_event &event = m_session->nextEvent();
        if (event.event_id == MPV_EVENT_NONE)
            return;
        if (event.event_id == MPV_EVENT_END_FILE) {
            m_session.reset();
            emit playEnded();
            return;
        }
        if (event.event_id == MPV_EVENT_PROPERTY_CHANGE) {
            // While time-pos is unavailable, the change arrives without a double and reports
            // nothing.
            const auto *change = static_cast<const mpv_event_property *>(event.data);
            if (change->format == MPV_FORMAT_DOUBLE)
                emit positionReported(*static_cast<const double *>(change->data));
        }
    }
}

}  // namespace tw
