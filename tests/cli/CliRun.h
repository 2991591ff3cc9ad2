// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "DvdFixtures.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace tw::test {

// tarnwick-cli of the staged app folder, run with a home and XDG folders of
// its own, so that the window's stored settings are what a test writes there.
class Cli {
public:
    Cli();

    struct Result {
        int exitCode = -1;
        QString out;
        QString err;
        QStringList lines() const;
    };
    Result run(const QStringList &arguments, const QString &workingFolder = QString()) const;
    // The same with a terminal as standard output (through script(1)), as
    // the terminal shows it.
    Result runOnTerminal(const QStringList &arguments) const;
    // Starts the program and returns at once.
    std::unique_ptr<QProcess> start(const QStringList &arguments, const QString &workingFolder = QString()) const;
    // Starts another program (one that runs tarnwick-cli) with the same home.
    std::unique_ptr<QProcess> startOther(const QString &program, const QStringList &arguments,
                                         const QString &workingFolder = QString()) const
    {
        return startProgram(program, arguments, workingFolder);
    }
    // The staged program's path.
    static QString program();

    // The window's settings folder and a file in it.
    QString settingsFile(const QString &name) const;
    void writeSettings(const QString &name, const QByteArray &text) const;

private:
    std::unique_ptr<QProcess> startProgram(const QString &program, const QStringList &arguments,
                                           const QString &workingFolder) const;
    static Result finish(QProcess &process, const QStringList &arguments);

    QTemporaryDir m_home;
};

}  // namespace tw::test
