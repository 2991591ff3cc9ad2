// SPDX-License-Identifier: GPL-2.0-or-later
#include "LogUpload.h"

#include "UrlOpener.h"
#include "platform/ConversionLogFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <cctype>
#include <memory>

namespace tw {

namespace {

QHttpPart textPart(const QByteArray &name, const QString &value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QByteArray("form-data; name=\"" + name + '"'));
    part.setBody(value.toUtf8());
    return part;
}

bool isNameByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || std::isalnum(u) || c == '.' || c == '_' || c == '-';
}

}  // namespace

QByteArray LogUpload::homeAsTilde(const QByteArray &log, const QString &home)
{
    const QByteArray path = QDir::cleanPath(home).toUtf8();
    if (path.isEmpty() || path == "/")
        return log;
    QByteArray out;
    out.reserve(log.size());
    qsizetype from = 0;
    for (qsizetype at = log.indexOf(path); at >= 0; at = log.indexOf(path, at + 1)) {
        const qsizetype end = at + path.size();
        // "/home/al" is no part of "/home/alice", nor of "/x/home/al".
        const bool whole = (end == log.size() || !isNameByte(log.at(end))) && (at == 0 || !isNameByte(log.at(at - 1)));
        if (!whole || at < from)
            continue;
        out += log.mid(from, at - from);
        out += '~';
        from = end;
    }
    out += log.mid(from);
    return out;
}

LogUpload::LogUpload(QObject *parent) : QObject(parent)
{
}

LogUpload::~LogUpload()
{
    cancel();
}

QUrl LogUpload::uploadAddress(const QUrl &server)
{
    return server.resolved(QUrl(QStringLiteral("/PRLOG/up.php")));
}

void LogUpload::start(const QUrl &server, const QString &logPath, const QString &email, int timeoutMs)
{
    if (isRunning())
        return;
    if (!isWebAddress(server)) {
        failLater(tr("The log server address \"%1\" is not an http or https address.").arg(server.toString()));
        return;
    }
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly)) {
        failLater(tr("The log file cannot be read: %1").arg(file.errorString()));
        return;
    }

    auto body = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    QHttpPart filePart;
    // Only the file's own name goes out: its folder would carry the user's
    // login name in a report that is meant to be anonymous.
    const QByteArray fileName = QFileInfo(logPath).fileName().toUtf8();
    filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QByteArray("form-data; name=\"file\"; filename=\"" + fileName + '"'));
    filePart.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    // The log is stored scrambled: the home folder is found in its plain text.
    filePart.setBody(
        ConversionLogFile::scrambled(homeAsTilde(ConversionLogFile::unscrambled(file.readAll()), QDir::homePath())));
    body->append(filePart);
    body->append(textPart("email", email));

    QNetworkRequest request(uploadAddress(server));
    request.setTransferTimeout(timeoutMs);
    m_reply = m_network.post(request, body.get());
    body.release()->setParent(m_reply);
    connect(m_reply, &QNetworkReply::finished, this, &LogUpload::replyFinished);
}

void LogUpload::failLater(const QString &failure)
{
    // Reported from the event loop, like every other outcome, so that the
    // caller has finished its own set-up before it hears of the end.
    m_pendingFailure = true;
    QTimer::singleShot(0, this, [this, failure] {
        if (!m_pendingFailure)
            return;
        m_pendingFailure = false;
        emit finished(failure);
    });
}

void LogUpload::cancel()
{
    m_pendingFailure = false;
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void LogUpload::replyFinished()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    QString failure;
    // Only the transfer time-out cancels a post that was not cancelled here.
    if (reply->error() == QNetworkReply::OperationCanceledError)
        failure = tr("The log server did not answer in time.");
    else if (reply->error() != QNetworkReply::NoError)
        failure = reply->errorString();
    emit finished(failure);
}

}  // namespace tw
