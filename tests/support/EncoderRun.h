// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tw::test {

struct EncoderResult {
    int exitCode = -1;
    QByteArray output;  // stdout and stderr merged, as the program's callers see them
};

QString encoderPath();
// Runs register.dat to its end with the arguments as they are.
EncoderResult runEncoder(const QStringList &args, const QString &workingFolder = QString(),
                         const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
// ffprobe's JSON description of a file (empty when it cannot read it).
QJsonObject ffprobe(const QString &path);
// The first stream of a type ("video", "audio") in that description.
QJsonObject streamOf(const QJsonObject &description, const QString &type);
// A file a player opens: ffprobe reads its index and finds a video stream
// and a length in it.
bool playable(const QString &path);
// The direct children of a process.
QList<qint64> childrenOf(qint64 pid);

}  // namespace tw::test
