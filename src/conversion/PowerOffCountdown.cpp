// SPDX-License-Identifier: GPL-2.0-or-later
#include "PowerOffCountdown.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

// A negative count is treated as zero.
PowerOffCountdown::PowerOffCountdown(QString text, const QString &cancelText, int seconds, QWidget *parent)
    : QDialog(parent),
      m_text(std::move(text)),
      m_left(std::max(seconds, 0))
{
    setObjectName(QStringLiteral("PowerOffCountdown"));
    setWindowTitle(QStringLiteral("Tarnwick"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lb_countdown"));
    layout->addWidget(m_label);
    m_cancel = new QPushButton(cancelText, this);
    m_cancel->setObjectName(QStringLiteral("bt_cancel"));
    // Cancel is what Enter and Space do: a key pressed by chance must not
    // power the machine off.
    m_cancel->setDefault(true);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &PowerOffCountdown::tick);
    showLeft();
    // With nothing to wait the dialog accepts from the event loop rather than here, so the
    // acceptance comes after exec() has started.
    if (m_left == 0)
        QTimer::singleShot(0, this, &QDialog::accept);
    else
        m_timer.start();
}

void PowerOffCountdown::tick()
{
    // Each second lowers the count by one, never below zero; at zero the timer stops and the
    // dialog is accepted, so a 60 s countdown accepts on the 60th tick.
    m_left = std::max(m_left - 1, 0);
    showLeft();
    if (m_left == 0) {
        m_timer.stop();
        accept();
    }
}

void PowerOffCountdown::showLeft()
{
    // The placeholder is replaced on a copy, so m_text keeps "%1" for the next tick: "Off in %1 s"
    // shows "Off in 5 s".
    m_label->setText(QString(m_text).replace(QLatin1String("%1"), QString::number(m_left)));
}

}  // namespace tw
