// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <chrono>

namespace tw {

// Time stamps of the program are written in a fixed zone of UTC+8 without
// daylight saving, whatever the computer's own zone: the same moment gives the
// same text on every machine.
// Format: year, month, day, hour, minute, second as "%d%.2d%.2d%.2d%.2d%.2d".
QString utc8Stamp(std::chrono::system_clock::time_point when);

// "Ver:" and the stamp of the file's modification time, or "error code:" and
// the system's error number when the time cannot be read.
QString versionStamp(const QString &executablePath);

}  // namespace tw
