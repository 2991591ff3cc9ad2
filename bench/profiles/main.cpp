// SPDX-License-Identifier: GPL-2.0-or-later
// Measures each current format at its default choices: a 30-second 1280x720
// clip converted through register.dat, as the window's command line asks,
// against the clip's own length. Each within 2.0.
//
// The wall time is what a user waits; the CPU time of the encoders, halved,
// is what two otherwise idle cores would take, and other load on the machine
// hardly moves it. Both are printed; the limit holds for the wall time.

#include "Measure.h"
#include "conversion/CommandLine.h"
#include "conversion/ProfileChoices.h"
#include "jobs/SharedState.h"
#include "platform/IniFile.h"
#include "profiles/ProfileCatalog.h"
#include "profiles/ProfileSelection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using namespace tw;
using namespace tw::bench;

constexpr int kClipSeconds = 30;
constexpr double kLimit = 2.0;
constexpr int kCores = 2;

// The arguments register.dat gets for the profile at its default choices.
std::optional<QStringList> defaultCommand(int k, const QString &input, const QString &folder, QString &extension)
{
    SharedState state;
    state.setAppFolder(QStringLiteral(TW_BENCH_APP_DIR));
    state.setChosenProfile(k);
    SettingsLists lists;
    IniFile choices(QDir(folder).filePath(QStringLiteral("pro tarnwick.ini")));
    ProfileSelection selection(state, lists);
    selection.setChoicesIni(&choices);
    if (!selection.applyProfile(k))
        return std::nullopt;
    const EncoderChoices c = currentChoices(state, selection, lists);
    extension = c.extension;
    EncoderRecord rec;
    rec.input = input;
    rec.output = QDir(folder).filePath(QStringLiteral("out") + c.extension);
    rec.encoder = state.appFolder() + QLatin1String("/register.dat");
    JobSpan span;
    span.endtime = kClipSeconds;
    fillOptionPieces(rec, c, EncoderMode::File, QStringLiteral("stereo"), span, {});
    return commandArguments(rec, EncoderMode::File);
}

bool convert(const QStringList &arguments)
{
    QProcess run;
    run.setWorkingDirectory(QStringLiteral(TW_BENCH_APP_DIR));
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral(TW_BENCH_APP_DIR) + QLatin1String("/register.dat"), arguments);
    if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", run.readAll().right(2000).constData());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString clip = QStringLiteral(TW_BENCH_MEDIA) + QLatin1String("/clip720.mp4");
    if (!QFile::exists(clip)) {
        std::printf("the clip %s is missing: build the profiles_bench_media target\n", qPrintable(clip));
        return 1;
    }
    bool withinLimits = true;
    for (int k = 1; k <= kLastProfile; ++k) {
        if (!isCurrentFormat(k) || !profileDisplayName(k))
            continue;
        QTemporaryDir folder;
        QString extension;
        const auto arguments = defaultCommand(k, clip, folder.path(), extension);
        const QString label = QStringLiteral("%1 %2").arg(k).arg(*profileDisplayName(k));
        if (!arguments) {
            std::printf("%s: profiles.pop cannot be read\n", qPrintable(label));
            withinLimits = false;
            continue;
        }
        const std::optional<Cost> cost = measured([&] { return convert(*arguments); });
        if (!cost) {
            std::printf("%s: the conversion failed\n", qPrintable(label));
            withinLimits = false;
            continue;
        }
        const double wallRatio = cost->wallMs / 1000 / kClipSeconds;
        const double idleRatio = cost->childCpuMs / kCores / 1000 / kClipSeconds;
        const bool within = wallRatio <= kLimit;
        withinLimits = withinLimits && within;
        std::printf(
            "%-48s wall %7.1f s  ratio %5.2f%s  (CPU %7.1f s, on %d idle cores %5.2f)  %lld bytes\n", qPrintable(label),
            cost->wallMs / 1000, wallRatio, within ? "" : " OVER 2.0", cost->childCpuMs / 1000, kCores, idleRatio,
            static_cast<long long>(QFileInfo(QDir(folder.path()).filePath(QStringLiteral("out") + extension)).size()));
        std::fflush(stdout);
    }
    return withinLimits ? 0 : 1;
}
