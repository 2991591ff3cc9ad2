// SPDX-License-Identifier: GPL-2.0-or-later
// Measures the conversion side against its peers in the same run:
//  - four 30-second clips converted through ConversionRunner and register.dat,
//    one at a time and two at a time, against the ffmpeg command lines
//    register.dat starts, run directly in the same way. Each within 1.03.
//  - a hundred files probed one after the other, each by one "register.dat
//    -i", the import's probe, against one ffprobe. Within 1.0.
// Each figure is the median of several runs, the two sides taking turns.

#include "BatchRuns.h"
#include "DirectRuns.h"
#include "Measure.h"
#include "MediaTools.h"
#include "ProbeRuns.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <functional>

namespace {

using namespace tw::bench;

const QString kMedia = QStringLiteral(TW_BENCH_MEDIA);

QStringList filesIn(const QString &folder)
{
    QStringList paths;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        paths.append(dir.absoluteFilePath(name));
    return paths;
}

// Runs both sides `runs` times, alternating which goes first and calling
// `between` untimed before each, and prints the ratio of their median wall
// times, with the spread of the runs and the ratio of the CPU time their
// programs used; false when a run failed or the wall time ratio is over the limit.
bool compare(
    const char *label, int runs, double limit, const std::function<bool()> &ours, const std::function<bool()> &peer,
    const std::function<void()> &between = [] {})
{
    std::vector<double> wall[2], cpu[2];
    for (int run = 0; run < runs; ++run) {
        for (int side : run % 2 ? std::array{1, 0} : std::array{0, 1}) {
            between();
            const std::optional<Cost> cost = measured(side == 0 ? ours : peer);
            if (!cost) {
                std::printf("%s: a run failed\n", label);
                return false;
            }
            wall[side].push_back(cost->wallMs);
            cpu[side].push_back(cost->childCpuMs);
        }
    }
    const auto spread = [](const std::vector<double> &times) {
        const auto [low, high] = std::minmax_element(times.begin(), times.end());
        return QStringLiteral("%1..%2").arg(*low, 0, 'f', 0).arg(*high, 0, 'f', 0).toStdString();
    };
    const double ratio = median(wall[0]) / median(wall[1]);
    std::printf("%s = %.3f (%s %.2f; wall ms, median of %d: %.0f [%s] against %.0f [%s]; CPU time ratio %.3f)\n", label,
                ratio, ratio <= limit ? "within" : "OVER", limit, runs, median(wall[0]), spread(wall[0]).c_str(),
                median(wall[1]), spread(wall[1]).c_str(), median(cpu[0]) / median(cpu[1]));
    std::fflush(stdout);
    return ratio <= limit;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<MediaTools> tools = findMediaTools();
    QTemporaryDir work;
    if (!tools || !work.isValid())
        return 1;
    const QString &ffmpeg = tools->ffmpeg;
    const QString &ffprobe = tools->ffprobe;

    const Batch batch{QStringLiteral(TW_BENCH_APP_DIR), filesIn(kMedia + QStringLiteral("/clips")), 30};
    const QList<QStringList> commands = recordFfmpegCommands(batch, ffmpeg, work.filePath(QStringLiteral("record")));
    if (commands.isEmpty()) {
        std::fprintf(stderr, "could not learn the ffmpeg command lines of register.dat\n");
        return 1;
    }

    // Every run writes into a new folder; the last one goes before the next run starts.
    QString out;
    int runs = 0;
    const auto freshFolder = [&] {
        if (!out.isEmpty())
            QDir(out).removeRecursively();
        out = work.filePath(QString::number(runs++));
        QDir().mkpath(out);
    };

    constexpr int kBatchRuns = 5;
    constexpr int kProbeRuns = 3;
    bool ok = true;
    for (int atOnce : {1, 2}) {
        const QByteArray label = QStringLiteral("batch(%1 at once) runner/ffmpeg").arg(atOnce).toUtf8();
        ok &= compare(
            label.constData(), kBatchRuns, 1.03, [&] { return runRunnerBatch(batch, atOnce, out); },
            [&] { return runDirectBatch(ffmpeg, commands, atOnce, out); }, freshFolder);
    }
    const QStringList probeFiles = filesIn(kMedia + QStringLiteral("/probe"));
    const QByteArray label = QStringLiteral("probe(%1 files) register.dat/ffprobe").arg(probeFiles.size()).toUtf8();
    ok &= compare(
        label.constData(), kProbeRuns, 1.0, [&] { return probeWithEncoder(batch.appFolder, probeFiles); },
        [&] { return probeWithFfprobe(ffprobe, probeFiles); });
    return ok ? 0 : 1;
}
