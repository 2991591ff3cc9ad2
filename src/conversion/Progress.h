// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace tw {

// The seconds encoded so far, as a progress line reports them:
// "... time=83.52 bitrate= ..." gives 83. A line without "time=" followed by
// "bitrate=", a time in another format (00:01:23.52) or a value above 100000
// gives 0. A time without a fraction reads up to the end of its digits.
int progressSeconds(const QString &line);

// Hundredths of a percent as the Status column shows them: 745 -> "07.45%";
// a running job never shows more than 99.99%.
QString statusText(int hundredths);

// seconds x (10000 - prep) / jobSeconds, rounded; 0 for a job of no length.
int progressHundredths(int seconds, int jobSeconds, int prepTicks = 0);

// Remaining seconds from the progress and the time taken so far, or -1 when
// nothing can be said yet.
int remainingSeconds(int hundredths, int elapsedSeconds);

}  // namespace tw
