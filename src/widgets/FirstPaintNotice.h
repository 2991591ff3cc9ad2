// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>

class QWidget;

namespace tw {

// Tells once, as soon as a window has been painted for the first time: its
// first picture is then on the screen, and the work that the start put off
// can run.
class FirstPaintNotice : public QObject {
    Q_OBJECT
public:
    explicit FirstPaintNotice(QWidget *window);

signals:
    void painted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
};

}  // namespace tw
