// SPDX-License-Identifier: GPL-2.0-or-later
#include "PagesTimer.h"

#include "jobs/SharedState.h"
#include "platform/IniFile.h"

namespace tw {

PagesTimer::PagesTimer(SharedState &state, QObject *parent) : QObject(parent), m_state(state)
{
    m_timer.setObjectName(QStringLiteral("pages_timer"));
    m_timer.setInterval(kIntervalMs);
    // Single shot: each start gives exactly one delayed check.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PagesTimer::showTipsIfWanted);
}

void PagesTimer::showTipsIfWanted()
{
    // Stopping first covers a direct call while a timeout is pending, so the check does not run
    // twice.
    m_timer.stop();
    const IniFile *pages = m_state.pagesIni();
    // With no pages.ini, or no bshow key in it, the tips count as on.
    m_state.setShowTips(!pages || pages->readBool(QStringLiteral("ini"), QStringLiteral("bshow"), true));
    if (m_state.showTips())
        emit showTips();
}

}  // namespace tw
