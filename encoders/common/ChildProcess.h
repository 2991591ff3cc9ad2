// SPDX-License-Identifier: GPL-2.0-or-later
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
// A run's exit code: 128 + the signal when one asked it to stop, else `code`.
int stoppedCode(int code);

// A child program with optional pipes for its standard input and output and
// for one more descriptor (ffmpeg's progress). It dies with us
// (PR_SET_PDEATHSIG) and is started with execv, never through a shell.
// It leads a process group of its own: a stop meant for us (the caller's
// signal to our group, a Ctrl-C on the terminal) reaches it only as we
// forward it, once. ffmpeg takes a second signal as an order to abandon its
// output unfinished, an MP4 without its index.
// A child that has not ended within kStopGraceMs of a stop request is killed;
// the caller waits longer than that and the output check below together.
class ChildProcess {
public:
    static constexpr int kStopGraceMs = 8000;
    // How long a tidy-up run after a stop (the output check) may take.
    static constexpr int kTidyUpMs = 2000;

    struct Pipes {
        bool feedStdin = false;
        bool captureStdout = false;
        int extraFd = -1;  // the descriptor number the child writes to, or -1
        // Started after a stop request to tidy up: it is not stopped with the
        // others but killed once kTidyUpMs have passed.
        bool tidyUp = false;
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
    long long m_tidyUpUntil = 0;  // CLOCK_MONOTONIC ms; 0 for an ordinary run
    int m_stdin = -1;
    int m_stdout = -1;
    int m_extra = -1;
};

}  // namespace tw::encoder
