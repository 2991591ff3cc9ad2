// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>

class QTemporaryDir;

// Lets test failures print Qt strings as text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(QStringLiteral("|")).toStdString() << ']';
}

namespace tw::test {

// The folder of everything the tests generate, and one generated media file
// (see tests/fixtures/make-media.sh).
QString fixturesFolder();
QString fixture(const QString &name);
// The staged app folder with the program, the encoders and the data files.
QString appFolder();
// A copy of the staged app folder in `into`, for a test that starts the
// program: the data files are copied, the programs and the folders linked, so
// that nothing a run does can reach the staged folder. Gives the copy's path.
QString copyAppFolder(const QTemporaryDir &into);
// Checked-in test data below tests/data.
QString testData(const QString &name);

// Writes a file into a temporary folder and gives its path.
QString writeFile(const QTemporaryDir &dir, const char *name, const QByteArray &text);

// Runs the event loop until the condition holds or the time is up.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 10000);

// True while a process with this id exists and is not a zombie.
bool processAlive(qint64 pid);
// True while a child of this process runs the program of that name.
bool childProgramRunning(const QByteArray &name);
// The id of a living child of that process running the program of that
// name; 0 when it has none.
qint64 childProgramOf(qint64 parent, const QByteArray &name);
// Waits until no process has the path in its command line (an encoder or an
// ffmpeg writing into that folder); what still runs when the time is up.
QString processesNamingAfter(const QString &path, int timeoutMs = 30000);

}  // namespace tw::test
