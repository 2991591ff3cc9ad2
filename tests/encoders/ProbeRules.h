// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tw::test {

// The way the program's probe reader takes values out of register.dat's
// report, written out here on its own so that the report is checked against
// the reader's rules rather than against itself. Every search finds the first
// occurrence and is case-sensitive.
struct ProbeValues {
    QString duration, overall, video, audio, resolution;
    QString videoFormat, frame, audioFormat, sample, channels;
};

// The number before the first " kb/s" anywhere in a line holding the key:
// back from " kb/s" to the nearest blank, at most 9 characters (the 10 before
// it when there is no blank that close).
inline QString kbpsToken(const QString &line, const QString &key)
{
    if (!line.contains(key) || !line.contains(QLatin1String(" kb/s")))
        return {};
    const qsizetype end = line.indexOf(QLatin1String(" kb/s"));
    for (qsizetype i = end - 1; i >= 0 && i >= end - 10; --i) {
        if (line[i] == u' ')
            return line.mid(i + 1, end - i - 1);
    }
    const qsizetype start = qMax<qsizetype>(0, end - 10);
    return line.mid(start, end - start);
}

// Only on a line with "Video:" and the marker "1011": from "Video:" to the
// line's end less its last character, the first lower-case x, then left to a
// blank (at most 10 steps) and right over digits (at most 10 steps).
inline QString frameSizeToken(const QString &line)
{
    if (!line.contains(QLatin1String("Video:")) || !line.contains(QLatin1String("1011")))
        return {};
    const QString part = line.mid(line.indexOf(QLatin1String("Video:"))).chopped(1);
    const qsizetype x = part.indexOf(u'x');
    if (x < 0)
        return {};
    qsizetype left = x;
    for (int steps = 0; left > 0 && part[left - 1] != u' ' && steps < 10; ++steps)
        --left;
    qsizetype right = x;
    for (int steps = 0; right + 1 < part.size() && part[right + 1].isDigit() && steps < 10; ++steps)
        ++right;
    return part.mid(left, right - left + 1);
}

inline void readProbeLine(ProbeValues &values, const QString &line)
{
    if (line.contains(QLatin1String("Duration:")))
        values.duration = line.mid(line.indexOf(QLatin1String("Duration:")) + 10, 8);
    if (const QString token = kbpsToken(line, QStringLiteral("bitrate:")); !token.isEmpty())
        values.overall = token;
    if (const QString token = kbpsToken(line, QStringLiteral("Video:")); !token.isEmpty())
        values.video = token;
    if (const QString token = kbpsToken(line, QStringLiteral("Audio:")); !token.isEmpty())
        values.audio = token;
    if (const QString token = frameSizeToken(line); !token.isEmpty())
        values.resolution = token;
    const qsizetype comma = line.indexOf(u',');
    if (line.contains(QLatin1String("Audio:"))) {
        const qsizetype at = line.indexOf(QLatin1String("Audio:")) + 7;
        if (values.audioFormat.isEmpty())
            values.audioFormat = line.mid(at, comma - at);
        const QStringList fields = line.mid(comma + 1).chopped(1).split(u',');
        if (values.sample.isEmpty())
            values.sample = fields.value(0);
        if (values.channels.isEmpty())
            values.channels = fields.value(1);
    }
    if (line.contains(QLatin1String("Video:"))) {
        const qsizetype at = line.indexOf(QLatin1String("Video:")) + 7;
        values.videoFormat = line.mid(at, comma - at);
        QString rest = line.mid(comma + 1).chopped(1);
        for (int pass = 0; pass < 3; ++pass) {
            const qsizetype next = rest.indexOf(u',');
            if (next >= 0)
                rest = rest.mid(next + 1);
        }
        values.frame = rest;
    }
}

inline ProbeValues readProbeReport(const QStringList &lines)
{
    ProbeValues values;
    for (const QString &line : lines)
        readProbeLine(values, line);
    return values;
}

}  // namespace tw::test
