#include "AppWindows.h"
#include "mainwindow/MainWindow.h"
#include "platform/AppFolders.h"
#include "preview/MpvSession.h"

#include <QApplication>

#include <clocale>

int main(int argc, char *argv[])
{
    // Before the X connection is opened, so that it never sits on descriptor 0.
    tw::MpvSession::keepStandardInputOccupied();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarnwick"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarnwick"));
    // Numbers in every file and command line the program writes use a decimal
    // point, whatever the user's locale; the media libraries rely on it too.
    std::setlocale(LC_NUMERIC, "C");

    tw::AppWindows windows(QCoreApplication::applicationFilePath(), tw::AppFolders::stateFolder());
    windows.main().show();
    return QApplication::exec();
}
