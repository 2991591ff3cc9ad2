// SPDX-License-Identifier: GPL-2.0-or-later
#include "Probe.h"

#include "InputDescription.h"
#include "ProbeReport.h"
#include "Terminal.h"

#include <QJsonArray>

#include <cmath>
#include <iostream>
#include <unistd.h>

namespace tw::encoder {

std::optional<QJsonObject> probeInput(const std::string &input)
{
    std::string error;
    std::optional<QJsonObject> description = describeInput(input, error);
    if (!description)
        writeErr(error + "\n");
    return description;
}

namespace {

// Parses a sample aspect ratio in the "num:den" form that describeVideo writes. A zero or
// unparsable part, as in "0:1", gives nullopt, and the caller then takes square pixels.
std::optional<double> ratio(const QString &text)
{
    const QStringList parts = text.split(u':');
    if (parts.size() != 2)
        return std::nullopt;
    const double num = parts[0].toDouble();
    const double den = parts[1].toDouble();
    return num > 0 && den > 0 ? std::optional<double>(num / den) : std::nullopt;
}

// A picture turned by a quarter (phones) is shown, and converted, upright.
bool quarterTurned(const QJsonObject &stream)
{
    // The rotate tag is read first, and any side-data rotation overrides it, with the last one
    // listed winning. A missing tag gives 0. After abs and modulo 180, both -90 and 270 give 90 (a
    // quarter turn), while 180 gives 0.
    double rotation =
        stream.value(QLatin1String("tags")).toObject().value(QLatin1String("rotate")).toString().toDouble();
    for (const QJsonValue &data : stream.value(QLatin1String("side_data_list")).toArray()) {
        if (data.toObject().contains(QLatin1String("rotation")))
            rotation = data.toObject().value(QLatin1String("rotation")).toDouble();
    }
    return std::lround(std::abs(rotation)) % 180 == 90;
}

}  // namespace

SourceFacts sourceFacts(const QJsonObject &ffprobe)
{
    SourceFacts facts;
    facts.video = hasVideo(ffprobe);
    for (const QJsonValue &value : ffprobe.value(QLatin1String("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        const QString type = stream.value(QLatin1String("codec_type")).toString();
        if (type == QLatin1String("audio"))
            facts.audio = true;
        const bool coverArt =
            stream.value(QLatin1String("disposition")).toObject().value(QLatin1String("attached_pic")).toInt() != 0;
        // Only the first non-cover-art video stream with a positive size sets the aspect and the
        // interlacing. Audio is still noted from every stream.
        if (type != QLatin1String("video") || coverArt || facts.displayAspect)
            continue;
        const int width = stream.value(QLatin1String("width")).toInt();
        const int height = stream.value(QLatin1String("height")).toInt();
        if (width <= 0 || height <= 0)
            continue;
        const double pixel = ratio(stream.value(QLatin1String("sample_aspect_ratio")).toString()).value_or(1.0);
        // For example, 720x576 with 16:15 pixels gives 720*16/15/576 = 1.333, and a quarter-turned
        // 1920x1080 gives 1080/1920 = 0.5625.
        double aspect = width * pixel / height;
        if (quarterTurned(stream))
            aspect = 1 / aspect;
        facts.displayAspect = aspect;
        const QString order = stream.value(QLatin1String("field_order")).toString();
        facts.interlaced = order == QLatin1String("tt") || order == QLatin1String("bb") || order == QLatin1String("tb")
            || order == QLatin1String("bt");
    }
    return facts;
}

namespace {

std::string reportText(const QJsonObject &description)
{
    std::string report;
    for (const std::string &line : probeReport(description))
        report += line + "\n";
    return report;
}

}  // namespace

int runProbe(const Request &request)
{
    const std::optional<QJsonObject> description = probeInput(request.input());
    if (!description)
        return 1;
    writeOut(reportText(*description));
    // The report goes to standard output before the complaint goes to the error stream. The code
    // is 1 even when the report was printed.
    writeErr("At least one output file must be specified\n");
    return 1;
}

int runProbeList()
{
    std::string path;
    // getline also hands over a last path that has no closing NUL. An empty path or an unreadable
    // file gives an empty report, so the output still holds one blank-line-ended record for each
    // path read.
    while (std::getline(std::cin, path, '\0')) {
        std::string report;
        if (!path.empty()) {
            if (const std::optional<QJsonObject> description = probeInput("file:" + absolutePath(path)))
                report = reportText(*description);
        }
        // A reader that has gone away ends the run.
        if (!writeAll(STDOUT_FILENO, report + "\n"))
            return 1;
    }
    return 0;
}

}  // namespace tw::encoder
