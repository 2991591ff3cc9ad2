// SPDX-License-Identifier: GPL-2.0-or-later
#include "TrayIcon.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace tw {

bool TrayIcon::drawsSomething(const QIcon &icon)
{
    return !icon.isNull() && !icon.pixmap(QSize(32, 32)).isNull();
}

TrayIcon::TrayIcon(QWidget *window, const QIcon &icon, QObject *parent)
    : QObject(parent),
      m_window(window),
      m_icon(new QSystemTrayIcon(this))
{
    // An icon without a picture draws nothing, and the window could not be
    // brought back. An icon made from a file name is not null even when the
    // file is missing or unreadable, so what counts is a picture drawn.
    QIcon picture = icon;
    if (!drawsSomething(picture) && window)
        picture = window->windowIcon();
    if (!drawsSomething(picture))
        picture = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    m_icon->setIcon(picture);
    m_icon->setToolTip(QStringLiteral("Tarnwick"));
    connect(m_icon, &QSystemTrayIcon::activated, this, &TrayIcon::iconActivated);
    // An icon left behind by a program that has ended would only confuse:
    // it goes whichever way the program ends while the window is hidden.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TrayIcon::removeIcon);
    m_trayWatch.setInterval(1000);
    connect(&m_trayWatch, &QTimer::timeout, this, &TrayIcon::checkTray);
}

TrayIcon::~TrayIcon()
{
    removeIcon();
}

void TrayIcon::hideToTray()
{
    if (!m_window)
        return;
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        m_window->showMinimized();
        return;
    }
    m_icon->show();
    m_window->hide();
    m_trayWatch.start();
}

void TrayIcon::checkTray()
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        return;
    removeIcon();
    if (m_window)
        m_window->showMinimized();
}

void TrayIcon::iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason != QSystemTrayIcon::Trigger || !m_icon->isVisible())
        return;
    if (m_window) {
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    }
    removeIcon();
}

bool TrayIcon::iconShown() const
{
    return m_icon->isVisible();
}

void TrayIcon::removeIcon()
{
    m_trayWatch.stop();
    if (m_icon)
        m_icon->hide();
}

}  // namespace tw
