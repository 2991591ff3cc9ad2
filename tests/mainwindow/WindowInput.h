// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "TestSupport.h"
#include "profiles/ProfileCatalog.h"
#include "skin/SkinForm.h"
#include "skin/SkinView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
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

// A click where a person clicks: at a point of the control (its centre
// unless given), through its window, so that whatever lies over the control
// there takes the click instead. The control must be shown and on, as
// nobody clicks what cannot be seen or used.
inline ::testing::AssertionResult clickOn(QWidget *control, QPoint at = {})
{
    if (!control)
        return ::testing::AssertionFailure() << "no such control";
    const std::string name = control->objectName().toStdString();
    if (!control->isVisible())
        return ::testing::AssertionFailure() << name << " is not shown";
    if (!control->isEnabled())
        return ::testing::AssertionFailure() << name << " is off";
    if (at.isNull())
        at = control->rect().center();
    QWidget *window = control->window();
    const QPoint inWindow = control->mapTo(window, at);
    QWidget *hit = window->childAt(inWindow);
    if (hit != control && !control->isAncestorOf(hit))
        return ::testing::AssertionFailure()
            << name << " lies under " << (hit ? hit->objectName() : window->objectName()).toStdString();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inWindow);
    return ::testing::AssertionSuccess();
}

// A click on an object that a skin draws, where the skin shows it.
inline ::testing::AssertionResult clickSkinObject(SkinView *view, const QString &name)
{
    const SkinObject *object = view && view->form() ? view->object(name) : nullptr;
    if (!object)
        return ::testing::AssertionFailure() << "the skin has no " << name.toStdString();
    if (!object->isVisible() || !object->isEnabled())
        return ::testing::AssertionFailure() << name.toStdString() << " is not shown or off";
    const QPoint centre = object->rect().center();
    if (view->form()->objectAt(centre) != object)
        return ::testing::AssertionFailure() << name.toStdString() << " lies under another object";
    return clickOn(view, centre);
}

// Applies a profile as a person picks it in the skinned window: the badge
// opens the picker, the profile's name is typed into its search and its
// result chosen with the keys (every profile has a name, not every one a
// picture).
inline ::testing::AssertionResult chooseProfile(QWidget *window, int profile)
{
    const auto name = profileDisplayName(profile);
    if (!name)
        return ::testing::AssertionFailure() << "no profile " << profile;
    // The skinned window shows itself again once its first show is through.
    auto *badge = window->findChild<QWidget *>(QStringLiteral("im_mainico"));
    if (!badge || !QTest::qWaitFor([badge] { return badge->isVisible(); }, 5000))
        return ::testing::AssertionFailure() << "the profile badge is not shown";
    if (auto clicked = clickOn(badge); !clicked)
        return clicked;
    auto *field = window->findChild<QLineEdit *>(QStringLiteral("ed_findprofile"));
    auto *results = window->findChild<QListWidget *>(QStringLiteral("lv_findprofile"));
    if (auto clicked = clickOn(field); !clicked)
        return clicked << " (the picker did not open)";
    // The search goes by words: the name's other characters only part them.
    QString words = *name;
    for (QChar &c : words) {
        if (c.unicode() > 0x7f)
            c = u' ';
    }
    QTest::keyClicks(field, words);
    QTest::keyClick(field, Qt::Key_Down);
    const auto current = [results] {
        return results->currentItem() ? results->currentItem()->data(Qt::UserRole).toInt() : 0;
    };
    for (int row = 0; row < results->count() && current() != profile; ++row)
        QTest::keyClick(results, Qt::Key_Down);
    if (current() != profile)
        return ::testing::AssertionFailure()
            << "the search for " << words.toStdString() << " does not offer " << profile;
    QTest::keyClick(results, Qt::Key_Return);
    return ::testing::AssertionSuccess();
}

}  // namespace tw::test
