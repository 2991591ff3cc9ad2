// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QStringList>

namespace tw::bench {

// A batch of whole clips, all of the same length in seconds.
struct Batch {
    QString appFolder;  // where register.dat lies
    QStringList clips;
    int seconds = 0;
};

// Converts the batch through ConversionRunner and register.dat, atOnce
// encoders at a time, into outFolder; false when a job does not finish.
bool runRunnerBatch(const Batch &batch, int atOnce, const QString &outFolder);

// The ffmpeg command lines register.dat starts for the batch, in queue order,
// learnt by converting it once with a recording stand-in for ffmpeg that
// hands over to ffmpeg. Empty when that run fails.
QList<QStringList> recordFfmpegCommands(const Batch &batch, const QString &ffmpeg, const QString &workFolder);

}  // namespace tw::bench
