// SPDX-License-Identifier: GPL-2.0-or-later
// The peer of the start-up benchmark: the least a Qt Widgets program does
// before its first window is painted, stamped the way the program stamps it.

#include "app/FirstPaintStamp.h"
#include "widgets/FirstPaintNotice.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(900, 600);
    QObject::connect(new tw::FirstPaintNotice(&window), &tw::FirstPaintNotice::painted, &tw::writeFirstPaintStamp);
    window.show();
    return QApplication::exec();
}
