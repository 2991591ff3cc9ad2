// SPDX-License-Identifier: GPL-2.0-or-later
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

namespace tw::test {

namespace {

// An unset variable and an empty one both fall back to the built-in folder.
QString folder(const char *variable, const char *builtIn)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QString::fromUtf8(builtIn) : value;
}

}  // namespace

QString fixturesFolder()
{
    return folder("TW_FIXTURES", TW_DEFAULT_FIXTURES);
}

QString fixture(const QString &name)
{
    // For example, with TW_FIXTURES=/f, fixture("a.mp4") gives /f/media/a.mp4.
    return fixturesFolder() + QLatin1String("/media/") + name;
}

QString appFolder()
{
    return folder("TW_APP_DIR", TW_DEFAULT_APP_DIR);
}

QString copyAppFolder(const QTemporaryDir &into)
{
    const QDir staged(appFolder());
    for (const QFileInfo &entry : staged.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        const QString copy = into.filePath(entry.fileName());
        // Only regular files that are not executable are copied. Executables, folders and any
        // other entries become symbolic links to the staged ones, because QFile::link makes a
        // symlink on Unix.
        const bool made = entry.isFile() && !entry.isExecutable() ? QFile::copy(entry.filePath(), copy)
                                                                  : QFile::link(entry.filePath(), copy);
        // A failed entry fails the test, but the loop goes on, so every entry that could not be
        // placed is reported.
        if (!made)
            ADD_FAILURE() << "cannot copy " << entry.filePath().toStdString() << " to " << copy.toStdString();
    }
    return into.path();
}

QString testData(const QString &name)
{
    return folder("TW_TEST_DATA", TW_DEFAULT_TEST_DATA) + u'/' + name;
}

QString writeFile(const QTemporaryDir &dir, const char *name, const QByteArray &text)
{
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile file(path);
    // A short write fails the test just as a failed open does. The path is returned either way.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    // qWaitFor handles events between checks and gives the condition's last value, so false means
    // it still did not hold when the time ran out.
    return QTest::qWaitFor(condition, timeoutMs);
}

bool processAlive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The state follows the command name in parentheses: "pid (comm) S ...".
    const qsizetype close = text.lastIndexOf(')');
    // The last ')' is searched for because the command name can itself contain parentheses. For
    // "42 (a) b) Z 1", the state 'Z' lies two places after the last ')'. A missing file or a
    // cut-off text counts as not alive.
    return close >= 0 && close + 2 < text.size() && text[close + 2] != 'Z';
}

QString processesNamingAfter(const QString &path, int timeoutMs)
{
    QString left;
    // The result of the wait is ignored. `left` keeps pgrep's output from the last poll (-f
    // matches the whole command line, -a prints it), and it is empty when no match remained in
    // time.
    waitUntil(
        [&] {
            QProcess pgrep;
            pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-a"), QStringLiteral("-f"), path});
            pgrep.waitForFinished();
            left = QString::fromUtf8(pgrep.readAllStandardOutput()).trimmed();
            return left.isEmpty();
        },
        timeoutMs);
    return left;
}

bool childProgramRunning(const QByteArray &name)
{
    return childProgramOf(QCoreApplication::applicationPid(), name) != 0;
}

qint64 childProgramOf(qint64 parent, const QByteArray &name)
{
    // This file lists, separated by spaces, the ids of the children of the process's main thread.
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(parent));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &id : children.readAll().split(' ')) {
        const qint64 pid = id.trimmed().toLongLong();
        // Empty pieces, such as a trailing space or newline, parse as 0 and are skipped.
        if (pid <= 0)
            continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        // The name in comm must match exactly once its newline is trimmed. A zombie with that name
        // is passed over, and the first living match is returned.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name && processAlive(pid))
            return pid;
    }
    return 0;
}

}  // namespace tw::test
