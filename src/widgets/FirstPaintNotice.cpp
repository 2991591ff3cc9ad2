// SPDX-License-Identifier: GPL-2.0-or-later
#include "FirstPaintNotice.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace tw {

FirstPaintNotice::FirstPaintNotice(QWidget *window) : QObject(window), m_window(window)
{
    // The window itself may never get a paint event of its own, when its
    // children cover it; so the paint of any widget of the window counts.
    QCoreApplication::instance()->installEventFilter(this);
}

bool FirstPaintNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == m_window) {
        QCoreApplication::instance()->removeEventFilter(this);
        // The rest of the window is painted and the picture goes to the
        // screen before the event loop comes to this.
        QMetaObject::invokeMethod(this, &FirstPaintNotice::painted, Qt::QueuedConnection);
    }
    return false;
}

}  // namespace tw
