// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace tw {

// The last word before the batch powers the machine off: the seconds count
// down and Cancel keeps the machine on. exec() returns Accepted when the
// time ran out, Rejected when the user cancelled (button, Esc or closing).
class PowerOffCountdown : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSeconds = 60;

    // text holds %1 for the seconds left.
    PowerOffCountdown(QString text, const QString &cancelText, int seconds = kSeconds, QWidget *parent = nullptr);

    int secondsLeft() const { return m_left; }

private:
    void tick();
    void showLeft();

    QString m_text;
    QLabel *m_label = nullptr;
    QPushButton *m_cancel = nullptr;
    QTimer m_timer;
    int m_left = 0;
};

}  // namespace tw
