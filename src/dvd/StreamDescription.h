// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace tw {

// The parts of an IFO stream description ("English AC3 2ch 48000Hz (0x80)"),
// as the window's lists, the command line and the disc encoder read them.

// The stream id of a description: the 4 characters before its first ")",
// or "0" when it has none ("English AC3 2ch 48000Hz (0x80)" gives "0x80").
QString trackId(const QString &description);
// The text before the first "(", empty when there is none.
QString trackLabel(const QString &description);

}  // namespace tw
