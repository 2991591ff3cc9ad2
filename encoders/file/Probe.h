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

}  // namespace tw::encoder
