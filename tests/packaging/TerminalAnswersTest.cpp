// SPDX-License-Identifier: GPL-2.0-or-later
// What the installed programs answer on a terminal: --help and --version with
// no display at all, and man pages that hold every option the help names.
#include "TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The defaults, exit code -1 and empty texts, stand for a run that timed out or ended abnormally,
// so every expectation on such a run fails.
struct Answer {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program of the staged folder, in an environment without any display:
// a window it tried to open would end it with an error.
Answer run(const QString &program, const QStringList &arguments)
{
    // The environment starts as the caller's, so PATH and the rest stay; only the display-related
    // variables are taken out.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(variable));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(tw::test::appFolder() + u'/' + program, arguments);
    // A run still going after 30 s, or one ended by a crash or a signal, gives the default Answer.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString manPage(const QString &program)
{
    QProcess unpack;
    // gzip -dc writes the unpacked page to standard output and leaves the .gz file in place; the
    // folder comes from the string-literal macro TW_MAN_PAGES.
    unpack.start(QStringLiteral("gzip"), {"-dc", QStringLiteral(TW_MAN_PAGES "/") + program + ".1.gz"});
    unpack.waitForFinished(30000);
    // roff writes a hyphen of an option as "\-".
    return QString::fromUtf8(unpack.readAllStandardOutput()).replace(QLatin1String("\\-"), QLatin1String("-"));
}

QStringList optionsOf(const QString &help)
{
    // At a line start after any spaces, an optional short form such as "-h, " is skipped and the
    // long option is captured: "  -V, --version ..." gives "--version". A line naming only a short
    // option yields nothing. The expression is static, so it is compiled once.
    static const QRegularExpression option(QStringLiteral("^ *(?:-[a-zA-Z], )?(--[a-z][a-z-]*)"),
                                           QRegularExpression::MultilineOption);
    QStringList options;
    // MultilineOption lets ^ match at the start of each line, so globalMatch finds one option per
    // help line.
    for (auto match = option.globalMatch(help); match.hasNext();)
        options.append(match.next().captured(1));
    return options;
}

}  // namespace

TEST(TerminalAnswers, HelpAndVersionAnswerWithoutADisplay)
{
    // The leading space joins program name and version, so the expected version line reads
    // "tarnwick <TW_VERSION>".
    const QString version = QStringLiteral(" " TW_VERSION);
    const struct {
        const char *program;
        QStringList arguments;
        QString firstLine;
    } cases[] = {
        {"tarnwick", {"--help"}, "Usage: tarnwick [PATH]..."},
        {"tarnwick", {"-h"}, "Usage: tarnwick [PATH]..."},
        {"tarnwick", {"--version"}, "tarnwick" + version},
        {"tarnwick", {"-V"}, "tarnwick" + version},
        {"tarnwick", {"clip.mp4", "--version"}, "tarnwick" + version},
        {"tarnwick-cli", {"--help"}, "Usage: tarnwick-cli COMMAND [options] ..."},
        {"tarnwick-cli", {"--version"}, "tarnwick-cli" + version},
        {"tarnwick-cli", {"-V"}, "tarnwick-cli" + version},
    };
    // The case with clip.mp4 before --version checks that a path argument does not stop the
    // version answer.
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(QLatin1String(c.program) + u' ' + c.arguments.join(u' ')).toStdString());
        const Answer answer = run(QLatin1String(c.program), c.arguments);
        EXPECT_EQ(answer.exitCode, 0) << answer.err.toStdString();
        // Only the first line of standard output is compared; section(u'\n', 0, 0) gives the whole
        // text when there is no line break.
        EXPECT_EQ(answer.out.section(u'\n', 0, 0), c.firstLine);
        // Standard error must be empty, so even a warning printed on the way counts as a failure.
        EXPECT_EQ(answer.err, QString());
    }
    // The version names the licence, for help2man's copyright section.
    EXPECT_TRUE(run("tarnwick", {"--version"}).out.contains("GPLv2+"));
}

TEST(TerminalAnswers, TheManPagesNameEveryOptionOfTheHelp)
{
    // Each program's top-level help, plus the help of each tarnwick-cli command, which shares the
    // tarnwick-cli page.
    const struct {
        const char *program;
        QStringList command;
    } cases[] = {
        {"tarnwick", {}},           {"tarnwick-cli", {}},          {"tarnwick-cli", {"profiles"}},
        {"tarnwick-cli", {"list"}}, {"tarnwick-cli", {"convert"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(QLatin1String(c.program) + u' ' + c.command.join(u' ')).toStdString());
        const QString page = manPage(QLatin1String(c.program));
        // .TH is the roff title macro that opens a man page; a missing or unreadable page gives
        // empty text, and the assertion ends the test there.
        ASSERT_TRUE(page.contains(".TH ")) << "no man page";
        if (!c.command.isEmpty()) {
            // A command must have its own .SS subsection named after it in the program's page.
            EXPECT_TRUE(page.contains(".SS " + c.command.first()));
        }
        // A command's help comes from appending --help to its words, as in tarnwick-cli convert
        // --help.
        const QStringList options = optionsOf(run(QLatin1String(c.program), c.command + QStringList{"--help"}).out);
        // An empty option list would leave the loop below with nothing to check, so it is asserted
        // first.
        ASSERT_FALSE(options.isEmpty());
        // Plain containment suffices because manPage turned each roff "\-" into "-".
        for (const QString &option : options)
            EXPECT_TRUE(page.contains(option)) << option.toStdString();
    }
}
