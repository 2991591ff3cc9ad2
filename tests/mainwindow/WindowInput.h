// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace tw::test {

// Gives the window the focus of the application, as a click on it would, so
// that focus changes inside it are real ones.
inline bool activate(QWidget *window)
{
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    // Without a window manager a request made while the window is still being
    // mapped is lost, so it is made again until it holds. isActiveWindow()
    // would also hold for a dialog whose parent is the active window, before
    // the dialog itself has the keyboard.
    for (int attempt = 0; attempt < 25; ++attempt) {
        window->activateWindow();
        if (QTest::qWaitFor([window] { return QApplication::activeWindow() == window->window(); }, 200))
            return true;
    }
    return false;
}

// Answers the next modal window that opens (a message box, a file dialog)
// as a person would, from inside its own event loop. A loaded machine (the
// sanitizer run) can take many seconds to show a file dialog.
inline void answerNextModal(const std::function<void(QWidget *)> &answer, int timeoutMs = 30000)
{
    auto *timer = new QTimer(qApp);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, [timer, answer, started, timeoutMs] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal && started->elapsed() < timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        if (modal)
            answer(modal);
    });
    timer->start(50);
}

}  // namespace tw::test
