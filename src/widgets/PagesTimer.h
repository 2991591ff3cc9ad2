// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

namespace tw {

class SharedState;

// pages_timer: a moment after the settings dialog turned the tips back on,
// reads the tips switch again and asks for the tips window when it is on.
class PagesTimer : public QObject {
    Q_OBJECT
public:
    // Reads the state's open pages.ini and keeps its tips switch up to date.
    explicit PagesTimer(SharedState &state, QObject *parent = nullptr);

    static constexpr int kIntervalMs = 300;

    void start() { m_timer.start(); }
    bool isActive() const { return m_timer.isActive(); }

    void showTipsIfWanted();

signals:
    void showTips();

private:
    SharedState &m_state;
    QTimer m_timer;
};

}  // namespace tw
