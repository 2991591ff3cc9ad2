// SPDX-License-Identifier: GPL-2.0-or-later
#include "BatchNotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace tw {

namespace {

// The service name, object path and interface follow the freedesktop notification spec.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kOpenAction = QStringLiteral("open-folder");
// The spec reads -1 as "let the server choose", so the notification ends when the server decides.
constexpr int kExpireMs = -1;  // the server's own time-out

}  // namespace

BatchNotifier::BatchNotifier(QObject *parent) : QObject(parent)
{
}

void BatchNotifier::notifyBatchEnd(const QString &summary, const QString &body, const QString &openLabel,
                                   const QString &outputFolder)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus or a registered notification server, the call returns at once and
    // nothing is queued.
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kService))
        return;
    // The two signals are subscribed once per object. Later calls reuse the subscription instead
    // of adding a duplicate.
    if (!m_connected) {
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(actionInvoked(uint, QString)));
        bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(notificationClosed(uint, uint)));
        m_connected = true;
    }
    // Only the latest batch's folder is kept. An action from an earlier notification is rejected
    // by the id check in actionInvoked.
    m_folder = outputFolder;

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Actions go as key and label pairs. An empty folder sends no action at all.
    const QStringList actions = outputFolder.isEmpty() ? QStringList() : QStringList{kOpenAction, openLabel};
    // The arguments follow Notify's order: app name, replaces_id, icon, summary, body, actions,
    // hints and timeout. A nonzero m_lastId replaces the notification still shown instead of
    // stacking a new one.
    call << QStringLiteral("Tarnwick") << m_lastId << QStringLiteral("tarnwick") << summary << body << actions
         << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("tarnwick")}} << kExpireMs;
    // The call is asynchronous, so a slow server never blocks the caller.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        const QDBusPendingReply<uint> reply = *finished;
        // A failed reply leaves the previous id, which then stays the one replaced and matched.
        if (reply.isValid())
            m_lastId = reply.value();
        finished->deleteLater();
    });
}

void BatchNotifier::actionInvoked(uint id, const QString &action)
{
    // Only the action of the most recent notification, and only the folder action, opens the
    // folder.
    if (id == m_lastId && action == kOpenAction && !m_folder.isEmpty())
        emit openFolderRequested(m_folder);
}

void BatchNotifier::notificationClosed(uint id, uint)
{
    // After a close, the id is reset to 0, so the next Notify creates a new notification instead
    // of replacing a gone one.
    if (id == m_lastId)
        m_lastId = 0;
}

}  // namespace tw
