/*
 * A bare send-log dialog that sets only its name and title.
 */
#include "Tfrm_log_send.h"

namespace tw {

Tfrm_log_send::Tfrm_log_send(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_log_send"));
    setWindowTitle(QStringLiteral("Send log"));
}

}  // namespace tw
