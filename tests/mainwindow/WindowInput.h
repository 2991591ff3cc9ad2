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
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Answers the next modal window that opens (a message box, a file dialog)
// as a person would, from inside its own event loop.
inline void answerNextModal(const std::function<void(QWidget *)> &answer, int timeoutMs = 10000)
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
