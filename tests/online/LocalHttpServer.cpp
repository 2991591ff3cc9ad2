// SPDX-License-Identifier: GPL-2.0-or-later
#include "LocalHttpServer.h"

#include <QTcpSocket>

namespace tw::test {

namespace {

// Splits on LF alone, so the CR that ends each header line is dropped by trimmed(). Lines with no
// colon, or with a colon first, are skipped. Names are lower-cased so lookups such as
// "content-length" match whatever case the client sent. A repeated name keeps only its last value,
// because insert replaces.
QMap<QByteArray, QByteArray> parseHeaders(const QByteArray &block)
{
    QMap<QByteArray, QByteArray> headers;
    for (const QByteArray &line : block.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    return headers;
}

}  // namespace

// Listening without a port lets the system choose a free loopback port, which base() reads back
// for the tests.
LocalHttpServer::LocalHttpServer(QObject *parent) : QObject(parent)
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
}

QUrl LocalHttpServer::base() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

// Binds a free port and closes it again, so the address names a port that was just free and now
// has no listener, and a connection to it is refused.
QUrl LocalHttpServer::refusingBase()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

void LocalHttpServer::accept()
{
    // One newConnection signal can stand for several waiting sockets, so the loop drains them all.
    // Parenting each socket to the server ends it with the server.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

// Bytes are buffered per socket because a request can arrive in pieces, and the loop handles
// several requests that came in one read. Example: "POST / HTTP/1.1\r\nContent-Length:
// 3\r\n\r\nabc" has headEnd 33, so nothing is taken until the buffer holds 33 + 4 + 3 = 40 bytes.
void LocalHttpServer::readFrom(QTcpSocket *socket)
{
    QByteArray &buffer = m_pending[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QByteArray head = buffer.left(headEnd);
        const qsizetype lineEnd = head.indexOf("\r\n");
        const QList<QByteArray> requestLine = head.left(lineEnd).split(' ');
        Request request;
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        // A head with no CR LF is a bare request line and has no headers.
        request.headers = parseHeaders(lineEnd < 0 ? QByteArray() : head.mid(lineEnd + 2));
        // A missing or non-numeric Content-Length counts as 0, so such a request has no body.
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        if (buffer.size() < headEnd + 4 + length)
            return;
        request.body = buffer.mid(headEnd + 4, length);
        buffer.remove(0, headEnd + 4 + length);
        // The request is recorded before any answer, so requests to a hanging server are still
        // counted.
        m_requests.append(request);

        // Hang sends nothing and leaves the connection open, so the client must end the wait with
        // its own timeout.
        if (m_answer == Answer::Hang)
            continue;
        const QByteArray status = m_answer == Answer::Ok ? "200 OK" : "500 Internal Server Error";
        socket->write("HTTP/1.1 " + status
                      + "\r\nContent-Type: text/plain\r\n"
                        "Content-Length: 2\r\nConnection: close\r\n\r\nok");
        // Each answer says "Connection: close" and then disconnects, so a connection carries at
        // most one answered request.
        socket->disconnectFromHost();
    }
}

// With boundary "b" the delimiter is "--b". A body "--b\r\nH: v\r\n\r\ndata\r\n--b--" gives one
// part with header h = v and data "data". A type that is not multipart/form-data, or has no
// boundary, gives no parts.
QList<LocalHttpServer::Part> LocalHttpServer::formParts(const Request &request)
{
    const QByteArray type = request.headers.value("content-type");
    const qsizetype at = type.indexOf("boundary=");
    if (!type.startsWith("multipart/form-data") || at < 0)
        return {};
    QByteArray boundary = type.mid(at + 9);
    // A quoted boundary loses its first and last character.
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;

    QList<Part> parts;
    const QByteArray &body = request.body;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        // "--" straight after a delimiter marks the closing one.
        if (body.mid(pos, 2) == "--")
            break;
        pos += 2;  // the CR LF after the delimiter
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        if (next < 0)
            break;
        const QByteArray whole = body.mid(pos, next - pos);
        const qsizetype headEnd = whole.indexOf("\r\n\r\n");
        parts.append({parseHeaders(whole.left(headEnd)), whole.mid(headEnd + 4)});
        // Skipping the CR LF leaves pos on the next delimiter, so the loop's own indexOf finds it
        // again.
        pos = next + 2;
    }
    return parts;
}

}  // namespace tw::test
