// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "ProgressReport.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::encoder {

// ffmpeg writes its progress blocks to this descriptor of its own
// ("-progress pipe:3"), which keeps its standard output free for PCM.
inline constexpr int kProgressFd = 3;

// What a run exchanges with ffmpeg besides its progress.
struct FfmpegIo {
    // Writes ffmpeg's standard input on a thread of its own; the descriptor
    // is closed when it returns. Empty: ffmpeg reads nothing from us.
    std::function<void(int fd)> feedInput;
    // Takes what ffmpeg writes to its standard output (PCM); returns false to
    // give up, which ends the run. Empty: nothing is captured.
    std::function<bool(std::string_view)> onOutput;
};

// Runs ffmpeg to its end, printing its progress line to our console. Returns
// its exit code (1 when onOutput gave up, 128 + the signal that ended it).
// `who` names our program in messages.
int runFfmpeg(const std::string &ffmpeg, const std::vector<std::string> &args, ProgressReport &report,
              const FfmpegIo &io, const std::string &who);

// A message line "who: text" on the console's error side; returns 1.
int fail(const std::string &who, const std::string &message);

}  // namespace tw::encoder
