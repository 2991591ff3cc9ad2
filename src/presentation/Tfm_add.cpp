/*
 * Sets only the wait dialog's object name and title.
 */
#include "Tfm_add.h"

namespace tw {

Tfm_add::Tfm_add(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfm_add"));
    setWindowTitle(QStringLiteral("Tarnwick"));
}

}  // namespace tw
