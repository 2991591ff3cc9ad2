#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace tw::disc {

// ffmpeg as our child: its standard input and output are pipes to us, its
// errors go straight to our console. It is started with execvp (never
// through a shell), stays in our process group (a stop of the group reaches
// it) and dies with us (PR_SET_PDEATHSIG). SIGTERM, SIGINT and SIGHUP sent
// to us are passed on to it.
class FfmpegChild {
public:
    FfmpegChild() = default;
    FfmpegChild(const FfmpegChild &) = delete;
    FfmpegChild &operator=(const FfmpegChild &) = delete;
    ~FfmpegChild();

    bool start(const std::vector<std::string> &arguments, std::string &error);
    int inputFd() const { return m_in; }
    int progressFd() const { return m_out; }
    void closeInput();
    void closeProgress();
    // The exit code, or 128 + the signal that ended it.
    int wait();

    // The first of SIGTERM, SIGINT, SIGHUP that reached us, or 0.
    static int stopSignal();

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
};

}  // namespace tw::disc
