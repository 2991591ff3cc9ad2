// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "FfmpegOptions.h"

namespace tw::encoder {

// Converts as the request asks, printing progress lines while ffmpeg works.
// Returns 0 when the output was written, else non-zero (ffmpeg's own code
// where it failed, 128 + the signal when we were asked to stop).
int runConversion(const Request &request);

}  // namespace tw::encoder
