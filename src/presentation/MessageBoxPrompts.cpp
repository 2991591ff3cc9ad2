/*
 * Shows warnings, notices and yes-or-no questions as message boxes over m_parent, titled with the
 * application's display name, with each text passed through displayName first.
 */
#include "MessageBoxPrompts.h"

#include "platform/DisplayText.h"

#include <QApplication>
#include <QMessageBox>

namespace tw {

void MessageBoxPrompts::warning(const QString &text)
{
    QMessageBox::warning(m_parent, QApplication::applicationDisplayName(), displayName(text));
}

void MessageBoxPrompts::information(const QString &text)
{
    QMessageBox::information(m_parent, QApplication::applicationDisplayName(), displayName(text));
}

bool MessageBoxPrompts::confirm(const QString &text)
{
    // Only the Yes button gives true; No or closing the box gives false.
    return QMessageBox::question(m_parent, QApplication::applicationDisplayName(), displayName(text),
                                 QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

}  // namespace tw
