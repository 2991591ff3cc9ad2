// SPDX-License-Identifier: GPL-2.0-or-later
#include "ChildProcess.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace tw::encoder {

namespace {

// The pid of the ordinary running child that signals are forwarded to, or 0. Tidy-up children are
// never stored here.
volatile sig_atomic_t g_child = 0;
volatile sig_atomic_t g_stopSignal = 0;
// When the stop request came, in CLOCK_MONOTONIC milliseconds.
std::atomic<long long> g_stopAt{0};

long long nowMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A signal handler. Every signal is passed on to the child, but only the first one is remembered,
// together with its time, which starts enforceStop's grace period.
void forwardSignal(int signal)
{
    if (g_stopSignal == 0) {
        g_stopSignal = signal;
        g_stopAt = nowMs();
    }
    const pid_t child = g_child;
    if (child > 0)
        ::kill(child, signal);
}

bool isExecutableFile(const std::string &path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Sets the number to -1, so a second call, for example from the destructor, closes nothing.
void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

}  // namespace

std::string findProgram(const char *name, const char *overrideVariable)
{
    // A set but unusable override gives an empty result, with no fallback to PATH.
    if (const char *chosen = std::getenv(overrideVariable); chosen && *chosen)
        return isExecutableFile(chosen) ? std::string(chosen) : std::string();
    const char *path = std::getenv("PATH");
    std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // The <= also visits the empty entry after a trailing colon. Empty and relative entries are
    // skipped below.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        // An empty entry would mean the working folder; programs are not
        // taken from there.
        if (!folder.empty() && folder.front() == '/') {
            const std::string candidate = folder + "/" + name;
            if (isExecutableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

void installSignalForwarding()
{
    struct sigaction action { };
    // No SA_RESTART, so a signal interrupts blocking calls with EINTR. wait handles that.
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
}

int stopSignal()
{
    return g_stopSignal;
}

int stoppedCode(int code)
{
    // For example, SIGINT (2) gives 130.
    return stopSignal() != 0 ? 128 + stopSignal() : code;
}

ChildProcess::~ChildProcess()
{
    closeFd(m_stdin);
    closeFd(m_stdout);
    closeFd(m_extra);
    // A child still running when the object goes away is killed and reaped, so it leaves no
    // zombie.
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        wait();
    }
}

bool ChildProcess::start(const std::string &program, const std::vector<std::string> &arguments, Pipes pipes,
                         std::string &error)
{
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    // Built before the fork, so that the child only has to write it, with no allocation.
    const std::string execFailed = program + ": cannot be started\n";

    std::array<int, 2> in{-1, -1};
    std::array<int, 2> out{-1, -1};
    std::array<int, 2> extra{-1, -1};
    // A child that is not fed reads /dev/null instead of sharing our standard input.
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (devNull < 0 || (pipes.feedStdin && ::pipe2(in.data(), O_CLOEXEC) != 0)
        || (pipes.captureStdout && ::pipe2(out.data(), O_CLOEXEC) != 0)
        || (pipes.extraFd >= 0 && ::pipe2(extra.data(), O_CLOEXEC) != 0)) {
        error = "cannot make pipes for " + program;
        // Closes whatever was opened before the failure; -1 entries are skipped.
        for (int fd : {devNull, in[0], in[1], out[0], out[1], extra[0], extra[1]}) {
            if (fd >= 0)
                ::close(fd);
        }
        return false;
    }
    // Keep the child's pipe ends clear of the numbers they are moved to.
    auto lift = [](int &fd) {
        // A pipe end sitting on 0 to 3 could be overwritten by one of the dup2 calls in the child
        // before it is used, so it is moved to 10 or above, still close-on-exec.
        if (fd >= 0 && fd <= 3) {
            const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
            ::close(fd);
            fd = moved;
        }
    };
    lift(in[0]);
    lift(out[1]);
    lift(extra[1]);

    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent died before prctl took effect, so the death signal would never come.
        if (::getppid() != parent)
            ::_exit(127);
        ::setpgid(0, 0);
        struct sigaction defaults { };
        defaults.sa_handler = SIG_DFL;
        // A signal we ignore (SIGPIPE) would stay ignored across exec, so every one of these is
        // reset to its default.
        for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
            ::sigaction(signal, &defaults, nullptr);
        ::dup2(in[0] >= 0 ? in[0] : devNull, STDIN_FILENO);
        if (out[1] >= 0)
            ::dup2(out[1], STDOUT_FILENO);
        if (extra[1] >= 0)
            ::dup2(extra[1], pipes.extraFd);
        ::execv(program.c_str(), argv.data());
        // Reached only when execv fails; exit 127 follows.
        [[maybe_unused]] const ssize_t told = ::write(STDERR_FILENO, execFailed.data(), execFailed.size());
        ::_exit(127);
    }
    ::close(devNull);
    // The child's ends are closed here, so our reads see end-of-file once the child exits.
    closeFd(in[0]);
    closeFd(out[1]);
    closeFd(extra[1]);
    if (pid < 0) {
        closeFd(in[1]);
        closeFd(out[0]);
        closeFd(extra[0]);
        error = "cannot start " + program;
        return false;
    }
    // Both sides set the group, so that no signal finds the child between
    // the fork and its own call.
    ::setpgid(pid, pid);
    m_pid = pid;
    m_stdin = in[1];
    m_stdout = out[0];
    m_extra = extra[0];
    // A tidy-up child is not put in g_child, so stop signals are not forwarded to it; instead it
    // has a deadline.
    if (pipes.tidyUp) {
        m_tidyUpUntil = nowMs() + kTidyUpMs;
        return true;
    }
    g_child = pid;
    // A stop request that came while we were starting it.
    if (g_stopSignal != 0)
        ::kill(pid, g_stopSignal);
    return true;
}

void ChildProcess::closeRead(int &fd)
{
    // Forgets the member too, so the destructor does not close a number that may since have been
    // reused.
    if (fd == m_stdout)
        m_stdout = -1;
    if (fd == m_extra)
        m_extra = -1;
    closeFd(fd);
}

void ChildProcess::closeStdin()
{
    closeFd(m_stdin);
}

void ChildProcess::terminate()
{
    if (m_pid > 0)
        ::kill(m_pid, SIGTERM);
}

void ChildProcess::enforceStop()
{
    if (m_pid <= 0)
        return;
    // A tidy-up run ignores the stop request and is killed only at its own deadline.
    if (m_tidyUpUntil > 0) {
        if (nowMs() >= m_tidyUpUntil)
            ::kill(m_pid, SIGKILL);
        return;
    }
    // For example, a stop at 1000 ms is followed by a kill at the first poll at or after 9000 ms.
    if (g_stopSignal != 0 && nowMs() - g_stopAt >= kStopGraceMs)
        ::kill(m_pid, SIGKILL);
}

int ChildProcess::wait()
{
    if (m_pid <= 0)
        return -1;
    int status = 0;
    for (;;) {
        // Polls every 10 ms instead of blocking, so that enforceStop can run while waiting.
        const pid_t ended = ::waitpid(m_pid, &status, WNOHANG);
        if (ended == m_pid)
            break;
        if (ended < 0 && errno != EINTR) {
            status = 0;
            break;
        }
        enforceStop();
        const timespec pause{0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    m_pid = -1;
    // Only an ordinary child is in g_child. Clearing it stops later signals from going to a pid
    // that may be reused.
    if (m_tidyUpUntil == 0)
        g_child = 0;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // For example, a SIGKILL gives 137.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace tw::encoder
