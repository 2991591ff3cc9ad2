// SPDX-License-Identifier: GPL-2.0-or-later
#include "Commands.h"
#include "TerminalText.h"

#include "platform/ProgramVersion.h"

#include <QCoreApplication>

#include <clocale>

namespace tw::cli {

// Written to standard output when help is asked for, and to standard error, with kUsage, when the
// command is missing or unknown.
QString overviewHelp()
{
    return QStringLiteral("Usage: tarnwick-cli COMMAND [options] ...\n"
                          "\n"
                          "Converts video files and DVD titles without the window, with its profiles,\n"
                          "encoders and stored choices.\n"
                          "\n"
                          "  profiles [--search TEXT]             the output profiles\n"
                          "  list [--chapters] [--json] PATH...   the jobs these paths give\n"
                          "  convert --profile N [...] PATH...    converts them\n"
                          "\n"
                          "  -h, --help                           this text\n"
                          "  -V, --version                        the version\n"
                          "\n"
                          "'tarnwick-cli COMMAND --help' tells more of each command.\n");
}

}  // namespace tw::cli

int main(int argc, char *argv[])
{
    // The application object comes first, because QCoreApplication::arguments below reads the
    // arguments through it.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarnwick-cli"));
    // Numbers in every command line we write use a decimal point, whatever the locale.
    std::setlocale(LC_NUMERIC, "C");

    using namespace tw::cli;
    // The program name is dropped; the first word left picks the command, and the rest go to it
    // unchanged.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        writeErr(overviewHelp());
        return kUsage;
    }
    const QString name = arguments.takeFirst();
    // Help and version count only as the first word; "help" works without dashes too.
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        writeOut(overviewHelp());
        return kSuccess;
    }
    if (name == QLatin1String("--version") || name == QLatin1String("-V")) {
        writeOut(tw::versionText(QStringLiteral("tarnwick-cli")));
        return kSuccess;
    }
    // Each command's return value becomes the program's exit status.
    if (name == QLatin1String("profiles"))
        return profilesCommand(arguments);
    if (name == QLatin1String("list"))
        return listCommand(arguments);
    if (name == QLatin1String("convert"))
        return convertCommand(arguments);
    // The unknown word goes through printable so that a control character in it cannot drive the
    // terminal.
    writeErr(QStringLiteral("tarnwick-cli: no command '%1'\n").arg(printable(name)) + overviewHelp());
    return kUsage;
}
