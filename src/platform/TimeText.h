// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace tw {

// Seconds as hh:mm:ss, each field at least two digits.
QString timeText(qint64 seconds);
// Milliseconds as hh:mm:ss, with ".mmm" when they do not make a whole second.
QString timeTextMs(qint64 milliseconds);
// hh:mm:ss to seconds: characters 1-2, 4-5 and 7-8; 0 when any is not a number.
int secondsOf(const QString &text);

}  // namespace tw
