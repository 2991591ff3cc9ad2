// SPDX-License-Identifier: GPL-2.0-or-later
// The file encoder's probe report, made from ffprobe's JSON of a file that
// may carry any tag and number.
#include "FuzzInput.h"
#include "ProbeReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The names the report prints come from libavformat's own tables, never from
// the file; the rate check below is about the numbers, so plain names stand
// in for whatever the fuzzer put there.
QJsonObject withPlainNames(QJsonObject object)
{
    for (const char *key : {"format_name", "codec_name", "pix_fmt", "channel_layout", "sample_fmt"}) {
        if (object.contains(QLatin1String(key)))
            object.insert(QLatin1String(key), QStringLiteral("name"));
    }
    return object;
}

QJsonObject plainNames(const QJsonObject &description)
{
    QJsonObject result = description;
    result.insert(QLatin1String("format"), withPlainNames(description.value(QLatin1String("format")).toObject()));
    QJsonArray streams;
    for (const QJsonValue &stream : description.value(QLatin1String("streams")).toArray())
        streams.append(stream.isObject() ? QJsonValue(withPlainNames(stream.toObject())) : stream);
    result.insert(QLatin1String("streams"), streams);
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(tw::fuzz::bytes(data, size));
    if (!document.isObject())
        return 0;
    tw::encoder::probeReport(document.object());
    tw::encoder::hasVideo(document.object());
    for (const std::string &line : tw::encoder::probeReport(plainNames(document.object()))) {
        // A rate that no integer holds must not come out as a negative one.
        for (std::size_t unit = line.find(" kb/s"); unit != std::string::npos; unit = line.find(" kb/s", unit + 1)) {
            const std::size_t blank = line.rfind(' ', unit - 1);
            if (blank != std::string::npos && blank + 1 < unit && line[blank + 1] == '-')
                __builtin_trap();
        }
    }
    return 0;
}
