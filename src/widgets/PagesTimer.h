// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

namespace tw {

class IniFile;

// pages_timer: a moment after the settings dialog turned the tips back on,
// reads the tips switch again and asks for the tips window when it is on.
class PagesTimer : public QObject {
    Q_OBJECT
public:
    // pagesIni: the main window's open pages.ini; tipsSwitch: its tips
    // switch (bShowPages), kept up to date.
    PagesTimer(const std::unique_ptr<IniFile> &pagesIni, bool &tipsSwitch, QObject *parent = nullptr);

    static constexpr int kIntervalMs = 300;

    void start() { m_timer.start(); }
    bool isActive() const { return m_timer.isActive(); }

    void showTipsIfWanted();

signals:
    void showTips();

private:
    const std::unique_ptr<IniFile> &m_pagesIni;
    bool &m_tipsSwitch;
    QTimer m_timer;
};

}  // namespace tw
