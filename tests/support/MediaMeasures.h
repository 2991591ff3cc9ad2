// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tw::test {

// What ffmpeg ("-v error" and the arguments) writes to its standard output.
QByteArray ffmpegOut(const QStringList &args);

// The main frequency of a file's sound in Hz, from the zero crossings of its
// decoded audio (ffmpeg's pick, or audio stream `stream`); 0 when it has less
// than a second of it.
double toneOf(const QString &file, int stream = -1);

// The lower quarter of the picture at a time, where a subtitle bar lies, as
// 80x15 gray pixels.
QByteArray lowerPicture(const QString &file, double at);
// The same with the file's first subtitle stream shown over the picture, as
// a player shows it: scaled from its canvas (`canvas`, "720x576") to the
// picture.
QByteArray lowerPictureWithSubtitle(const QString &file, double at, const QString &canvas);

// The mean difference of two gray pictures of one size; -1 when they cannot
// be compared.
double meanDifference(const QByteArray &a, const QByteArray &b);

}  // namespace tw::test
