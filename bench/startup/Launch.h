// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace tw::bench {

// One start of a program that writes the monotonic clock into the file named
// by TARNWICK_FIRST_PAINT_FILE when its window is first painted.
struct Start {
    double wallMs = 0;  // from the launch to the stamp
    double cpuMs = 0;  // the CPU time its threads had used by then
};

// Launches program with a home and XDG folders of its own, made for this
// start and removed after it, waits for the stamp and kills the program.
// platform: the value of QT_QPA_PLATFORM. Nothing when no stamp came.
std::optional<Start> startOnce(const QString &program, const QString &platform);

}  // namespace tw::bench
