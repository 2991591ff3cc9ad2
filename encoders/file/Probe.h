#pragma once

#include "FfmpegOptions.h"

#include <QJsonObject>

#include <optional>
#include <string>

namespace tw::encoder {

// ffprobe's JSON description of an input ("file:" path); nullopt when ffprobe
// cannot read it (its own message has then gone to the console).
std::optional<QJsonObject> probeInput(const std::string &ffprobe, const std::string &input);

// "-i FILE" alone: prints the probe report and, like ffmpeg, ends with a
// complaint about the missing output and a non-zero code.
int runProbe(const Request &request);

}  // namespace tw::encoder
