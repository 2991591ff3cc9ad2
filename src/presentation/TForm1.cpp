#include "TForm1.h"

namespace tw {

TForm1::TForm1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Tips"));
}

}  // namespace tw
