// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace tw {

// The hint lines of the image buttons: the pointer entering a button shows
// its line, leaving it the idle line. Buttons are found by object name among
// the window's children; showHint is the window's showHintLine.
class HoverHints : public QObject {
    Q_OBJECT
public:
    HoverHints(QWidget *window, std::function<void(int)> showHint, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(int)> m_showHint;
};

}  // namespace tw
