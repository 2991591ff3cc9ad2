// SPDX-License-Identifier: GPL-2.0-or-later
#include "HoverHints.h"

#include "skin/SkinDispatch.h"

#include <QEvent>
#include <QWidget>

namespace tw {

HoverHints::HoverHints(QWidget *window, std::function<void(int)> showHint, QObject *parent)
    : QObject(parent),
      m_showHint(std::move(showHint))
{
    // Named buttons that the window lacks are skipped silently.
    for (const QString &name : SkinDispatch::hintedButtons()) {
        if (QWidget *button = window->findChild<QWidget *>(name))
            button->installEventFilter(this);
    }
}

bool HoverHints::eventFilter(QObject *watched, QEvent *event)
{
    std::optional<int> line;
    if (event->type() == QEvent::Enter)
        line = SkinDispatch::buttonHoverHint(watched->objectName());
    else if (event->type() == QEvent::Leave)
        line = SkinDispatch::buttonExitHint(watched->objectName());
    // A hint is shown only when the skin defines a line for this button and event, and a callback
    // exists.
    if (line && m_showHint)
        m_showHint(*line);
    // The event is never consumed, so the buttons still receive Enter and Leave.
    return QObject::eventFilter(watched, event);
}

}  // namespace tw
