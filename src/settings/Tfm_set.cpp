/*
 * Settings dialog; the constructor only sets its object name and window title.
 */
#include "Tfm_set.h"

namespace tw {

Tfm_set::Tfm_set(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfm_set"));
    setWindowTitle(QStringLiteral("Settings"));
}

}  // namespace tw
