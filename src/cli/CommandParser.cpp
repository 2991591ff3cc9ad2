// SPDX-License-Identifier: GPL-2.0-or-later
#include "CommandParser.h"

#include "Commands.h"
#include "TerminalText.h"

#include <QRegularExpression>

namespace tw::cli {

CommandParser::CommandParser(QString command, QString help) : m_command(std::move(command)), m_help(std::move(help))
{
    // Single-dash words such as -profile are read as long options. Options after a path still
    // count as options, so "convert a.mkv --profile 3" works.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    m_parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QString()});
}

std::optional<int> CommandParser::parse(const QStringList &arguments)
{
    // QCommandLineParser takes the program name as its first item, so one is put in front of the
    // command's own arguments.
    if (!m_parser.parse(QStringList{QStringLiteral("tarnwick-cli")} + arguments))
        // The error echoes the option as given, which came from outside.
        return usage(printable(m_parser.errorText()));
    if (m_parser.isSet(QStringLiteral("help"))) {
        writeOut(m_help);
        return kSuccess;
    }
    return std::nullopt;
}

int CommandParser::usage(const QString &message) const
{
    writeErr(QStringLiteral("tarnwick-cli %1: %2\nTry 'tarnwick-cli %1 --help'.\n").arg(m_command, message));
    return kUsage;
}

// toInt accepts a leading '+', so that case is turned away separately. Other characters, or a
// value beyond int, leave ok false. Example with 1..99: "07" gives 7, while "+7", "0" and "100"
// give nothing.
std::optional<int> numberIn(const QString &text, int first, int last)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value < first || value > last || text.startsWith(u'+'))
        return std::nullopt;
    return value;
}

// Minutes and seconds must be two digits under 60, and hours take one to five digits. "1:02:03"
// gives 3723, and the largest, 99999:59:59, gives 359999999, which still fits in int.
std::optional<int> clockSeconds(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,5}):([0-5][0-9]):([0-5][0-9])$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt() * 3600 + match.captured(2).toInt() * 60 + match.captured(3).toInt();
}

}  // namespace tw::cli
