#include "ProbeRuns.h"

#include "sources/MediaProbe.h"

#include <QEventLoop>
#include <QProcess>
#include <cstdio>

namespace tw::bench {

bool probeThroughEncoder(const QString &appFolder, const QStringList &files)
{
    MediaProbe probe(appFolder + QStringLiteral("/register.dat"), appFolder);
    for (const QString &file : files) {
        QEventLoop wait;
        QObject::connect(&probe, &MediaProbe::finished, &wait, &QEventLoop::quit);
        probe.ProbeMedia(file);
        if (probe.bProbing())
            wait.exec();
        if (probe.result().duration.isEmpty()) {
            std::fprintf(stderr, "MediaProbe: no duration for %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

bool probeWithFfprobe(const QString &ffprobe, const QStringList &files)
{
    for (const QString &file : files) {
        QProcess p;
        p.start(ffprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-print_format"),
                          QStringLiteral("json"), QStringLiteral("-show_format"), QStringLiteral("-show_streams"),
                          file});
        p.waitForFinished(-1);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0
            || !p.readAllStandardOutput().contains("\"duration\"")) {
            std::fprintf(stderr, "ffprobe: no duration for %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

}  // namespace tw::bench
