// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

namespace tw {

// One post of the conversion log to the log-collection server: a
// multipart/form-data body with the log file as the part "file" and the
// user's e-mail text as the part "email", sent to /PRLOG/up.php. The post is
// asynchronous; its end is reported by finished().
class LogUpload : public QObject {
    Q_OBJECT
public:
    static constexpr int defaultTimeoutMs = 30000;

    explicit LogUpload(QObject *parent = nullptr);
    ~LogUpload() override;

    // server: scheme, host and port of the log server. Every outcome,
    // including a log file that cannot be read, arrives through finished().
    void start(const QUrl &server, const QString &logPath, const QString &email, int timeoutMs = defaultTimeoutMs);
    // Ends a running post without a finished() report.
    void cancel();
    bool isRunning() const { return m_reply != nullptr || m_pendingFailure; }

    static QUrl uploadAddress(const QUrl &server);
    // The log as it is sent: the command lines in it name files under the
    // user's home folder, which carries the login name, so the home folder
    // reads "~" in the sent copy. The file on disk stays as it is.
    static QByteArray homeAsTilde(const QByteArray &log, const QString &home);

signals:
    // failure is empty when the server took the log.
    void finished(const QString &failure);

private:
    void replyFinished();
    void failLater(const QString &failure);

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    bool m_pendingFailure = false;
};

}  // namespace tw
