#pragma once

#include <QDialog>

namespace tw {

// The wait window shown while a disc is read.
class Tfm_add : public QDialog {
    Q_OBJECT
public:
    explicit Tfm_add(QWidget *parent = nullptr);
};

}  // namespace tw
