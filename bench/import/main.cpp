// SPDX-License-Identifier: GPL-2.0-or-later
// Measures the import of a folder's worth of files against its peer in the
// same run: five hundred one-second clips in six containers read into the job
// list by the window's import (ImportQueue, its parallel probes and
// register.dat) until the last row is filled, and listed by `tarnwick-cli
// list`, each against ffprobe run over the same files one after the other.
// Each within 0.35 on two cores. The median of three runs of each side,
// taking turns.

#include "Measure.h"
#include "MediaTools.h"
#include "jobs/JobList.h"
#include "jobs/SharedState.h"
#include "sources/ImportQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdio>

namespace {

using namespace tw;
using namespace tw::bench;

// kFiles clips are made and kRuns runs are timed per side. kLimit is the highest allowed ratio of
// a side's median wall time to ffprobe's.
constexpr int kFiles = 500;
constexpr int kRuns = 3;
constexpr double kLimit = 0.35;

// One clip of each container from ffmpeg's test sources, then copies of
// them under names of their own, the containers taking turns.
QStringList makeClips(const QString &ffmpeg, const QString &folder)
{
    // Each entry gives the container extension, the video encoder and the audio encoder handed to
    // ffmpeg.
    const QList<std::array<const char *, 3>> kinds = {{"mp4", "libx264", "aac"},      {"mkv", "libx264", "libvorbis"},
                                                      {"avi", "mpeg4", "libmp3lame"}, {"ts", "mpeg2video", "mp2"},
                                                      {"mov", "mpeg4", "aac"},        {"mpg", "mpeg2video", "mp2"}};
    QStringList made;
    for (const auto &[extension, video, audio] : kinds) {
        const QString path = folder + QStringLiteral("/kind.") + QLatin1String(extension);
        QProcess p;
        // A one-second lavfi test picture and a one-second sine tone are muxed into the container
        // that the output extension selects.
        p.start(ffmpeg,
                {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                 "testsrc2=size=320x240:rate=25:duration=1", "-f", "lavfi", "-i",
                 "sine=frequency=440:sample_rate=44100:duration=1", "-c:v", QLatin1String(video), "-c:a",
                 QLatin1String(audio), "-ac", "2", path});
        // Each source clip gets up to 60 seconds. A timeout or a nonzero exit gives an empty list,
        // which main treats as failure.
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            std::fprintf(stderr, "ffmpeg could not make %s\n", qPrintable(path));
            return {};
        }
        made << path;
    }
    QStringList clips;
    // Copies cycle through the six sources by index, so clip0 is mp4, clip1 mkv and clip6 mp4
    // again. With 500 files, mp4 and mkv get 84 copies each and the other four get 83.
    for (int i = 0; i < kFiles; ++i) {
        const QString &source = made[i % made.size()];
        // section(u'.', -1) takes the text after the last dot, which is the source's extension.
        clips << folder + QStringLiteral("/clip%1.%2").arg(i).arg(source.section(u'.', -1));
        // QFile::copy fails when the target already exists, and any failed copy ends the setup
        // with an empty list.
        if (!QFile::copy(source, clips.last()))
            return {};
    }
    return clips;
}

// The longest time the event loop went without turning while the import ran.
qint64 longestStallMs = 0;

// Hands all clips to ImportQueue at once and waits in a local event loop until it signals
// finished. Meanwhile a 5 ms precise timer measures the gaps between the loop's turns. Success
// needs finished to report done and the job list to hold exactly one row per clip.
bool importQueue(const QString &appFolder, const QStringList &clips)
{
    SharedState state;
    JobList jobs;
    ImportQueue queue(state, jobs, appFolder + QStringLiteral("/register.dat"), appFolder);
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // Each tick records the time since the previous tick. A gap well above 5 ms means the loop
        // was held up that long. longestStallMs is never reset, so it keeps the largest gap over
        // all window runs.
        longestStallMs = std::max(longestStallMs, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start(5);
    QEventLoop wait;
    bool completed = false;
    QObject::connect(&queue, &ImportQueue::finished, &wait, [&](bool done) {
        completed = done;
        wait.quit();
    });
    queue.add(clips);
    // The probes and the stall timer both run inside this exec until finished quits it.
    wait.exec();
    if (!completed || jobs.count() != clips.size()) {
        std::fprintf(stderr, "ImportQueue: %d rows of %lld files\n", jobs.count(),
                     static_cast<long long>(clips.size()));
        return false;
    }
    return true;
}

// Passes every clip to "tarnwick-cli list" on one command line. The listing must print exactly one
// line per clip, so the row count is the number of newlines on stdout.
bool cliList(const QString &appFolder, const QStringList &clips)
{
    QProcess p;
    p.start(appFolder + QStringLiteral("/tarnwick-cli"), QStringList{QStringLiteral("list")} + clips);
    p.waitForFinished(-1);
    // Stdout is consumed here, so the failure message below can show only stderr, cut to 400
    // bytes.
    const qsizetype rows = p.readAllStandardOutput().count('\n');
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || rows != clips.size()) {
        std::fprintf(stderr, "tarnwick-cli list: %lld rows of %lld files, exit %d: %s\n", static_cast<long long>(rows),
                     static_cast<long long>(clips.size()), p.exitCode(),
                     p.readAllStandardError().left(400).constData());
        return false;
    }
    return true;
}

