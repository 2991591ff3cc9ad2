// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

namespace tw::test {

// A small HTTP/1.1 server on 127.0.0.1 for tests: it records every request
// and answers as told.
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    enum class Answer { Ok, ServerError, Hang };

    struct Request {
        QByteArray method;
        QByteArray target;  // as sent on the request line
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;
    };
    struct Part {
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray data;
    };

    explicit LocalHttpServer(QObject *parent = nullptr);

    void setAnswer(Answer answer) { m_answer = answer; }
    QUrl base() const;
    const QList<Request> &requests() const { return m_requests; }

    // The parts of a multipart/form-data request, in order.
    static QList<Part> formParts(const Request &request);
    // The address of a port on which nothing listens.
    static QUrl refusingBase();

private:
    void accept();
    void readFrom(QTcpSocket *socket);

    QTcpServer m_server;
    Answer m_answer = Answer::Ok;
    QList<Request> m_requests;
    QMap<QTcpSocket *, QByteArray> m_pending;
};

}  // namespace tw::test
