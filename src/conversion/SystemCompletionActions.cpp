// SPDX-License-Identifier: GPL-2.0-or-later
#include "SystemCompletionActions.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDesktopServices>
#include <QUrl>

namespace tw {

void SystemCompletionActions::openFolder(const QString &folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void SystemCompletionActions::powerOff()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"));
    // false: no interactive authorisation prompt; the user chose this in advance.
    call << false;
    QDBusConnection::systemBus().asyncCall(call);
}

}  // namespace tw
