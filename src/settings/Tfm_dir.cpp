/*
 * Output-folder dialog; the constructor only sets its object name and title.
 */
#include "Tfm_dir.h"

namespace tw {

Tfm_dir::Tfm_dir(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfm_dir"));
    setWindowTitle(QStringLiteral("Output folder"));
}

}  // namespace tw
