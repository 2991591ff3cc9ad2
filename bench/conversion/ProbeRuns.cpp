// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProbeRuns.h"

#include <QProcess>
#include <QRegularExpression>
#include <cstdio>

namespace tw::bench {

// Runs register.dat with "-i FILE" for each file in turn and accepts a run only if it ended
// normally and its stdout holds "Duration: " followed by a digit. The exit code is not consulted,
// and the first failure ends the loop.
bool probeWithEncoder(const QString &appFolder, const QStringList &files)
{
    // Static, so the pattern is built once across calls.
    static const QRegularExpression duration(QStringLiteral("Duration: \\d"));
    const QString encoder = appFolder + QStringLiteral("/register.dat");
    for (const QString &file : files) {
        QProcess p;
        p.start(encoder, {QStringLiteral("-i"), file});
        p.waitForFinished(-1);
        if (p.exitStatus() != QProcess::NormalExit
            || !QString::fromUtf8(p.readAllStandardOutput()).contains(duration)) {
            std::fprintf(stderr, "register.dat: no duration for %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

// A file passes only when ffprobe exits normally with code 0 and its JSON output contains a
// "duration" key. The first failing file ends the loop with false.
bool probeWithFfprobe(const QString &ffprobe, const QStringList &files)
{
    for (const QString &file : files) {
        QProcess p;
        p.start(ffprobe,
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-print_format"), QStringLiteral("json"),
                 QStringLiteral("-show_format"), QStringLiteral("-show_streams"), file});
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
