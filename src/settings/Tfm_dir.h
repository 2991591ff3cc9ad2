#pragma once

#include <QDialog>

namespace tw {

// The output-folder dialog.
class Tfm_dir : public QDialog {
    Q_OBJECT
public:
    explicit Tfm_dir(QWidget *parent = nullptr);
};

}  // namespace tw
