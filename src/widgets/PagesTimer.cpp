// SPDX-License-Identifier: GPL-2.0-or-later
#include "PagesTimer.h"

#include "platform/IniFile.h"

namespace tw {

PagesTimer::PagesTimer(const std::unique_ptr<IniFile> &pagesIni, bool &tipsSwitch, QObject *parent)
    : QObject(parent),
      m_pagesIni(pagesIni),
      m_tipsSwitch(tipsSwitch)
{
    m_timer.setObjectName(QStringLiteral("pages_timer"));
    m_timer.setInterval(kIntervalMs);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PagesTimer::showTipsIfWanted);
}

void PagesTimer::showTipsIfWanted()
{
    m_timer.stop();
    m_tipsSwitch = !m_pagesIni || m_pagesIni->readBool(QStringLiteral("ini"), QStringLiteral("bshow"), true);
    if (m_tipsSwitch)
        emit showTips();
}

}  // namespace tw
