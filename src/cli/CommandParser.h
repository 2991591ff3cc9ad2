// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <optional>

namespace tw::cli {

// One command's options: parses them, answers --help with the command's own
// text, and reports wrong usage on standard error.
class CommandParser {
public:
    CommandParser(QString command, QString help);

    QCommandLineParser &parser() { return m_parser; }
    // The exit status when the command must end here (help shown, or the
    // options were wrong); nothing when it may go on.
    std::optional<int> parse(const QStringList &arguments);
    // Reports wrong usage and returns its exit status.
    int usage(const QString &message) const;

private:
    QString m_command;
    QString m_help;
    QCommandLineParser m_parser;
};

// A whole number from first to last, or nothing.
std::optional<int> numberIn(const QString &text, int first, int last);
// "HH:MM:SS" (hours of any number of digits) as seconds, or nothing.
std::optional<int> clockSeconds(const QString &text);

}  // namespace tw::cli
