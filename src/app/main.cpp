// SPDX-License-Identifier: GPL-2.0-or-later
#include "AppWindows.h"
#include "FirstPaintStamp.h"
#include "SingleInstance.h"
#include "jobs/UserPrompts.h"
#include "mainwindow/MainWindow.h"
#include "platform/AppFolders.h"
#include "platform/IniFile.h"
#include "platform/LanguageText.h"
#include "platform/ProgramVersion.h"
#include "platform/StandardDescriptors.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <clocale>
#include <cstdio>
#include <optional>

namespace {

const char kHelp[] = "Usage: tarnwick [PATH]...\n"
                     "\n"
                     "Converts video files and DVD titles for phones, players and other devices.\n"
                     "Each PATH (a video file, a folder, a disc image, a DVD folder or IFO file) is\n"
                     "added to the job list as if dropped on the window; when Tarnwick already runs\n"
                     "for this user, that window takes them instead.\n"
                     "\n"
                     "  -h, --help      this text\n"
                     "  -V, --version   the version\n"
                     "  --              every argument after it is a PATH\n"
                     "\n"
                     "The same conversions without a window: tarnwick-cli.\n";

// Help and version are answered on the terminal before a display is asked
// for: they must work over ssh and for help2man, and open no window.
std::optional<int> answerOnTerminal(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (argument == QLatin1String("--version") || argument == QLatin1String("-V")) {
            std::fputs(tw::versionText(QStringLiteral("tarnwick")).toLocal8Bit().constData(), stdout);
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char *argv[])
{
    // Before the X connection is opened, so that it never sits on descriptor 0.
    tw::occupyStandardDescriptors();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    if (const auto status = answerOnTerminal(arguments))
        return *status;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarnwick"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarnwick"));
    // Numbers in every file and command line the program writes use a decimal
    // point, whatever the user's locale; the media libraries rely on it too.
    std::setlocale(LC_NUMERIC, "C");

    // Every argument is a path to add, as if dropped on the window; a program
    // already running for this user takes them instead.
    QStringList paths;
    bool optionsEnded = false;
    for (const QString &argument : QCoreApplication::arguments().mid(1)) {
        if (argument == QLatin1String("--") && !optionsEnded)
            optionsEnded = true;
        else
            paths.append(QFileInfo(argument).absoluteFilePath());
    }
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
        window.prompts().warning(uiText(window.state().langIni(), QStringLiteral("MessageDlg"), key) + u'\n'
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
        QMetaObject::invokeMethod(
            &window, [&window, paths] { window.addPaths(paths); }, Qt::QueuedConnection);
    return QApplication::exec();
}
