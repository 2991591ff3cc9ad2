// SPDX-License-Identifier: GPL-2.0-or-later
#include "DirectRuns.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <functional>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tw::bench {

namespace {

// The runner starts its encoders at idle priority, for the CPU and the disk;
// the peer runs alike, so that other work on the machine weighs on both.
void becomeIdle()
{
    // The I/O priority value puts the class above kIoprioClassShift bits. The results of these
    // three calls are not checked.
    constexpr int kIoprioWhoProcess = 1, kIoprioClassIdle = 3, kIoprioClassShift = 13;
    ::setpriority(PRIO_PROCESS, 0, 19);
    sched_param param{};
    ::sched_setscheduler(0, SCHED_IDLE, &param);
    ::syscall(SYS_ioprio_set, kIoprioWhoProcess, 0, kIoprioClassIdle << kIoprioClassShift);
}

// Drops "-progress" together with the value after it, then moves the output, taken as the last
// argument, into outFolder under the same file name. For example, ".../out/clip1.mp4" becomes
// outFolder + "/clip1.mp4".
QStringList directArguments(QStringList args, const QString &outFolder)
{
    const qsizetype progress = args.indexOf(QStringLiteral("-progress"));
    if (progress >= 0)
        args.remove(progress, 2);
    args.last() = outFolder + u'/' + QFileInfo(args.last()).fileName();
    return args;
}

}  // namespace

// Keeps up to atOnce ffmpeg processes running, and each process end starts the next command until
// none are left. The loop quits when the last running process ends. The result is false if any
// process crashes, exits nonzero or fails to start.
bool runDirectBatch(const QString &ffmpeg, const QList<QStringList> &commands, int atOnce, const QString &outFolder)
{
    QEventLoop loop;
    qsizetype next = 0;
    int running = 0;
    bool ok = true;
    // startNext is declared before ended so that each lambda can call the other through its
    // reference capture.
    std::function<void()> startNext;
    const auto ended = [&](QProcess *p, bool succeeded) {
        if (!succeeded) {
            std::fprintf(stderr, "ffmpeg: %s failed\n", qPrintable(p->arguments().last()));
            ok = false;
        }
        p->deleteLater();
        --running;
        // With atOnce 2 and four commands, two start at once and each end starts one more. The
        // quit comes once the fourth has ended and running reaches 0.
        if (next < commands.size())
            startNext();
        else if (running == 0)
            loop.quit();
    };
    startNext = [&] {
        auto *p = new QProcess;
        // becomeIdle runs in the child before exec, so only ffmpeg is lowered, not the benchmark
        // itself.
        p->setChildProcessModifier(becomeIdle);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->setStandardOutputFile(QProcess::nullDevice());
        QObject::connect(p, &QProcess::finished, &loop, [&, p](int code, QProcess::ExitStatus status) {
            ended(p, status == QProcess::NormalExit && code == 0);
        });
        // Only FailedToStart ends a job here, since no finished signal follows it; a crash arrives
        // through finished with CrashExit.
        QObject::connect(p, &QProcess::errorOccurred, &loop, [&, p](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                ended(p, false);
        });
        ++running;
        p->start(ffmpeg, directArguments(commands[next++], outFolder), QIODevice::ReadOnly);
    };
    while (running < atOnce && next < commands.size())
        startNext();
    // With no commands nothing starts and exec is skipped, since nothing could quit the loop; the
    // result is then true.
    if (running > 0)
        loop.exec();
    return ok;
}

}  // namespace tw::bench
