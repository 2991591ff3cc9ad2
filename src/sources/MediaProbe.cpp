// SPDX-License-Identifier: GPL-2.0-or-later
#include "MediaProbe.h"

namespace tw {

namespace {

// The number before the first " kb/s" of a line that holds the key.
QString kbpsToken(const QString &line, const QString &key)
{
    if (!line.contains(key))
        return {};
    // The first " kb/s" of the line is used, whichever key it follows.
    const qsizetype unit = line.indexOf(QLatin1String(" kb/s"));
    if (unit < 0)
        return {};
    // Walks back up to 10 characters for a space: "bitrate: 1205 kb/s" finds the space 5 before
    // the unit and gives "1205"; with no space in reach, up to 10 characters before the unit are
    // taken.
    for (qsizetype steps = 1; steps <= 10; ++steps) {
        const qsizetype at = unit - steps;
        if (at < 0)
            break;
        if (line[at] == u' ')
            return line.mid(at + 1, unit - at - 1);
    }
    return line.mid(std::max<qsizetype>(0, unit - 10), std::min<qsizetype>(10, unit));
}

QString frameSizeToken(const QString &line)
{
    const qsizetype video = line.indexOf(QLatin1String("Video:"));
    if (video < 0 || !line.contains(QLatin1String("1011")))
        return {};
    // The text runs from "Video:" to the line's end less its last character.
    const QString text = line.mid(video, line.size() - video - 1);
    const qsizetype x = text.indexOf(u'x');
    if (x < 0)
        return {};
    // From the first 'x', left runs back up to 10 characters to a space and right runs forward
    // over up to 10 digits, so " 640x480 " gives "640x480".
    qsizetype left = x;
    for (int steps = 0; steps < 10 && left > 0 && text[left - 1] != u' '; ++steps)
        --left;
    qsizetype right = x;
    for (int steps = 0; steps < 10 && right + 1 < text.size() && text[right + 1].isDigit() && text[right + 1] <= u'9';
         ++steps)
        ++right;
    return text.mid(left, right - left + 1);
}

// Drops everything up to and including the first comma, when there is one.
QString afterComma(const QString &text)
{
    const qsizetype comma = text.indexOf(u',');
    return comma < 0 ? text : text.mid(comma + 1);
}

}  // namespace

void readProbeLine(ProbeResult &r, const QString &line)
{
    const qsizetype duration = line.indexOf(QLatin1String("Duration:"));
    // 10 characters past the key skip "Duration: ", and 8 are taken: "Duration: 00:01:30.04" gives
    // "00:01:30".
    if (duration >= 0)
        r.duration = line.mid(duration + 10, 8);

    // Each rate is set only when found, so a later line without it does not clear it.
    if (const QString t = kbpsToken(line, QStringLiteral("bitrate:")); !t.isEmpty())
        r.overallKbps = t;
    if (const QString t = kbpsToken(line, QStringLiteral("Video:")); !t.isEmpty())
        r.videoKbps = t;
    if (const QString t = kbpsToken(line, QStringLiteral("Audio:")); !t.isEmpty())
        r.audioKbps = t;
    if (const QString t = frameSizeToken(line); !t.isEmpty())
        r.resolution = t;

    const qsizetype comma = line.indexOf(u',');
    const qsizetype audio = line.indexOf(QLatin1String("Audio:"));
    if (audio >= 0) {
        // The audio format is the text between "Audio: " and the first comma, kept from the first
        // audio line; a comma before that point gives none.
        if (r.audioFormat.isEmpty() && comma > audio + 7)
            r.audioFormat = line.mid(audio + 7, comma - audio - 7);
        // After the first comma, less the last character: field 0 is the sample rate and field 1
        // the channels, each set only while still empty.
        const QString rest = comma < 0 ? QString() : line.mid(comma + 1).chopped(line.size() > comma + 1 ? 1 : 0);
        const QStringList fields = rest.split(u',');
        if (r.sample.isEmpty())
            r.sample = fields.value(0);
        if (r.channels.isEmpty())
            r.channels = fields.value(1);
    }
    const qsizetype video = line.indexOf(QLatin1String("Video:"));
    if (video >= 0) {
        // Video fields are overwritten on every video line, so the last one wins.
        r.videoFormat = comma > video + 7 ? line.mid(video + 7, comma - video - 7) : QString();
        QString rest = comma < 0 ? QString() : line.mid(comma + 1);
        if (!rest.isEmpty())
            rest.chop(1);
        // Three more fields are dropped after the first comma: "Video: v, a, b, c, 25 fps." leaves
        // " 25 fps".
        for (int i = 0; i < 3; ++i)
            rest = afterComma(rest);
        r.frame = rest;
    }
}

}  // namespace tw
