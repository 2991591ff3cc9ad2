#include "SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>

#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace tw {

namespace HandOver {

QByteArray encode(const QStringList &paths)
{
    QByteArray body;
    for (const QString &path : paths) {
        body += path.toUtf8();
        body += '\0';
    }
    QByteArray frame(4, '\0');
    qToBigEndian(static_cast<quint32>(body.size()), frame.data());
    return frame + body;
}

Frame take(QByteArray &buffer)
{
    Frame frame;
    if (buffer.size() < 4)
        return frame;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    if (length > kMaxFrame) {
        frame.status = Frame::Status::Invalid;
        return frame;
    }
    if (buffer.size() - 4 < qsizetype(length))
        return frame;
    const QByteArray body = buffer.mid(4, length);
    buffer.remove(0, 4 + length);
    frame.status = Frame::Status::Invalid;
    if (body.isEmpty()) {
        frame.status = Frame::Status::Complete;
        return frame;
    }
    if (!body.endsWith('\0'))
        return frame;
    QStringList paths;
    for (const QByteArray &part : body.chopped(1).split('\0')) {
        const QString path = QString::fromUtf8(part);
        if (!QDir::isAbsolutePath(path))
            return frame;
        paths.append(path);
    }
    frame.paths = paths;
    frame.status = Frame::Status::Complete;
    return frame;
}

}  // namespace HandOver

namespace {

// The runtime folder is the user's own, but the socket's peer is checked as
// well: the folder may be shared where it was set up by hand.
bool peerIsThisUser(const QLocalSocket &socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    const int fd = static_cast<int>(socket.socketDescriptor());
    return fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

}  // namespace

SingleInstance::SingleInstance(QString socketPath, QObject *parent)
    : QObject(parent),
      m_socketPath(std::move(socketPath))
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

QString SingleInstance::defaultSocketPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1String("/tarnwick.socket");
}

bool SingleInstance::handOver(const QStringList &paths, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(HandOver::encode(paths));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.read(1) == QByteArray(1, HandOver::kTaken);
}

bool SingleInstance::listen()
{
    // Qt renames an owner-only socket into place, over a live one too, so a
    // program that answers is asked for first; what is left is a dead one's.
    QLocalSocket running;
    running.connectToServer(m_socketPath);
    if (running.waitForConnected(1000))
        return false;
    QLocalServer::removeServer(m_socketPath);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    return m_server.listen(m_socketPath);
}

void SingleInstance::serve(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsThisUser(*socket)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        HandOver::Frame frame = HandOver::take(*buffer);
        if (frame.status == HandOver::Frame::Status::Incomplete)
            return;
        if (frame.status == HandOver::Frame::Status::Invalid) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        socket->write(QByteArray(1, HandOver::kTaken));
        socket->flush();
        socket->disconnectFromServer();
        emit pathsReceived(frame.paths);
    });
}

}  // namespace tw
