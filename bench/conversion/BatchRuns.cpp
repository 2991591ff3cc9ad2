// SPDX-License-Identifier: GPL-2.0-or-later
#include "BatchRuns.h"

#include "conversion/ConversionRunner.h"
#include "platform/TimeText.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace tw::bench {

namespace {

// The window around the runner: the choices of a common MP4 profile, nothing
// shown, nothing asked and nothing done at the end.
class Host : public RunnerHost, public UserPrompts, public CompletionActions {
public:
    explicit Host(QString folder) : m_folder(std::move(folder)) { }

    std::optional<QString> showHintLine(int) override { return QString(); }
    UserPrompts &prompts() override { return *this; }
    EncoderChoices choicesFor(int) override
    {
        EncoderChoices c;
        c.profile = 1;
        c.extension = QStringLiteral(".mp4");
        c.profileBitRate = 1128;
        c.sizeText = QStringLiteral("640x480");
        c.formatOptions = QStringLiteral(" -f mp4 -vcodec mpeg4 -acodec aac ");
        return c;
    }
    QString outputFolderText() override { return m_folder; }
    CompletionActions &completion() override { return *this; }

    void warning(const QString &text) override { report(text); }
    void information(const QString &text) override { report(text); }
    bool confirm(const QString &) override { return false; }
    void openFolder(const QString &) override { }
    void powerOff() override { }

private:
    static void report(const QString &text) { std::fprintf(stderr, "runner: %s\n", qPrintable(text)); }
    QString m_folder;
};

}  // namespace

// Builds one job row per clip, runs ConversionRunner inside a local event loop until
// batchFinished, then checks every row's Status cell. It returns false if the runner is not
// converting after start, or if any row ends with anything other than "Finish".
bool runRunnerBatch(const Batch &batch, int atOnce, const QString &outFolder)
{
    SharedState state;
    state.setAppFolder(batch.appFolder);
    // The highest slot index is atOnce minus one, so atOnce 2 gives slots 0 and 1.
    state.setHighestSlot(atOnce - 1);
    JobList jobs;
    // One length text serves every clip because a Batch holds clips of a single length. The span
    // ending at batch.seconds makes each clip convert whole.
    const QString length = timeText(batch.seconds);
    for (const QString &clip : batch.clips) {
        SourceInfo info;
        info.filename = clip;
        info.duration = length;
        info.channels = QStringLiteral(" stereo");
        JobSpan span;
        span.endtime = batch.seconds;
        jobs.append({QFileInfo(clip).completeBaseName(), length, length, {}, QStringLiteral("Status")}, info, span);
    }
    Host host(outFolder);
    ConversionRunner runner(state, jobs, host);
    QEventLoop loop;
    QObject::connect(&runner, &ConversionRunner::batchFinished, &loop, &QEventLoop::quit);
    runner.start();
    // The loop is only entered when start leaves the state converting; otherwise false comes back
    // without waiting.
    if (!state.converting())
        return false;
    loop.exec();
    bool ok = true;
    // Rows line up with batch.clips because one row was appended per clip, in order, so the same
    // index names the clip in the message.
    for (int row = 0; row < jobs.count(); ++row) {
        const QString status = jobs.cell(row, JobList::Status);
        if (status != QLatin1String("Finish")) {
            std::fprintf(stderr, "runner: %s ended with %s\n", qPrintable(batch.clips[row]), qPrintable(status));
            ok = false;
        }
    }
    return ok;
}

QList<QStringList> recordFfmpegCommands(const Batch &batch, const QString &ffmpeg, const QString &workFolder)
{
    const QString records = workFolder + QStringLiteral("/records");
    const QString standIn = workFolder + QStringLiteral("/ffmpeg");
    QDir().mkpath(records);
    QFile script(standIn);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    script.write(
        QStringLiteral("#!/bin/sh\nprintf '%s\\0' \"$@\" > '%1/'$$\nexec '%2' \"$@\"\n").arg(records, ffmpeg).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    qputenv("TARNWICK_FFMPEG", QFile::encodeName(standIn));
    const bool ran = runRunnerBatch(batch, 2, workFolder + QStringLiteral("/out"));
    qunsetenv("TARNWICK_FFMPEG");
    if (!ran)
        return {};

    QList<QStringList> commands;
    // The listing follows the record file names, which are process ids and need not match queue
    // order; the sort below restores it.
    for (const QFileInfo &record : QDir(records).entryInfoList(QDir::Files)) {
        QFile file(record.filePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList args;
        for (const QByteArray &word : file.readAll().split('\0'))
            args.append(QString::fromUtf8(word));
        // Splitting "a\0b\0" on '\0' gives "a", "b" and "", so the trailing empty word is dropped.
        args.removeLast();  // after the last terminator
        commands.append(args);
    }
    if (commands.size() != batch.clips.size())
        return {};
    // The outputs are named after the clips, which the queue takes in name order.
    std::sort(commands.begin(), commands.end(),
              [](const QStringList &a, const QStringList &b) { return a.last() < b.last(); });
    return commands;
}

}  // namespace tw::bench
