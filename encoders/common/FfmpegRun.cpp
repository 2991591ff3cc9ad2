// SPDX-License-Identifier: GPL-2.0-or-later
#include "FfmpegRun.h"

#include "ChildProcess.h"
#include "Terminal.h"

#include <cerrno>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace tw::encoder {

namespace {

// How often a wait for ffmpeg looks whether a stop request has run out of
// patience.
constexpr int kPollMs = 100;

}  // namespace

int fail(const std::string &who, const std::string &message)
{
    writeErr(who + ": " + message + "\n");
    return 1;
}

// The child gets a standard input pipe only when feedInput is set and a standard output pipe only
// when onOutput is set, and its progress always goes to descriptor kProgressFd. Progress and
// output are then read together in one poll loop while a separate thread writes standard input, so
// writing and reading go on at the same time.
int runFfmpeg(const std::string &ffmpeg, const std::vector<std::string> &args, ProgressReport &report,
              const FfmpegIo &io, const std::string &who)
{
    ChildProcess child;
    std::string error;
    const ChildProcess::Pipes pipes{
        .feedStdin = bool(io.feedInput), .captureStdout = bool(io.onOutput), .extraFd = kProgressFd};
    if (!child.start(ffmpeg, args, pipes, error))
        return fail(who, error);
    std::thread feeder;
    if (io.feedInput) {
        // The thread holds child and io by reference. It is joined only after child.wait(), so
        // both stay alive while it runs.
        feeder = std::thread([&child, &io] {
            io.feedInput(child.stdinFd());
            child.closeStdin();
        });
    }
    int progress = child.extraFd();
    int output = child.stdoutFd();
    std::string buffer(1 << 16, '\0');
    bool gaveUp = false;
    // A descriptor that is not wanted or already closed is negative, and poll skips entries with a
    // negative fd. The loop ends once neither pipe is open.
    while (progress >= 0 || output >= 0) {
        pollfd fds[2]{{progress, POLLIN, 0}, {output, POLLIN, 0}};
        // The 100 ms timeout makes enforceStop run about ten times a second even while ffmpeg
        // writes nothing.
        const int ready = ::poll(fds, 2, kPollMs);
        child.enforceStop();
        // A poll error other than EINTR stops the reading, but the child is still waited for
        // below.
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        for (pollfd &entry : fds) {
            if (entry.fd < 0 || !(entry.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t got = ::read(entry.fd, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            const std::string_view bytes(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0);
            // A read of 0 means end of file; that pipe is closed, and an unretried read error is
            // handled the same way.
            if (got <= 0) {
                child.closeRead(entry.fd == progress ? progress : output);
            } else if (entry.fd == progress) {
                writeOut(report.feed(bytes));
            } else if (!gaveUp && !io.onOutput(bytes)) {
                gaveUp = true;
                child.terminate();
            }
        }
    }
    const int code = child.wait();
    if (feeder.joinable())
        feeder.join();
    writeOut(report.finish());
    // An exit code of 0 after onOutput gave up becomes 1, so the run is not reported as a success.
    return gaveUp && code == 0 ? 1 : code;
}

}  // namespace tw::encoder
