// SPDX-License-Identifier: GPL-2.0-or-later
#include "ConsoleProcess.h"

#include "StandardDescriptors.h"

#include <algorithm>
#include <csignal>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tw {

namespace {

// From linux/ioprio.h, which not every toolchain ships.
constexpr int kIoprioWhoProcess = 1;
constexpr int kIoprioClassIdle = 3;
constexpr int kIoprioClassShift = 13;

void becomeGroupLeader(pid_t parent, WhenOrphaned whenOrphaned)
{
    ::setpgid(0, 0);
    // Should this program die without stopping its children, they go too,
    // killed or asked to stop; one that died before the request was made is
    // not waited for.
    ::prctl(PR_SET_PDEATHSIG, whenOrphaned == WhenOrphaned::AskedToStop ? SIGTERM : SIGKILL);
    if (::getppid() != parent)
        ::_exit(127);
}

void becomeIdle()
{
    ::setpriority(PRIO_PROCESS, 0, 19);
    sched_param param{};
    param.sched_priority = 0;
    ::sched_setscheduler(0, SCHED_IDLE, &param);
    ::syscall(SYS_ioprio_set, kIoprioWhoProcess, 0, kIoprioClassIdle << kIoprioClassShift);
}

// The child leads a process group of its own and ends with this program, at
// idle priority when asked.
void makeOwnedChild(QProcess &process, ProcessPriority priority, WhenOrphaned whenOrphaned)
{
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent, priority, whenOrphaned] {
        becomeGroupLeader(parent, whenOrphaned);
        if (priority == ProcessPriority::Idle)
            becomeIdle();
    });
}

}  // namespace

ConsoleProcess::ConsoleProcess(QObject *parent) : QObject(parent)
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    connect(&m_process, &QProcess::readyRead, this, &ConsoleProcess::readOutput);
    connect(&m_process, &QProcess::finished, this, &ConsoleProcess::onFinished);
    connect(&m_process, &QProcess::errorOccurred, this, &ConsoleProcess::onError);
    m_killTimer.setSingleShot(true);
    // A coarse timer may fire 5 % early: the grace is the least time given.
    m_killTimer.setTimerType(Qt::PreciseTimer);
    m_killTimer.setInterval(kStopGraceMs);
    connect(&m_killTimer, &QTimer::timeout, this, &ConsoleProcess::killGroup);
}

ConsoleProcess::~ConsoleProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The owner is going too: its end must not reach it.
    blockSignals(true);
    waitForStop();
}

void ConsoleProcess::waitForStop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    if (!m_stopping) {
        m_stopping = true;
        signalGroup(SIGTERM);
    }
    const int left = m_killTimer.isActive() ? m_killTimer.remainingTime() : kStopGraceMs;
    if (!m_process.waitForFinished(std::max(left, 0))) {
        killGroup();
        m_process.waitForFinished(5000);
    }
}

void ConsoleProcess::start(const QString &program, const QStringList &arguments, const QString &workingFolder,
                           ProcessPriority priority, WhenOrphaned whenOrphaned)
{
    if (m_process.state() != QProcess::NotRunning)
        return;
    m_console = ConsoleLine();
    m_exitCode = 0;
    m_stopping = false;
    m_killed = false;
    m_endReported = false;
    m_groupId = 0;
    m_output.clear();
    // Else a pipe to the child could take a closed descriptor 0, 1 or 2 and
    // be lost to the child as it starts.
    occupyStandardDescriptors();
    m_process.setWorkingDirectory(workingFolder);
    makeOwnedChild(m_process, priority, whenOrphaned);
    m_process.start(program, arguments,
                    m_outputUse == OutputUse::Streamed ? QIODevice::ReadWrite : QIODevice::ReadOnly);
    m_groupId = m_process.processId();
}

void ConsoleProcess::keepOutput(qint64 limit)
{
    m_outputLimit = limit;
    separateOutput(OutputUse::Kept);
}

void ConsoleProcess::streamOutput()
{
    separateOutput(OutputUse::Streamed);
}

// What such a child says on its standard error is not part of its answer.
void ConsoleProcess::separateOutput(OutputUse use)
{
    m_outputUse = use;
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardErrorFile(QProcess::nullDevice());
}

void ConsoleProcess::write(const QByteArray &bytes)
{
    if (m_outputUse == OutputUse::Streamed && m_process.state() != QProcess::NotRunning)
        m_process.write(bytes);
}

void ConsoleProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning || m_stopping)
        return;
    m_stopping = true;
    signalGroup(SIGTERM);
    m_killTimer.start();
}

void ConsoleProcess::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_stopping = true;
    m_killTimer.stop();
    killGroup();
}

void ConsoleProcess::signalGroup(int signal)
{
    // Just after the fork the child may not lead its group yet.
    if (m_groupId > 0 && ::kill(static_cast<pid_t>(-m_groupId), signal) == 0)
        return;
    if (m_process.processId() > 0)
        ::kill(static_cast<pid_t>(m_process.processId()), signal);
}

void ConsoleProcess::killGroup()
{
    m_killed = true;
    signalGroup(SIGKILL);
    m_process.kill();
}

bool ConsoleProcess::isRunning() const
{
    return m_process.state() != QProcess::NotRunning;
}

qint64 ConsoleProcess::pid() const
{
    return m_process.processId();
}

void ConsoleProcess::readOutput()
{
    const QByteArray chunk = m_process.readAll();
    if (m_stopping)
        return;
    switch (m_outputUse) {
    case OutputUse::Console:
        for (const QString &line : m_console.feed(chunk))
            emit lineReported(line);
        break;
    case OutputUse::Kept:
        m_output += chunk;
        if (m_output.size() > m_outputLimit)
            stop();
        break;
    case OutputUse::Streamed:
        if (!chunk.isEmpty())
            emit outputRead(chunk);
        break;
    }
}

void ConsoleProcess::onFinished(int exitCode, QProcess::ExitStatus status)
{
    // Whatever the child started and left behind in its group goes with it.
    if (m_killTimer.isActive()) {
        m_killTimer.stop();
        if (m_groupId > 0 && ::kill(static_cast<pid_t>(-m_groupId), 0) == 0)
            ::kill(static_cast<pid_t>(-m_groupId), SIGKILL);
    }
    readOutput();
    m_exitCode = exitCode;
    if (m_endReported)
        return;
    m_endReported = true;
    if (m_stopping)
        emit ended(ProcessEnd::Stopped);
    else
        emit ended(status == QProcess::CrashExit ? ProcessEnd::Crashed : ProcessEnd::Exited);
}

void ConsoleProcess::onError(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart || m_endReported)
        return;
    m_endReported = true;
    m_exitCode = -1;
    emit ended(ProcessEnd::FailedToStart);
}

}  // namespace tw
