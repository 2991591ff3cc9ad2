#pragma once

#include <QDialog>

namespace tw {

// The settings dialog.
class Tfm_set : public QDialog {
    Q_OBJECT
public:
    explicit Tfm_set(QWidget *parent = nullptr);
};

}  // namespace tw
