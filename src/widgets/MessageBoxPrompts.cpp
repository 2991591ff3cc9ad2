// SPDX-License-Identifier: GPL-2.0-or-later
#include "MessageBoxPrompts.h"

#include "platform/DisplayText.h"

#include <QApplication>
#include <QMessageBox>

namespace tw {

namespace {

// The text can be selected and copied: a path or an address in it is often
// what the user needs next.
void tell(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

}  // namespace

void MessageBoxPrompts::warning(const QString &text)
{
    tell(m_parent, QMessageBox::Warning, displayName(text));
}

void MessageBoxPrompts::information(const QString &text)
{
    tell(m_parent, QMessageBox::Information, displayName(text));
}

bool MessageBoxPrompts::confirm(const QString &text)
{
    return QMessageBox::question(m_parent, QApplication::applicationDisplayName(), displayName(text),
                                 QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

}  // namespace tw
