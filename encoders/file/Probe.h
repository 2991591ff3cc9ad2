// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "FfmpegOptions.h"

#include <QJsonObject>

#include <optional>
#include <string>

namespace tw::encoder {

// The ffprobe-shaped JSON description of an input ("file:" path), read in this
// process; nullopt when it cannot be read (the reason has then gone to the
// console).
std::optional<QJsonObject> probeInput(const std::string &input);

// What a conversion needs to know of its input.
struct SourceFacts {
    bool video = false;  // other than cover art
    bool audio = false;
    std::optional<double> displayAspect;  // of the first video stream, as shown
    bool interlaced = false;  // its field order says so
};
SourceFacts sourceFacts(const QJsonObject &ffprobe);

// "-i FILE" alone: prints the probe report and, like ffmpeg, ends with a
// complaint about the missing output and a non-zero code.
int runProbe(const Request &request);

// "--probe-list": reads paths, each ended by a NUL byte, from standard input
// until it ends, and prints for each the report that "-i PATH" would print,
// followed by an empty line (no report line is empty); a path that cannot be
// read has an empty report. One process reads many files, so the program's
// start is paid once per import rather than once per file.
int runProbeList();

}  // namespace tw::encoder
