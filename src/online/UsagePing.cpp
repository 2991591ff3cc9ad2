// SPDX-License-Identifier: GPL-2.0-or-later
#include "UsagePing.h"

#include "UrlOpener.h"
#include "WebAddresses.h"
#include "platform/IniFile.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace tw {

// m_markers can read from m_setup here because m_setup is declared first and is already filled.
// The clock is the system clock until setClock replaces it.
UsagePing::UsagePing(Setup setup, QObject *parent)
    : QObject(parent),
      m_setup(std::move(setup)),
      m_markers(m_setup.markersFolder, m_setup.exeName),
      m_clock([] { return std::chrono::system_clock::now(); })
{
}

UsagePing::~UsagePing()
{
    // Aborting a reply reports its end at once; this object must not hear it.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void UsagePing::startupOnlineTasks()
{
    // A report left owed by an earlier run is retried at every start.
    if (m_markers.reportOwed())
        startPing();
    // Without a marker that records this run, every later start would count
    // as the first one again.
    if (!m_markers.hasRunBefore() && m_markers.createRunBeforeMarker())
        firstRunActions();
}

void UsagePing::firstRunActions()
{
    const IniFile *skin = m_setup.skinIni;
    // The help page opens only when Skin.ini [webhelp] open is nonzero and an opener was supplied.
    if (skin && skin->readInt(QStringLiteral("webhelp"), QStringLiteral("open"), 0) != 0 && m_setup.opener)
        openWebPage(*m_setup.opener, WebAddresses::firstRunHelp(skin));
    // The marker is written before the ping so that pingAddress finds the install time. If the
    // write fails, the ping still goes out without the time.
    m_markers.writeReportMarker(MarkerFiles::installTimeText(m_clock()));
    startPing();
}

void UsagePing::afterConversionJob()
{
    if (m_markers.reportOwed())
        startPing();
}

QString UsagePing::pingAddress() const
{
    QString address = WebAddresses::usageReport(m_setup.langIni);
    if (const auto time = m_markers.installTime())
        address += QLatin1String("&time=") + *time;
    // For example, "&time=yyyymmdd hhmmss" becomes "&time=yyyymmdd%20hhmmss".
    address.replace(u' ', QLatin1String("%20"));
    return address;
}

void UsagePing::startPing()
{
    if (m_running)
        return;
    m_address = QUrl(pingAddress(), QUrl::TolerantMode);
    // A configured address that is not http or https sends nothing and emits no pingEnded.
    if (!isWebAddress(m_address))
        return;
    m_running = true;
    // Each report starts with a fresh failure count.
    m_failures = 0;
    sendAttempt();
}

void UsagePing::sendAttempt()
{
    QNetworkRequest request(m_address);
    request.setTransferTimeout(m_timeoutMs);
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::finished, this, &UsagePing::attemptFinished);
}

void UsagePing::attemptFinished()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    const bool delivered = reply->error() == QNetworkReply::NoError;
    // deleteLater is used because this runs inside the reply's own finished signal.
    reply->deleteLater();
    if (delivered) {
        m_markers.removeReportMarker();
        end(true);
    } else if (++m_failures >= attemptsPerReport) {
        end(false);
    } else {
        sendAttempt();
    }
}

void UsagePing::end(bool delivered)
{
    // m_running is cleared before the signal, so a slot can start a new report.
    m_running = false;
    emit pingEnded(delivered);
}

}  // namespace tw
