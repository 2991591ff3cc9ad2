// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace tw {

// Tells the desktop that a batch has ended, through the notification service
// of the session bus (org.freedesktop.Notifications). Its one action opens the
// output folder. Without a session bus or a notification service nothing
// happens: the end of a batch is never held up by it.
class BatchNotifier : public QObject {
    Q_OBJECT
public:
    explicit BatchNotifier(QObject *parent = nullptr);

    // openLabel names the action; no action is offered without a folder.
    void notifyBatchEnd(const QString &summary, const QString &body, const QString &openLabel,
                        const QString &outputFolder);

signals:
    // The notification's action was chosen.
    void openFolderRequested(const QString &folder);

private slots:
    void actionInvoked(uint id, const QString &action);
    void notificationClosed(uint id, uint reason);

private:
    uint m_lastId = 0;
    QString m_folder;
    bool m_connected = false;
};

}  // namespace tw
