// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QStringList>

namespace tw::bench {

// Runs the ffmpeg command lines register.dat would run, atOnce at a time, each
// writing into outFolder under its own file name, and without the progress
// pipe only register.dat reads; false when one fails.
bool runDirectBatch(const QString &ffmpeg, const QList<QStringList> &commands, int atOnce, const QString &outFolder);

}  // namespace tw::bench
