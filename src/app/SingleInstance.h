// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace tw {

// What a later start of the program sends the running one: the paths it was
// given, as one frame of a 4-byte big-endian length and then the paths in
// UTF-8, each ended by a NUL, which no path can hold.
namespace HandOver {

constexpr qsizetype kMaxFrame = 1024 * 1024;
// The one byte the running program answers a frame with.
constexpr char kTaken = '\x06';

QByteArray encode(const QStringList &paths);

struct Frame {
    enum class Status { Incomplete, Complete, Invalid };
    Status status = Status::Incomplete;
    QStringList paths;
};
// Takes one frame off the front of `buffer`. Too long a frame, or one with a
// path that is not absolute, is Invalid: the sender is cut off.
Frame take(QByteArray &buffer);

}  // namespace HandOver

// One running program per user. The first start listens on a socket that
// only its user may open; a later start hands it its paths and ends, and the
// first one adds them and comes to the front. The socket is served by this
// class itself rather than by QLocalServer, which closes for good when one
// accept fails (as it does while the process is out of descriptors): here a
// failed accept is tried again a moment later.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString socketPath, QObject *parent = nullptr);
    ~SingleInstance() override;
    // "tarnwick.socket" in the user's runtime folder ($XDG_RUNTIME_DIR).
    static QString defaultSocketPath();

    // True when a running program took the paths.
    bool handOver(const QStringList &paths, int timeoutMs = 10000);
    // Listens for later starts. A socket left behind by a program that ended
    // without removing it is replaced; one that answers is left alone. False
    // when another program answers, or when the socket cannot be made, in
    // which case errorString() says why.
    bool listen();
    QString errorString() const { return m_error; }

    // A connection that has not sent its paths whole within this time is
    // closed, so that idle ones cannot hold descriptors.
    void setIdleTimeout(int ms) { m_idleMs = ms; }

signals:
    void pathsReceived(const QStringList &paths);

private:
    void acceptPending();
    void serve(int fd);

    QString m_socketPath;
    QString m_error;
    int m_listenFd = -1;
    quint64 m_socketInode = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_retry;
    int m_idleMs = 5000;
};

}  // namespace tw
