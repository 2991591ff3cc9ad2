// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

class QWidget;

namespace tw {

// Run Background: the main window leaves the screen and an icon in the
// notification area brings it back with a left click. Where the desktop has
// no notification area at the time of the command, or it goes away while the
// window is hidden, the window is minimised instead, so that it can always be
// found again. Work in progress goes on either way.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    // icon: the program's icon; without one the window's, else a stock one.
    TrayIcon(QWidget *window, const QIcon &icon = {}, QObject *parent = nullptr);
    ~TrayIcon() override;

    void hideToTray();
    // The icon's mouse events: a left click restores the window and removes
    // the icon; anything else does nothing.
    void iconActivated(QSystemTrayIcon::ActivationReason reason);

    bool iconShown() const;
    // The picture the icon shows.
    QIcon picture() const { return m_icon->icon(); }
    // True when the icon gives a picture to draw.
    static bool drawsSomething(const QIcon &icon);

private:
    void removeIcon();
    void checkTray();

    QPointer<QWidget> m_window;
    QSystemTrayIcon *m_icon = nullptr;
    // While the window is hidden: the notification area is still there.
    QTimer m_trayWatch;
};

}  // namespace tw
