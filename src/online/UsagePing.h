// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "MarkerFiles.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>

namespace tw {

class IniFile;
class UrlOpener;

// The first-run actions and the one report of the install time to the usage
// server. The report is sent with asynchronous requests, so the window never
// waits for the network; until one request succeeds it is sent again at each
// start and after conversion jobs. Nothing about a failure reaches the user.
class UsagePing : public QObject {
    Q_OBJECT
public:
    struct Setup {
        QString markersFolder;
        QString exeName;
        const IniFile *langIni = nullptr;  // lug.ini: the report address
        const IniFile *skinIni = nullptr;  // Skin.ini: the first-run help page
        UrlOpener *opener = nullptr;
    };
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr int attemptsPerReport = 4;

    explicit UsagePing(Setup setup, QObject *parent = nullptr);
    ~UsagePing() override;

    // Once, at the main window's first show.
    void startupOnlineTasks();
    void firstRunActions();
    // Starts a report unless one is still under way.
    void startPing();
    // The end of a disc job and of slot 0's file job: report again while the
    // report is owed.
    void afterConversionJob();

    bool reportOwed() const { return m_markers.reportOwed(); }
    bool isRunning() const { return m_running; }
    const MarkerFiles &markers() const { return m_markers; }

    // The base address of lug.ini, the install time appended while the report
    // is owed, every blank written as "%20".
    QString pingAddress() const;

    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setTransferTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

signals:
    // A report has ended, delivered or given up after its last attempt.
    void pingEnded(bool delivered);

private:
    void sendAttempt();
    void attemptFinished();
    void end(bool delivered);

    Setup m_setup;
    MarkerFiles m_markers;
    Clock m_clock;
    int m_timeoutMs = 30000;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QUrl m_address;
    int m_failures = 0;
    bool m_running = false;
};

}  // namespace tw
