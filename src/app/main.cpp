#include "AppWindows.h"
#include "FirstPaintStamp.h"
#include "jobs/UserPrompts.h"
#include "mainwindow/MainWindow.h"
#include "platform/AppFolders.h"
#include "platform/IniFile.h"
#include "platform/StandardDescriptors.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QFileInfo>

#include <clocale>

int main(int argc, char *argv[])
{
    // Before the X connection is opened, so that it never sits on descriptor 0.
    tw::occupyStandardDescriptors();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarnwick"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarnwick"));
    // Numbers in every file and command line the program writes use a decimal
    // point, whatever the user's locale; the media libraries rely on it too.
    std::setlocale(LC_NUMERIC, "C");

    // Every argument is a path to add, as if dropped on the window; a program
    // already running for this user takes them instead.
    QStringList paths;
    for (const QString &argument : QCoreApplication::arguments().mid(1))
        paths.append(QFileInfo(argument).absoluteFilePath());
    tw::SingleInstance instance(tw::SingleInstance::defaultSocketPath());
    if (instance.handOver(paths))
        return 0;

    tw::AppWindows windows(QCoreApplication::applicationFilePath(), tw::AppFolders::stateFolder());
    QObject::connect(&windows.main(), &tw::MainWindow::firstPainted, &tw::writeFirstPaintStamp);
    windows.main().show();
    tw::MainWindow &window = windows.main();
    // Without the socket a later start would open a second window; the list
    // stays safe (its lock), but the user should know why.
    if (!instance.listen() && !instance.errorString().isEmpty()) {
        const QString key = QStringLiteral("A later start of the program cannot reach this window and opens one "
                                           "of its own:");
        window.prompts().warning(window.state().LangIni->readString(QStringLiteral("MessageDlg"), key, key) + u'\n'
                                 + instance.errorString());
    }
    QObject::connect(
        &instance, &tw::SingleInstance::pathsReceived, &window,
        [&window](const QStringList &given) {
            window.bringToFront();
            window.addPaths(given);
        },
        Qt::QueuedConnection);
    if (!paths.isEmpty())
        QMetaObject::invokeMethod(&window, [&window, paths] { window.addPaths(paths); }, Qt::QueuedConnection);
    return QApplication::exec();
}
