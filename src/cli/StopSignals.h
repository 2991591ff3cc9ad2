// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace tw::cli {

// SIGINT, SIGTERM and SIGHUP turned into a Qt signal on the event loop: the handler
// only writes the signal's number into a pipe, which is all a handler may
// safely do; everything else happens when the loop reads it.
class StopSignals : public QObject {
    Q_OBJECT
public:
    StopSignals();
    ~StopSignals() override;
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // The first signal received, 0 while none came.
    int received() const { return m_first; }

signals:
    void stopRequested(int signalNumber);

private:
    void readPipe();

    int m_first = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// The exit status of a program ended by a signal it handled: 128 + its number.
constexpr int exitStatusForSignal(int signalNumber)
{
    return 128 + signalNumber;
}

}  // namespace tw::cli
