// SPDX-License-Identifier: GPL-2.0-or-later
#include "widgets/HoverHints.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QWidget>

using namespace tw;

TEST(HoverHints, ButtonsShowTheirLineAndTheIdleLineWhenLeft)
{
    QWidget window;
    // The buttons are children of the watched window and carry the object names the hints look
    // for.
    for (const char *name : {"bt_play", "bt_set", "bt_start"})
        (new QPushButton(&window))->setObjectName(QString::fromUtf8(name));
    QList<int> shown;
    // The callback records each line number it is handed, in order.
    HoverHints hints(&window, [&shown](int line) { shown.append(line); });
    for (const char *name : {"bt_play", "bt_set", "bt_start"}) {
        auto *button = window.findChild<QPushButton *>(QString::fromUtf8(name));
        QEvent enter(QEvent::Enter), leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &enter);
        QCoreApplication::sendEvent(button, &leave);
    }
    // Six events give three lines, so not every enter or leave reports one; the list fixes both
    // which ones report and their order.
    EXPECT_EQ(shown, (QList<int>{10, 25, 25}));
}
