#pragma once

#include <QDialog>

namespace tw {

// The send-log window.
class Tfrm_log_send : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_log_send(QWidget *parent = nullptr);
};

}  // namespace tw
