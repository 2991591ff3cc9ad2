// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tw::test {

// What ffmpeg ("-v error" and the arguments) writes to its standard output.
QByteArray ffmpegOut(const QStringList &args);

// The main frequency of a file's sound in Hz, from the zero crossings of its
// decoded audio; 0 when it has less than a second of it.
double toneOf(const QString &file);

// The lower quarter of the picture at a time, where a subtitle bar lies, as
// 80x15 gray pixels.
QByteArray lowerPicture(const QString &file, double at);

// The mean difference of two gray pictures of one size; -1 when they cannot
// be compared.
double meanDifference(const QByteArray &a, const QByteArray &b);

}  // namespace tw::test
