// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tw {

// What the file encoder's report says of a source, as the texts it prints.
struct ProbeResult {
    QString duration;  // HH:MM:SS
    QString overallKbps;
    QString videoKbps;
    QString audioKbps;
    QString resolution;  // WxH
    QString videoFormat;
    QString frame;  // the rest of the video line (frame rate)
    QString audioFormat;
    QString sample;
    QString channels;
};

// Takes one line of the report into the result; the first audio line and the
// last video line win, as the report lists streams in order.
void readProbeLine(ProbeResult &result, const QString &line);

}  // namespace tw
