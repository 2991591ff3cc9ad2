// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace tw {

// Writes the monotonic clock, in nanoseconds, into the file that
// TARNWICK_FIRST_PAINT_FILE names, if it names one: bench/startup measures
// the time from a launch to the first painted window with it.
void writeFirstPaintStamp();

}  // namespace tw
