// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QTemporaryDir;

namespace tw::test {

// One distinct option fragment of the staged profiles.pop, with what a
// conversion through it must give.
struct ProfileFragment {
    QList<int> profiles;  // the indexes that use it
    QString fragment;
    QString frameSize;  // the first of the profile's sizes, "" for none
    QString extension;  // of the output, with its dot
    bool video = false;
    bool discTarget = false;
    QString container;  // a word of ffprobe's format_name
    QString videoCodec;  // ffprobe's codec_name, "" when no video
    QString audioCodec;  // "" when no audio
};
QList<ProfileFragment> distinctProfileFragments();

// The options the window puts around a fragment (rates, channels, aspect,
// length, size, sample rate), as it does in file or disc mode.
QStringList windowOptions(const ProfileFragment &profile, int seconds);

// The first stream of a type in ffprobe's description, and how many there are.
int streamCount(const QJsonObject &description, const QString &type);

// One decoded picture as 8-bit gray, row after row, at its own size.
struct GrayPicture {
    int width = 0;
    int height = 0;
    QByteArray pixels;

    // The mean of a band of rows or columns (end not included).
    double rowsMean(int from, int to) const;
    double columnsMean(int from, int to) const;
};
GrayPicture grayPicture(const QString &file, double at);

// An ffmpeg that writes each of its command lines to a log before it runs
// the real one; point TARNWICK_FFMPEG at it.
struct LoggingFfmpeg {
    explicit LoggingFfmpeg(const QTemporaryDir &folder);
    QProcessEnvironment environment() const;
    QStringList commandLines() const;

    QString program;
    QString log;
};

// What idet finds in a file's first frames: frames taken as interlaced and
// as progressive.
struct FieldCount {
    int interlaced = 0;
    int progressive = 0;
};
FieldCount detectFields(const QString &file);

}  // namespace tw::test
