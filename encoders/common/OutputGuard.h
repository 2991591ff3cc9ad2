// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <sys/stat.h>

namespace tw::encoder {

// Keeps what is under the output's name honest about how the run ended: when
// the run fails on its own (ffmpeg failed, the disk is full), the partial
// output it made or changed is removed; a run stopped by SIGTERM, SIGINT or
// SIGHUP keeps it only when ffmpeg can open it (ffmpeg had time to close it:
// an MP4 has its index), and a file the run never touched (an existing
// output without -y) is kept unless it is empty: the caller's claim on the
// name. Only regular files are ever removed.
class OutputGuard {
public:
    explicit OutputGuard(std::string output);
    // Applies the rule above to the run's exit code; returns it.
    int settle(int exitCode) const;

private:
    std::string m_output;
    bool m_existed = false;
    struct stat m_before { };
};

// True when both paths name one existing file (after symbolic links, "..",
// relative paths and hard links): an output that would overwrite its input.
bool sameFile(const std::string &a, const std::string &b);
// Whether anything is at the path.
bool fileExists(const std::string &path);

// True when ffmpeg opens the file and finds a stream in it, within the
// tidy-up time that a stopped run still has.
bool opensAsMedia(const std::string &ffmpeg, const std::string &path);

}  // namespace tw::encoder
