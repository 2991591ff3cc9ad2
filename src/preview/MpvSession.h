// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "PreviewPlayers.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <mpv/client.h>
#include <optional>
#include <utility>

namespace tw {

// One mpv core drawing into the preview panel. Its events are fetched on the
// UI thread: whenever some wait, `wake` is queued to the thread of `target`.
// Destroying the session detaches that call first, so nothing of a finished
// session reaches the UI afterwards.
class MpvSession {
public:
    using Options = QList<std::pair<QByteArray, QByteArray>>;

    // Nothing when mpv cannot be started.
    static std::unique_ptr<MpvSession> create(const PreviewWindow &window, const Options &options, QObject *target,
                                              std::function<void()> wake);
    ~MpvSession();
    MpvSession(const MpvSession &) = delete;
    MpvSession &operator=(const MpvSession &) = delete;

    mpv_handle *handle() const { return m_mpv; }
    // The next waiting event; MPV_EVENT_NONE when none waits.
    const mpv_event &nextEvent();
    int command(const QList<QByteArray> &args);
    int setProperty(const char *name, const QByteArray &value);
    std::optional<double> doubleProperty(const char *name);

private:
    MpvSession(mpv_handle *mpv, QObject *target, std::function<void()> wake);
    static void wakeup(void *session);

    mpv_handle *m_mpv;
    QObject *m_target;
    std::function<void()> m_wake;
};

}  // namespace tw
