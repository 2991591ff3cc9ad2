// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace tw {

// Seconds as hh:mm:ss, each field at least two digits.
QString TimeText(qint64 seconds);
// Milliseconds as hh:mm:ss, with ".mmm" when they do not make a whole second.
QString TimeTextMs(qint64 milliseconds);
// hh:mm:ss to seconds: characters 1-2, 4-5 and 7-8; 0 when any is not a number.
int SecondsOf(const QString &text);

}  // namespace tw
