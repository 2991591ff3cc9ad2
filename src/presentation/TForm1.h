#pragma once

#include <QDialog>

namespace tw {

// The tips pages window.
class TForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
};

}  // namespace tw
