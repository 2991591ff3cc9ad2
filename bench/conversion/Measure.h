// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <optional>
#include <sys/resource.h>
#include <vector>

namespace tw::bench {

// What a piece of work cost: wall time, and the CPU time of the programs it
// ran (which other load on the machine hardly changes).
struct Cost {
    double wallMs = 0;
    double childCpuMs = 0;
};

inline double childCpuMs()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Nothing when the work reports failure.
template <typename Work> std::optional<Cost> measured(Work &&work)
{
    const double cpuBefore = childCpuMs();
    QElapsedTimer timer;
    timer.start();
    if (!work())
        return std::nullopt;
    return Cost{timer.nsecsElapsed() / 1e6, childCpuMs() - cpuBefore};
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace tw::bench
