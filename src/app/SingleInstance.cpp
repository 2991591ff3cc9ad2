// SPDX-License-Identifier: GPL-2.0-or-later
#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
bool peerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A listening socket at path that only this user may open: bound in a
// private folder beside it, made owner-only there and renamed into place,
// over a dead one's socket. Returns the descriptor, or -1 with *error set.
int listenOwnerOnly(const QString &path, QString *error)
{
    const QByteArray target = QFile::encodeName(path);
    sockaddr_un address{};
    QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath()) + "/.tarnwick-socket-XXXXXX";
    if (folder.size() + 3 >= qsizetype(sizeof address.sun_path)) {
        *error = reason(ENAMETOOLONG);
        return -1;
    }
    if (!::mkdtemp(folder.data())) {
        *error = reason(errno);
        return -1;
    }
    const QByteArray bound = folder + "/s";
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bound.constData(), size_t(bound.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::chmod(bound.constData(), 0600) == 0 && ::listen(fd, 16) == 0
        && ::rename(bound.constData(), target.constData()) == 0;
    const int code = errno;
    ::unlink(bound.constData());
    ::rmdir(folder.constData());
    if (ok)
        return fd;
    if (fd >= 0)
        ::close(fd);
    *error = reason(code);
    return -1;
}

}  // namespace

SingleInstance::SingleInstance(QString socketPath, QObject *parent)
    : QObject(parent),
      m_socketPath(std::move(socketPath))
{
    // Descriptors run out for a while (an import opening many files): the
    // waiting connection is taken once some are free again.
    m_retry.setSingleShot(true);
    m_retry.setInterval(500);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        m_notifier->setEnabled(true);
        acceptPending();
    });
}

SingleInstance::~SingleInstance()
{
    if (m_listenFd < 0)
        return;
    m_notifier.reset();
    ::close(m_listenFd);
    // Only a socket that is still this program's own goes with it.
    struct stat st { };
    const QByteArray path = QFile::encodeName(m_socketPath);
    if (::lstat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == m_socketInode)
        ::unlink(path.constData());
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
    m_error.clear();
    // A program that answers is asked for first; what is left is a dead one's.
    QLocalSocket running;
    running.connectToServer(m_socketPath);
    if (running.waitForConnected(1000))
        return false;
    m_listenFd = listenOwnerOnly(m_socketPath, &m_error);
    if (m_listenFd < 0) {
        m_error = m_socketPath + QLatin1String(": ") + m_error;
        return false;
    }
    struct stat st { };
    if (::lstat(QFile::encodeName(m_socketPath).constData(), &st) == 0)
        m_socketInode = st.st_ino;
    m_notifier = std::make_unique<QSocketNotifier>(m_listenFd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SingleInstance::acceptPending);
    return true;
}

// Runs when descriptors may have run out. UndefinedBehaviorSanitizer's check
// of a member call's object type opens a pipe to read the vtable, so with no
// descriptor left it reports every call here as one on a broken object.
__attribute__((no_sanitize("vptr"))) void SingleInstance::acceptPending()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            serve(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        // EWOULDBLOCK is EAGAIN on Linux.
        if (errno != EAGAIN) {
            // Out of descriptors or memory: the connection waits in the
            // queue, and the socket would wake the loop at once again.
            m_notifier->setEnabled(false);
            m_retry.start();
        }
        return;
    }
}

void SingleInstance::serve(int fd)
{
    if (!peerIsThisUser(fd)) {
        ::close(fd);
        return;
    }
    auto *socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(fd)) {
        ::close(fd);
        delete socket;
        return;
    }
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(m_idleMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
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
