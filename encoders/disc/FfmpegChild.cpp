/*
 * Runs ffmpeg as a forked child connected through two pipes and passes stop signals on to it.
 * start() installs the handlers, forks, puts the pipe ends on the child's standard input and
 * output, and publishes its pid in g_child for the handler to read. The caller writes to
 * inputFd(), reads progressFd(), closes both and then calls wait(), which reaps the child and
 * clears g_child. The destructor closes the pipes, then kills and reaps any child that was never
 * waited for.
 */
#include "FfmpegChild.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tw::disc {

namespace {

std::atomic<pid_t> g_child {-1};
std::atomic<int> g_stopSignal {0};

void forwardSignal(int sig)
{
    int none = 0;
    // Only the first stop signal is recorded; later ones are still passed on to the child.
    g_stopSignal.compare_exchange_strong(none, sig);
    const pid_t child = g_child.load();
    // Whatever signal arrived, the child is asked to stop with SIGTERM.
    if (child > 0)
        kill(child, SIGTERM);
}

void installForwarding()
{
    struct sigaction forward {};
    forward.sa_handler = forwardSignal;
    sigemptyset(&forward.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &forward, nullptr);
    // A closed pipe is reported by write() as EPIPE, which the feeder handles.
    signal(SIGPIPE, SIG_IGN);
}

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

}  // namespace

int FfmpegChild::stopSignal()
{
    return g_stopSignal.load();
}

FfmpegChild::~FfmpegChild()
{
    closeInput();
    closeProgress();
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        wait();
    }
}

bool FfmpegChild::start(const std::vector<std::string> &arguments, std::string &error)
{
    installForwarding();
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        error = std::string("cannot make pipes: ") + std::strerror(errno);
        return false;
    }
    std::vector<char *> argv;
    static char program[] = "ffmpeg";
    argv.push_back(program);
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("cannot start ffmpeg: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, the death signal would never come, so the
        // child leaves at once.
        if (getppid() != parent)
            _exit(127);
        // SIGPIPE's SIG_IGN would survive execvp, so all four signals go back to their defaults
        // before ffmpeg starts.
        struct sigaction deflt {};
        deflt.sa_handler = SIG_DFL;
        for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
            sigaction(sig, &deflt, nullptr);
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        execvp(program, argv.data());
        const char message[] = "mydvd.dll: cannot run ffmpeg\n";
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, message, sizeof message - 1);
        _exit(127);
    }
    m_pid = pid;
    g_child.store(pid);
    ::close(in[0]);
    ::close(out[1]);
    m_in = in[1];
    m_out = out[0];
    // A stop that came while we started still reaches the child.
    if (g_stopSignal.load() != 0)
        kill(pid, SIGTERM);
    return true;
}

void FfmpegChild::closeInput()
{
    closeFd(m_in);
}

void FfmpegChild::closeProgress()
{
    closeFd(m_out);
}

int FfmpegChild::wait()
{
    if (m_pid <= 0)
        return -1;
    int status = 0;
    // The handlers are installed without SA_RESTART, so a stop signal can interrupt waitpid with
    // EINTR; the call is then retried.
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    g_child.store(-1);
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child ended by SIGTERM (15) gives 143.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 1;
}

}  // namespace tw::disc
