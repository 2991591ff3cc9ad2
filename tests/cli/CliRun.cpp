// SPDX-License-Identifier: GPL-2.0-or-later
#include "CliRun.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace tw::test {

// m_home is a fresh QTemporaryDir for each Cli, removed when the Cli is destroyed. The settings
// folder is made here so that settingsFile and writeSettings can write into it without creating it
// first; the data and state folders named in the environment are not created.
Cli::Cli()
{
    QDir(m_home.path()).mkpath(QStringLiteral(".config/tarnwick"));
}

QStringList Cli::Result::lines() const
{
    // SkipEmptyParts drops the empty piece after the final newline and any blank lines, so
    // "a\nb\n" gives two lines.
    return out.split(u'\n', Qt::SkipEmptyParts);
}

std::unique_ptr<QProcess> Cli::startProgram(const QString &program, const QStringList &arguments,
                                            const QString &workingFolder) const
{
    // Each call makes a new QProcess whose ownership passes to the caller.
    auto process = std::make_unique<QProcess>();
    // Starting from the system environment keeps PATH and the rest. Only HOME and the XDG config,
    // data and state folders are redirected into m_home, so the program reads and writes settings
    // in the test's home alone.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), m_home.filePath(QStringLiteral(".local/state")));
    process->setProcessEnvironment(env);
    // An empty folder leaves QProcess's default, the test's own current directory.
    if (!workingFolder.isEmpty())
        process->setWorkingDirectory(workingFolder);
    // start does not wait. Callers wait through finish or waitForStarted.
    process->start(program, arguments);
    return process;
}

QString Cli::program()
{
    return appFolder() + QLatin1String("/tarnwick-cli");
}

std::unique_ptr<QProcess> Cli::start(const QStringList &arguments, const QString &workingFolder) const
{
    return startProgram(program(), arguments, workingFolder);
}

Cli::Result Cli::finish(QProcess &process, const QStringList &arguments)
{
    Result result;
    // Waits up to 300000 ms. On timeout it records a failure, kills the process and waits again,
    // so the output is read from a process that has ended.
    if (!process.waitForFinished(300000)) {
        ADD_FAILURE() << "tarnwick-cli did not end: " << arguments.join(u' ').toStdString();
        process.kill();
        process.waitForFinished();
    }
    // A crash exit, such as death by SIGKILL, gives -1, so a process killed by a signal never
    // passes for any real exit code.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

Cli::Result Cli::run(const QStringList &arguments, const QString &workingFolder) const
{
    const std::unique_ptr<QProcess> process = start(arguments, workingFolder);
    return finish(*process, arguments);
}

Cli::Result Cli::runOnTerminal(const QStringList &arguments) const
{
    // script(1) runs its command through the shell: every word single-quoted.
    QStringList words{appFolder() + QLatin1String("/tarnwick-cli")};
    words += arguments;
    // Each word is put in single quotes, and each quote inside it becomes '\'' (close, escaped
    // quote, reopen). For example, it's becomes 'it'\''s'.
    for (QString &word : words)
        word = u'\'' + word.replace(u'\'', QLatin1String("'\\''")) + u'\'';
    // script -q runs quietly, -e returns the command's exit code, and -c names the command.
    // /dev/null takes the typescript file script would otherwise write.
    const QStringList scriptArguments{"-qec", words.join(u' '), "/dev/null"};
    const std::unique_ptr<QProcess> process = startProgram("script", scriptArguments, QString());
    // The original arguments go to finish only for its failure message.
    return finish(*process, arguments);
}

QString Cli::settingsFile(const QString &name) const
{
    return m_home.filePath(QStringLiteral(".config/tarnwick/") + name);
}

void Cli::writeSettings(const QString &name, const QByteArray &text) const
{
    QFile file(settingsFile(name));
    // A failed open or a short write is reported as a test failure rather than thrown.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        ADD_FAILURE() << "cannot write " << name.toStdString();
}

}  // namespace tw::test
