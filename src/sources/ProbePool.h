// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "MediaProbe.h"

#include <QObject>
#include <QQueue>
#include <QStringList>
#include <memory>
#include <vector>

namespace tw {

class ProbeWorker;

// Probes files with the file encoder, several at a time, taking them in the
// order they were given. Each of up to `width` long-lived probe runs is kept
// a path ahead, so that none waits for the next path while the window
// handles a report.
class ProbePool : public QObject {
    Q_OBJECT
public:
    // As many probe runs at once as the machine has cores: reading a file's
    // head is mostly processor work.
    static int defaultWidth();

    ProbePool(QString encoderPath, QString workFolder, int width, QObject *parent = nullptr);
    ~ProbePool() override;

    void enqueue(const QStringList &paths);
    // Ends the running probes and forgets the waiting ones; none of them
    // reports any more.
    void cancel();

    // How long one file's report may take before its run is ended and the
    // file reported as taking too long.
    void setTimeLimit(int milliseconds);

    int width() const { return m_width; }
    // Probe runs that are reading.
    int running() const;
    bool isIdle() const { return running() == 0 && m_waiting.isEmpty(); }

signals:
    // One report per path, in the order the probes end.
    void probed(const QString &path, const tw::ProbeResult &result);
    // The encoder program could not be started for this path; the pool
    // has dropped every other path.
    void encoderMissing(const QString &path);
    // The file took longer than the time limit: it has no report.
    void tookTooLong(const QString &path);

private:
    void feed();
    // Sends the next paths, and lets the runs go once nothing is left.
    void moveOn();
    void reported(const QString &path, const ProbeResult &result);

    QString m_encoder;
    QString m_workFolder;
    int m_width;
    int m_timeLimitMs;
    std::vector<std::unique_ptr<ProbeWorker>> m_workers;
    QQueue<QString> m_waiting;
};

}  // namespace tw
