// SPDX-License-Identifier: GPL-2.0-or-later
// The time from launching the program to its first painted main window,
// against the same for a bare Qt Widgets window (startup_bare_window). Each
// start has a home and XDG folders of its own, as a first start would.

#include "Launch.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double kRatioLimit = 2.0;
constexpr double kWallLimitMs = 350;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Side {
    const char *name;
    QString program;
    std::vector<double> wall, cpu;
};

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;
    // On the X display when there is one, as a user starts it; otherwise
    // without any, which leaves out the window system's share.
    const QString platform =
        qEnvironmentVariableIsEmpty("DISPLAY") ? QStringLiteral("offscreen") : QStringLiteral("xcb");
    Side ours{"tarnwick", QDir(QStringLiteral(TW_BENCH_APP_DIR)).filePath(QStringLiteral("tarnwick")), {}, {}};
    Side bare{"bare Qt window", QStringLiteral(TW_BENCH_BARE_WINDOW), {}, {}};
    std::printf("%d starts of each on QT_QPA_PLATFORM=%s\n", rounds, qPrintable(platform));

    for (int round = 0; round < rounds; ++round) {
        // Taking turns which goes first spreads the effect of whatever else
        // the machine does evenly over both.
        for (Side *side : round % 2 ? std::vector<Side *>{&bare, &ours} : std::vector<Side *>{&ours, &bare}) {
            const auto start = tw::bench::startOnce(side->program, platform);
            if (!start) {
                std::printf("%s: no first paint within 30 s\n", side->name);
                return 1;
            }
            side->wall.push_back(start->wallMs);
            side->cpu.push_back(start->cpuMs);
        }
    }

    for (const Side *side : {&ours, &bare})
        std::printf("%-16s first paint after %7.1f ms (fastest %7.1f, slowest %7.1f)   CPU %7.1f ms\n", side->name,
                    median(side->wall), *std::min_element(side->wall.begin(), side->wall.end()),
                    *std::max_element(side->wall.begin(), side->wall.end()), median(side->cpu));
    const double ratio = median(ours.wall) / median(bare.wall);
    const double cpuRatio = median(ours.cpu) / median(bare.cpu);
    const bool ratioOver = ratio > kRatioLimit;
    const bool wallOver = median(ours.wall) > kWallLimitMs;
    std::printf("start-up tarnwick/bare window   wall ratio %5.2f%s   %6.1f ms%s   (CPU ratio %5.2f)\n", ratio,
                ratioOver ? "  OVER THE LIMIT 2" : "", median(ours.wall), wallOver ? "  OVER THE LIMIT 350 ms" : "",
                cpuRatio);
    return ratioOver || wallOver ? 1 : 0;
}
