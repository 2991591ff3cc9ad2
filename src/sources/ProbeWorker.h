// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "MediaProbe.h"

#include <QByteArray>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

namespace tw {

class ConsoleProcess;
enum class ProcessEnd;

// One long-lived run of the file encoder's probe list ("--probe-list"): paths
// go down its standard input, reports come back in the same order. A file
// that brings the run down costs only that file; the run is started again
// for the next path sent. A file whose report takes longer than the time
// limit (a path that blocks its reader) ends the run the same way. The run
// goes through ConsoleProcess: it leads its own process group, is killed
// with everything it started, and dies with the program.
class ProbeWorker : public QObject {
    Q_OBJECT
public:
    // Enough for any file's head on a busy machine.
    static constexpr int kDefaultTimeLimitMs = 30000;

    ProbeWorker(QString encoderPath, QString workFolder, QObject *parent = nullptr);
    ~ProbeWorker() override;

    void setTimeLimit(int milliseconds) { m_limit.setInterval(milliseconds); }

    void send(const QString &path);
    // Paths sent and not reported yet.
    int pending() const { return static_cast<int>(m_sent.size()); }
    // Lets the run end once it has reported what it was sent.
    void finish();
    // Ends the run at once; nothing sent is reported.
    void stop();

signals:
    void probed(const QString &path, const tw::ProbeResult &result);
    // The run ended before these paths were read; they were not reported.
    void unread(const QStringList &paths);
    void encoderMissing(const QString &path);
    // The run was ended for taking too long over this path.
    void tookTooLong(const QString &path);

private:
    void readReports(const QByteArray &bytes);
    void ended(ProcessEnd how);
    void release();
    void timeUp();
    void restartLimit();

    QString m_encoder;
    QString m_workFolder;
    // The killed runs are this worker's children until they are gone.
    std::unique_ptr<ConsoleProcess> m_process;
    QQueue<QString> m_sent;
    QByteArray m_buffer;
    ProbeResult m_current;
    QTimer m_limit;
};

}  // namespace tw
