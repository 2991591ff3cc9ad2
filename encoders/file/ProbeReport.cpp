// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProbeReport.h"

#include <QJsonArray>

#include <cmath>
#include <cstdio>

namespace tw::encoder {

namespace {

// A value from ffprobe, which writes numbers sometimes as JSON numbers and
// sometimes as strings.
std::optional<double> numberOf(const QJsonObject &object, const char *key)
{
    // For example, 44100 and "44100" both give 44100. A missing key, or text that is not a number,
    // gives nullopt.
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double parsed = value.toString().toDouble(&ok);
    return ok ? std::optional<double>(parsed) : std::nullopt;
}

// A text from the file's own data, made safe for the report's fields.
std::string fieldText(const QString &text)
{
    // Works on the UTF-8 bytes. Empty text becomes "N/A", and commas and line breaks become blanks
    // so a value cannot split a field or a line. Each lower-case x becomes X, so the reader's
    // first "x" on a video line stays the one in the frame size.
    std::string result = text.isEmpty() ? std::string("N/A") : text.toStdString();
    for (char &c : result) {
        if (c == ',' || c == '\r' || c == '\n')
            c = ' ';
        else if (c == 'x')
            c = 'X';
    }
    return result;
}

std::optional<double> bitRateOf(const QJsonObject &object)
{
    // A stream's or format's own bit rate wins. A zero or negative rate falls through to the tags.
    if (const auto rate = numberOf(object, "bit_rate"); rate && *rate > 0)
        return rate;
    // Matroska files written by mkvmerge carry the rate as a statistics tag.
    const QJsonObject tags = object.value(QLatin1String("tags")).toObject();
    for (const char *key : {"BPS", "BPS-eng"}) {
        if (const auto rate = numberOf(tags, key); rate && *rate > 0)
            return rate;
    }
    return std::nullopt;
}

std::string kbps(const std::optional<double> &bitsPerSecond)
{
    // A rate the file makes up (a BPS tag of 1e40) fits no integer: no rate
    // is reported rather than a wrong one.
    if (!bitsPerSecond || !(*bitsPerSecond < 1e15))
        return "N/A";
    return std::to_string(static_cast<long long>(*bitsPerSecond / 1000)) + " kb/s";
}

std::optional<double> rational(const QJsonObject &object, const char *key)
{
    // Reads "num/den" text such as "30000/1001". A missing slash, or a part that is zero, negative
    // or not a number (as in "0/0"), gives nullopt.
    const QString text = object.value(QLatin1String(key)).toString();
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0)
        return std::nullopt;
    bool numOk = false;
    bool denOk = false;
    const double num = text.left(slash).toDouble(&numOk);
    const double den = text.mid(slash + 1).toDouble(&denOk);
    if (!numOk || !denOk || num <= 0 || den <= 0)
        return std::nullopt;
    return num / den;
}

// Frame rates as ffmpeg writes them: 25, 29.97, 23.98.
std::string rateText(double rate)
{
    // The rate is rounded to hundredths first: 29.97003 gives 2997 and prints "29.97", 23.976
    // gives 2398 and prints "23.98", and 25 gives 2500 and prints the whole "25".
    const long long hundredths = std::llround(rate * 100);
    char buffer[32];
    if (hundredths % 100 != 0)
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(hundredths) / 100);
    else
        std::snprintf(buffer, sizeof buffer, "%lld", hundredths / 100);
    return buffer;
}

std::string durationText(const QJsonObject &format)
{
    const auto seconds = numberOf(format, "duration");
    if (!seconds || *seconds < 0)
        return "N/A";
    // Rounded to hundredths like ffmpeg's own report.
    const long long centis = std::llround(*seconds * 100);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld.%02lld", centis / 360000, centis / 6000 % 60,
                  centis / 100 % 60, centis % 100);
    return buffer;
}

bool isCoverArt(const QJsonObject &stream)
{
    return stream.value(QLatin1String("disposition")).toObject().value(QLatin1String("attached_pic")).toInt() != 0;
}

