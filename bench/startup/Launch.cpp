// SPDX-License-Identifier: GPL-2.0-or-later
#include "Launch.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

// The process's own environment; startOnce copies it into each start, leaving out the variables
// that the start sets for itself.
extern char **environ;

namespace tw::bench {

namespace {

// Nanoseconds on CLOCK_MONOTONIC. The program's stamp must be on the same clock and in the same
// unit, because startOnce subtracts this from the stamp.
qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The CPU time of every thread the process has, from the scheduler's
// nanosecond counts; 10 ms clock ticks would be too coarse for a start.
double cpuMsOf(pid_t pid)
{
    // Each entry under task is one thread of the process. The first field of its schedstat is that
    // thread's time on the CPU in nanoseconds. A file that cannot be opened adds nothing.
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    qint64 ns = 0;
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly))
            ns += stat.readAll().split(' ').value(0).toLongLong();
    }
    // For example, 123456789 ns becomes 123.456789 ms.
    return ns / 1e6;
}

// Nothing while the file is missing or only part of its line has been written, so the caller
// simply looks again later.
std::optional<qint64> stampIn(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    // A stamp is whole once its line has ended.
    if (!text.endsWith('\n'))
        return std::nullopt;
    // trimmed drops the ending newline before the number is read.
    return text.trimmed().toLongLong();
}

}  // namespace

std::optional<Start> startOnce(const QString &program, const QString &platform)
{
    // The folder and everything the program wrote in it are removed when this goes out of scope,
    // which is after the program has been killed and reaped.
    QTemporaryDir home;
    if (!home.isValid())
        return std::nullopt;
    const QString stampFile = home.filePath(QStringLiteral("first-paint"));
    // These replace any variables of the same names inherited from this process, so every start
    // finds empty settings, as on a first start.
    const QList<std::pair<QByteArray, QString>> own{
        {"HOME", home.path()},
        {"XDG_CONFIG_HOME", home.filePath(QStringLiteral("config"))},
        {"XDG_DATA_HOME", home.filePath(QStringLiteral("data"))},
        {"XDG_STATE_HOME", home.filePath(QStringLiteral("state"))},
        {"XDG_CACHE_HOME", home.filePath(QStringLiteral("cache"))},
        {"XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime"))},
        {"QT_QPA_PLATFORM", platform},
        {"TARNWICK_FIRST_PAINT_FILE", stampFile},
    };
    // The XDG base directory spec asks for a runtime folder that exists and that only its owner
    // may use.
    QDir().mkpath(home.filePath(QStringLiteral("runtime")));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QByteArrayList environment;
    for (char **variable = environ; *variable; ++variable) {
        const QByteArray entry(*variable);
        const QByteArray name = entry.left(entry.indexOf('='));
        if (std::none_of(own.begin(), own.end(), [&](const auto &o) { return o.first == name; }))
            environment.append(entry);
    }
    for (const auto &[name, value] : own)
        environment.append(name + '=' + QFile::encodeName(value));
    // envp points into the buffers of environment and path, so both must stay alive until
    // posix_spawn has returned.
    std::vector<char *> envp;
    for (QByteArray &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    QByteArray path = QFile::encodeName(program);
    char *argv[] = {path.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The program's messages would only mix with the lines printed here.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The clock is read just before the spawn, so process creation and exec count toward the wall
    // time.
    const qint64 launched = monotonicNs();
    // posix_spawn does not search PATH, so program has to be a path to the file.
    const int spawned = posix_spawn(&pid, path.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;

    std::optional<Start> start;
    constexpr qint64 kGiveUpNs = 30LL * 1000000000;
    while (monotonicNs() - launched < kGiveUpNs) {
        if (const auto stamp = stampIn(stampFile)) {
            // CPU time is read while the program is still alive, within one 2 ms pause of its
            // stamp, so it includes what it used up to that poll.
            start = Start{(*stamp - launched) / 1e6, cpuMsOf(pid)};
            break;
        }
        // The program ended without a stamp. It is reaped here, so the kill below is skipped.
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return std::nullopt;
        // Looking often enough to miss little, seldom enough to take no
        // noticeable CPU from the program being measured.
        const timespec pause{0, 2000000};
        nanosleep(&pause, nullptr);
    }
    // Reached both after a stamp and after 30 s without one. The wait reaps the killed child.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return start;
}

}  // namespace tw::bench
