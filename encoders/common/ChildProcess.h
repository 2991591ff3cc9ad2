#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace tw::encoder {

// Finds a program: the path in the environment variable if it is set (tests
// and benchmarks point it elsewhere), else the first executable file of that
// name in PATH. Empty when there is none.
std::string findProgram(const char *name, const char *overrideVariable);

// Forwards SIGTERM, SIGINT and SIGHUP to the running child and remembers the
// first one, so that the run can stop cleanly; SIGPIPE is ignored (a closed
// pipe is an EPIPE to handle), and so is SIGXFSZ (a file-size limit is a
// write error like a full disk, not a crash).
void installSignalForwarding();
// The signal that asked us to stop, or 0.
int stopSignal();

// A child program with optional pipes for its standard input and output and
// for one more descriptor (ffmpeg's progress). It dies with us
// (PR_SET_PDEATHSIG), stays in our process group (so the caller's kill of the
// group reaches it), and is started with execv, never through a shell.
// A child that has not ended within kStopGraceMs of a stop request is killed,
// so that we end well within the time the caller waits before it kills us.
class ChildProcess {
public:
    static constexpr int kStopGraceMs = 1500;

    struct Pipes {
        bool feedStdin = false;
        bool captureStdout = false;
        int extraFd = -1;  // the descriptor number the child writes to, or -1
    };

    ChildProcess() = default;
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;
    ~ChildProcess();

    bool start(const std::string &program, const std::vector<std::string> &arguments, Pipes pipes, std::string &error);
    // Our ends of the pipes, or -1; closeRead() when a pipe is done.
    int stdinFd() const { return m_stdin; }
    int stdoutFd() const { return m_stdout; }
    int extraFd() const { return m_extra; }
    void closeRead(int &fd);
    void closeStdin();
    void terminate();
    // Kills the child once a stop request is older than the grace time.
    void enforceStop();
    // Waits for the end; returns the exit code, or 128 + the signal that
    // ended it.
    int wait();

private:
    pid_t m_pid = -1;
    int m_stdin = -1;
    int m_stdout = -1;
    int m_extra = -1;
};

}  // namespace tw::encoder