std::string videoLine(const QJsonObject &stream)
{
    std::string size = "N/A";
    const int width = stream.value(QLatin1String("width")).toInt();
    const int height = stream.value(QLatin1String("height")).toInt();
    if (width > 0 && height > 0)
        size = std::to_string(width) + "x" + std::to_string(height);
    std::optional<double> fps = rational(stream, "avg_frame_rate");
    const std::optional<double> tbr = rational(stream, "r_frame_rate");
    // When avg_frame_rate is missing or 0/0, the fps field falls back to r_frame_rate, so both
    // fields can print the same number.
    if (!fps)
        fps = tbr;
    // The four leading fields are always written, with N/A in place of each missing value, so the
    // frame rate keeps its position on the line.
    return ": Video: " + fieldText(stream.value(QLatin1String("codec_name")).toString()) + ", "
        + fieldText(stream.value(QLatin1String("pix_fmt")).toString()) + ", " + size + ", " + kbps(bitRateOf(stream))
        + ", " + (fps ? rateText(*fps) + " fps" : std::string("N/A")) + ", "
        + (tbr ? rateText(*tbr) + " tbr" : std::string("N/A")) + " ";
}

std::string audioLine(const QJsonObject &stream)
{
    const auto rate = numberOf(stream, "sample_rate");
    std::string layout = fieldText(stream.value(QLatin1String("channel_layout")).toString());
    // Without a described layout, the name comes from the channel count: 1 gives mono, 2 gives
    // stereo and 6 gives "6 channels". A count of 0 keeps N/A.
    if (layout == "N/A") {
        if (const int channels = stream.value(QLatin1String("channels")).toInt(); channels > 0)
            layout = channels == 1 ? "mono" : channels == 2 ? "stereo" : std::to_string(channels) + " channels";
    }
    return ": Audio: " + fieldText(stream.value(QLatin1String("codec_name")).toString()) + ", "
        + (rate && *rate > 0 && *rate < 1e9 ? std::to_string(static_cast<long long>(*rate)) + " Hz"
                                            : std::string("N/A"))
        + ", " + layout + ", " + fieldText(stream.value(QLatin1String("sample_fmt")).toString()) + ", "
        + kbps(bitRateOf(stream)) + " ";
}

}  // namespace

bool hasVideo(const QJsonObject &ffprobe)
{
    for (const QJsonValue &value : ffprobe.value(QLatin1String("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        if (stream.value(QLatin1String("codec_type")).toString() == QLatin1String("video") && !isCoverArt(stream))
            return true;
    }
    return false;
}

std::vector<std::string> probeReport(const QJsonObject &ffprobe)
{
    const QJsonObject format = ffprobe.value(QLatin1String("format")).toObject();
    std::vector<std::string> lines;
    lines.push_back("Input #0, " + fieldText(format.value(QLatin1String("format_name")).toString()) + ":");
    std::string duration = "  Duration: " + durationText(format);
    // The start is added only when start_time parses as a number, and it is written with six
    // decimals, for example ", start: 0.000000".
    if (const auto start = numberOf(format, "start_time")) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, ", start: %.6f", *start);
        duration += buffer;
    }
    duration += ", bitrate: " + kbps(bitRateOf(format));
    lines.push_back(duration);

    for (const QJsonValue &value : ffprobe.value(QLatin1String("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        const QString type = stream.value(QLatin1String("codec_type")).toString();
        // The number after "0:" is the stream's own index, so leaving out cover art and other
        // streams can leave gaps in the numbering.
        const std::string id = "    Stream #0:" + std::to_string(stream.value(QLatin1String("index")).toInt());
        // Only video lines that are not cover art carry the [1011] marker the reader looks for.
        // Streams of other types, such as data or attachments, get no line.
        if (type == QLatin1String("video") && !isCoverArt(stream))
            lines.push_back(id + " [1011]" + videoLine(stream));
        else if (type == QLatin1String("audio"))
            lines.push_back(id + audioLine(stream));
        else if (type == QLatin1String("subtitle"))
            lines.push_back(id + ": Subtitle: " + fieldText(stream.value(QLatin1String("codec_name")).toString()));
    }
    return lines;
}

}  // namespace tw::encoder
