// SPDX-License-Identifier: GPL-2.0-or-later
// Measures the DVD side against its peers in the same run:
//  - listing every title of the test DVD (both title sets, both views) against
//    lsdvd on the same folder;
//  - converting a title through mydvd.dll against ffmpeg reading the same VOB
//    bytes from a file with the same options, deinterlacing as mydvd.dll does
//    with DVD video. The encode must stay within 1.05.

#include "dvd/IfoFile.h"
#include "sources/TitleReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using namespace tw;

const QString kDisc = QStringLiteral(TW_BENCH_DVD);

// Times work the given number of runs and keeps the shortest, in milliseconds. The starting value
// 1e18 only comes back when runs is 0 or less.
double bestOf(int runs, const std::function<void()> &work)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

bool run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(-1);
    // The merged output is read and discarded, so only the exit status and code decide the result.
    p.readAll();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList ifos{kDisc + QStringLiteral("/VIDEO_TS/VTS_01_0.IFO"),
                           kDisc + QStringLiteral("/VIDEO_TS/VTS_02_0.IFO")};

    constexpr int kListings = 20;
    // Each timed pass reads both IFO files twice, once with titlesOnly set and once without. Every
    // pass uses a fresh JobList and SharedState, so rows never accumulate between passes.
    const double ours = bestOf(kListings, [&] {
        for (bool titlesOnly : {true, false}) {
            JobList jobs;
            SharedState state;
            TitleReader reader(jobs, state);
            reader.titlesOnly = titlesOnly;
            for (const QString &ifo : ifos)
                reader.readIfo(ifo);
        }
    });
    const double lsdvd = bestOf(kListings, [&] { run(QStringLiteral("lsdvd"), {QStringLiteral("-x"), kDisc}); });
    std::printf("listing titles: ours %.2f ms, lsdvd %.2f ms, ratio %.3f\n", ours, lsdvd, ours / lsdvd);

    // Title 1, whole: the same bytes for both.
    const IfoChain title = ifoOpen(ifos[0])->contents().chains[0];
    // The first cell's first sector and the last cell's last sector bound the title. The bound is
    // inclusive, so the byte count below adds one sector.
    const std::uint32_t first = title.cells.first().firstSector, last = title.cells.last().lastSector;
    QTemporaryDir work;
    QFile vob(kDisc + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB"));
    QFile range(work.filePath(QStringLiteral("range.vob")));
    // Sectors are 2048 bytes, so sector 100 starts at byte 204800. The qint64 cast keeps such
    // products from overflowing 32 bits on large discs.
    if (!vob.open(QIODevice::ReadOnly) || !vob.seek(qint64(first) * 2048) || !range.open(QIODevice::WriteOnly))
        return 1;
    // For example, first 100 and last 199 give (199 - 100 + 1) * 2048 = 204800 bytes, copied in a
    // single read.
    range.write(vob.read((qint64(last) - first + 1) * 2048));
    range.close();

    const QStringList options{QStringLiteral("-b:v"),    QStringLiteral("1200000"),  QStringLiteral("-b:a"),
                              QStringLiteral("128000"),  QStringLiteral("-ac"),      QStringLiteral("2"),
                              QStringLiteral("-t"),      QStringLiteral("00:00:13"), QStringLiteral("-s"),
                              QStringLiteral("640x480"), QStringLiteral("-ar"),      QStringLiteral("44100")};
    // The title set, the sector range and the disc folder are joined into one input address; the
    // other fields pass as they stand.
    const QString address = QStringLiteral("vts://01*%1*%2*0x81*0*/%3").arg(first).arg(last).arg(kDisc);
    // mydvd.dll gets the same values, with "-b:v" and "-b:a" at positions 0 and 2 replaced by "-b"
    // and "-ab".
    QStringList legacy = options;
    legacy[0] = QStringLiteral("-b");
    legacy[2] = QStringLiteral("-ab");
    const QString mydvd = QStringLiteral(TW_BENCH_APP_DIR) + QStringLiteral("/mydvd.dll");
    const QString outA = work.filePath(QStringLiteral("a.mp4")), outB = work.filePath(QStringLiteral("b.mp4"));

    constexpr int kEncodes = 3;
    bool ok = true;
    // ok gathers failures from every run of both sides; a failed run still counts toward the best
    // time.
    const double disc = bestOf(kEncodes, [&] {
        ok &= run(mydvd, QStringList{QStringLiteral("-y"), QStringLiteral("-i"), address} + legacy + QStringList{outA});
    });
    // ffmpeg reads the copied range as an MPEG program stream and maps the first video stream and
    // stream 0x81, as the address above names. It deinterlaces with bwdif before the shared
    // options.
    const double direct = bestOf(kEncodes, [&] {
        ok &= run(QStringLiteral("ffmpeg"),
                  QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                              QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("mpeg"), QStringLiteral("-i"),
                              range.fileName(), QStringLiteral("-map"), QStringLiteral("0:v:0"), QStringLiteral("-map"),
                              QStringLiteral("0:i:0x81"), QStringLiteral("-vf"), QStringLiteral("bwdif")}
                      + options + QStringList{outB});
    });
    // The exit code is 1 when the ratio exceeds 1.05 or any encode failed.
    const double ratio = disc / direct;
    std::printf("encoding a title: mydvd.dll %.0f ms, ffmpeg on the VOB bytes %.0f ms, ratio %.3f (%s 1.05)%s\n", disc,
                direct, ratio, ratio <= 1.05 ? "within" : "OVER", ok ? "" : " - a run failed");
    return ok && ratio <= 1.05 ? 0 : 1;
}
