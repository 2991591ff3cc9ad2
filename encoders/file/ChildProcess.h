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
// first one, so that the run can stop cleanly; SIGPIPE is ignored.
void installSignalForwarding();
// The signal that asked us to stop, or 0.
int stopSignal();

// A child program with optional pipes for its standard output and for one
// more descriptor (ffmpeg's progress). It dies with us (PR_SET_PDEATHSIG),
// stays in our process group (so the caller's kill of the group reaches it),
// and is started with execv, never through a shell.
class ChildProcess {
public:
    struct Pipes {
        bool captureStdout = false;
        int extraFd = -1;  // the descriptor number the child writes to, or -1
    };

    ChildProcess() = default;
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;
    ~ChildProcess();

    bool start(const std::string &program, const std::vector<std::string> &arguments, Pipes pipes,
               std::string &error);
    // Our ends of the pipes, or -1; closeRead() when a pipe is done.
    int stdoutFd() const { return m_stdout; }
    int extraFd() const { return m_extra; }
    void closeRead(int &fd);
    void terminate();
    // Waits for the end; returns the exit code, or 128 + the signal that
    // ended it.
    int wait();

private:
    pid_t m_pid = -1;
    int m_stdout = -1;
    int m_extra = -1;
};

}  // namespace tw::encoder