// Starts one ffprobe process per clip, strictly in sequence, as the baseline both import sides are
// compared against.
bool ffprobeEach(const QString &ffprobe, const QStringList &clips)
{
    for (const QString &clip : clips) {
        QProcess p;
        p.start(ffprobe, {"-v", "error", "-print_format", "json", "-show_format", "-show_streams", clip});
        p.waitForFinished(-1);
        if (p.exitCode() != 0 || !p.readAllStandardOutput().contains("\"duration\"")) {
            std::fprintf(stderr, "ffprobe: no duration for %s\n", qPrintable(clip));
            return false;
        }
    }
    return true;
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
    const QStringList clips = makeClips(ffmpeg, work.path());
    if (clips.isEmpty())
        return 1;
    const QString appFolder = QStringLiteral(TW_BENCH_APP_DIR);

    // kSides counts the sides and sizes the timing arrays.
    enum Side { Window, CommandLine, Ffprobe, kSides };
    std::vector<double> wall[kSides], cpu[kSides];
    for (int run = 0; run < kRuns; ++run) {
        for (int turn = 0; turn < kSides; ++turn) {
            // The first side rotates each run. Run 0 goes Window, CommandLine, Ffprobe; run 1 goes
            // CommandLine, Ffprobe, Window; run 2 starts with Ffprobe. With kRuns 3, each side
            // goes first once.
            const int side = (turn + run) % kSides;
            const std::optional<Cost> cost = measured([&] {
                switch (side) {
                case Window: return importQueue(appFolder, clips);
                case CommandLine: return cliList(appFolder, clips);
                default: return ffprobeEach(ffprobe, clips);
                }
            });
            // measured gives nothing when a side returns false, and a single failed run ends the
            // benchmark with 1.
            if (!cost) {
                std::printf("import: a run failed\n");
                return 1;
            }
            wall[side].push_back(cost->wallMs);
            cpu[side].push_back(cost->childCpuMs);
        }
    }
    bool within = true;
    for (const auto &[side, name] : {std::pair{Window, "ImportQueue"}, std::pair{CommandLine, "tarnwick-cli list"}}) {
        // Both import sides are divided by the same ffprobe median. For example, 700 ms against
        // 2000 ms gives 0.350, exactly at kLimit and still within.
        const double ratio = median(wall[side]) / median(wall[Ffprobe]);
        const double cpuRatio = median(cpu[side]) / median(cpu[Ffprobe]);
        within = within && ratio <= kLimit;
        // The probe count printed is whatever ProbePool::defaultWidth() returns; this program does
        // not set it.
        std::printf("import(%d files, %d probes at once) %s/ffprobe one by one = %.3f (%s %.2f; wall ms, median "
                    "of %d: %.0f against %.0f; CPU time ratio %.3f)\n",
                    kFiles, ProbePool::defaultWidth(), name, ratio, ratio <= kLimit ? "within" : "OVER", kLimit, kRuns,
                    median(wall[side]), median(wall[Ffprobe]), cpuRatio);
    }
    // The window's side measures the event loop's turns as it reads.
    std::printf("  longest stall of the event loop during the window's imports: %lld ms\n",
                static_cast<long long>(longestStallMs));
    // Only the two wall-time ratios decide the exit code; the CPU ratios and the stall are printed
    // for information.
    return within ? 0 : 1;
}
