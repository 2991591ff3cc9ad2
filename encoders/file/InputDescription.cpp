// SPDX-License-Identifier: GPL-2.0-or-later
#include "InputDescription.h"

#include <QJsonArray>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/pixdesc.h>
#include <libavutil/samplefmt.h>
}

namespace tw::encoder {

namespace {

// Closes a context that avformat_open_input has filled. It is wrapped only after the open has
// succeeded, because a failed open frees the context itself and leaves the pointer null.
struct InputCloser {
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
using OpenInput = std::unique_ptr<AVFormatContext, InputCloser>;

// Frees each probe decoder when its Decoder goes out of scope, so decodersOpen releases one
// stream's decoder before making the next, on every early return as well.
struct DecoderFreer {
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
using Decoder = std::unique_ptr<AVCodecContext, DecoderFreer>;

// Owns the option dictionary passed to avformat_open_input. Copying is deleted so the dictionary
// is freed exactly once, and the destructor frees whatever entries the open left in it.
class Options {
public:
    Options() = default;
    Options(const Options &) = delete;
    Options &operator=(const Options &) = delete;
    ~Options() { av_dict_free(&m_options); }
    void set(const char *key, const char *value) { av_dict_set(&m_options, key, value, 0); }
    AVDictionary **get() { return &m_options; }

private:
    AVDictionary *m_options = nullptr;
};

// Builds the "address: reason" error line. When av_strerror has no text for the code, the negated
// AVERROR code is turned back into an errno value and described by strerror instead.
std::string failure(const std::string &address, int code)
{
    char reason[128];
    if (av_strerror(code, reason, sizeof reason) < 0)
        return address + ": " + std::strerror(AVUNERROR(code));
    return address + ": " + reason;
}

QString text(const char *value)
{
    return QString::fromUtf8(value);
}

// Joins numerator and denominator with the given separator: {16, 9} with ':' gives "16:9" and
// {30000, 1001} with '/' gives "30000/1001". The probe and the report split on these same
// characters.
QString rational(AVRational value, char separator)
{
    return QString::number(value.num) + QLatin1Char(separator) + QString::number(value.den);
}

// Times are "%f" of the tick count times the time base, which is how the
// report's rounding to hundredths sees them.
QString seconds(int64_t ticks, AVRational timeBase)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(ticks) * av_q2d(timeBase));
    return text(buffer);
}

QJsonObject tagsOf(const AVDictionary *metadata)
{
    QJsonObject tags;
    const AVDictionaryEntry *tag = nullptr;
    while ((tag = av_dict_get(metadata, "", tag, AV_DICT_IGNORE_SUFFIX)))
        tags.insert(text(tag->key), text(tag->value));
    return tags;
}

// The angle is written as an integer cut toward zero; a matrix that turns
// nothing into a direction (NaN) counts as no turn.
qint64 wholeDegrees(double angle)
{
    // For example, -90.4 gives -90 and 89.9 gives 89. The probe then takes the absolute value and
    // tests it for a quarter turn.
    return std::isfinite(angle) ? static_cast<qint64>(angle) : 0;
}

QJsonArray sideDataOf(const AVStream &stream)
{
    QJsonArray list;
    for (int i = 0; i < stream.nb_side_data; ++i) {
        const AVPacketSideData &data = stream.side_data[i];
        const char *name = av_packet_side_data_name(data.type);
        QJsonObject entry{{QStringLiteral("side_data_type"), text(name ? name : "unknown")}};
        // A rotation is read only from a display matrix that holds all nine 32-bit entries. A
        // shorter one is still listed by its type name, but with no rotation field.
        if (data.type == AV_PKT_DATA_DISPLAYMATRIX && data.size >= 9 * sizeof(int32_t)) {
            const auto *matrix = reinterpret_cast<const int32_t *>(data.data);
            entry.insert(QStringLiteral("rotation"), wholeDegrees(av_display_rotation_get(matrix)));
        }
        list.append(entry);
    }
    return list;
}

// Only the five known field orders get a name. Any other value, unknown included, returns nullptr,
// so the caller leaves field_order out and the probe counts the stream as not interlaced.
const char *fieldOrderName(AVFieldOrder order)
{
    switch (order) {
    case AV_FIELD_PROGRESSIVE: return "progressive";
    case AV_FIELD_TT: return "tt";
    case AV_FIELD_BB: return "bb";
    case AV_FIELD_TB: return "tb";
    case AV_FIELD_BT: return "bt";
    default: return nullptr;
    }
}

void describeVideo(AVFormatContext &input, AVStream &stream, QJsonObject &description)
{
    const AVCodecParameters &codec = *stream.codecpar;
    description.insert(QStringLiteral("width"), codec.width);
    description.insert(QStringLiteral("height"), codec.height);
    // The guessed ratio has a zero numerator when neither the stream nor the codec states a pixel
    // shape. The field is then left out and the probe takes square pixels.
    if (const AVRational pixel = av_guess_sample_aspect_ratio(&input, &stream, nullptr); pixel.num != 0)
        description.insert(QStringLiteral("sample_aspect_ratio"), rational(pixel, ':'));
    if (const char *format = av_get_pix_fmt_name(static_cast<AVPixelFormat>(codec.format)))
        description.insert(QStringLiteral("pix_fmt"), text(format));
    if (const char *order = fieldOrderName(codec.field_order))
        description.insert(QStringLiteral("field_order"), text(order));
}

void describeAudio(const AVCodecParameters &codec, QJsonObject &description)
{
    if (const char *format = av_get_sample_fmt_name(static_cast<AVSampleFormat>(codec.format)))
        description.insert(QStringLiteral("sample_fmt"), text(format));
    // The sample rate is written as a string and the channel count as a number; numberOf in the
    // report reads either form.
    description.insert(QStringLiteral("sample_rate"), QString::number(codec.sample_rate));
    description.insert(QStringLiteral("channels"), codec.ch_layout.nb_channels);
    // Only a layout with a known channel order is described. An unspecified order leaves the field
    // out, and the report then names the layout from the channel count.
    if (codec.ch_layout.order != AV_CHANNEL_ORDER_UNSPEC) {
        // The same room as ffprobe's: a longer description is cut there.
        char layout[128];
        av_channel_layout_describe(&codec.ch_layout, layout, sizeof layout);
        description.insert(QStringLiteral("channel_layout"), text(layout));
    }
}

QJsonObject streamOf(AVFormatContext &input, AVStream &stream)
{
    const AVCodecParameters &codec = *stream.codecpar;
    // The index, the three rates and the disposition are always present. The codec name and type,
    // the bit rate, the tags and the side data appear only when the library knows them or the
    // stream carries any.
    QJsonObject description{{QStringLiteral("index"), stream.index}};
    if (const AVCodecDescriptor *descriptor = avcodec_descriptor_get(codec.codec_id))
        description.insert(QStringLiteral("codec_name"), text(descriptor->name));
    if (const char *type = av_get_media_type_string(codec.codec_type))
        description.insert(QStringLiteral("codec_type"), text(type));
    if (codec.codec_type == AVMEDIA_TYPE_VIDEO)
        describeVideo(input, stream, description);
    else if (codec.codec_type == AVMEDIA_TYPE_AUDIO)
        describeAudio(codec, description);
    description.insert(QStringLiteral("r_frame_rate"), rational(stream.r_frame_rate, '/'));
    description.insert(QStringLiteral("avg_frame_rate"), rational(stream.avg_frame_rate, '/'));
    description.insert(QStringLiteral("time_base"), rational(stream.time_base, '/'));
    if (codec.bit_rate > 0)
        description.insert(QStringLiteral("bit_rate"), QString::number(codec.bit_rate));
    description.insert(
        QStringLiteral("disposition"),
        QJsonObject{{QStringLiteral("attached_pic"), (stream.disposition & AV_DISPOSITION_ATTACHED_PIC) != 0 ? 1 : 0}});
    if (stream.metadata)
        description.insert(QStringLiteral("tags"), tagsOf(stream.metadata));
    if (stream.nb_side_data > 0)
        description.insert(QStringLiteral("side_data_list"), sideDataOf(stream));
    return description;
}

QJsonObject formatOf(const AVFormatContext &input)
{
    QJsonObject format{{QStringLiteral("format_name"), text(input.iformat->name)}};
    // start_time and duration are in AV_TIME_BASE units, which av_get_time_base_q turns into
    // seconds. An unset value (AV_NOPTS_VALUE) leaves the field out, and the report prints N/A for
    // it.
    if (input.start_time != AV_NOPTS_VALUE)
        format.insert(QStringLiteral("start_time"), seconds(input.start_time, av_get_time_base_q()));
    if (input.duration != AV_NOPTS_VALUE)
        format.insert(QStringLiteral("duration"), seconds(input.duration, av_get_time_base_q()));
    if (input.bit_rate > 0)
        format.insert(QStringLiteral("bit_rate"), QString::number(input.bit_rate));
    if (input.metadata)
        format.insert(QStringLiteral("tags"), tagsOf(input.metadata));
    return format;
}

// ffprobe gives up on an input one of whose decoders will not open, so a
// conversion is not started on it either.
bool decodersOpen(const AVFormatContext &input, std::string &error)
{
    for (unsigned i = 0; i < input.nb_streams; ++i) {
        const AVStream &stream = *input.streams[i];
        // A stream whose codec could not be identified stays AV_CODEC_ID_PROBE and is skipped, as
        // is a stream with no decoder available. Only a decoder that exists and then fails to open
        // stops the description.
        if (stream.codecpar->codec_id == AV_CODEC_ID_PROBE)
            continue;
        const AVCodec *codec = avcodec_find_decoder(stream.codecpar->codec_id);
        if (!codec)
            continue;
        const Decoder decoder(avcodec_alloc_context3(codec));
        // A failed allocation and a failed parameter copy are both reported as out of memory.
        if (!decoder || avcodec_parameters_to_context(decoder.get(), stream.codecpar) < 0) {
            error = "out of memory";
            return false;
        }
        decoder->pkt_timebase = stream.time_base;
        if (avcodec_open2(decoder.get(), codec, nullptr) < 0) {
            error = "the decoder of stream " + std::to_string(stream.index) + " cannot be opened";
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<QJsonObject> describeInput(const std::string &address, std::string &error)
{
    // Like "ffprobe -v error": a damaged file's complaints reach the console,
    // the libraries' chatter does not.
    av_log_set_level(AV_LOG_ERROR);
    // Log level and flags apply to the whole process and are set again on each call, so every
    // input of a probe list is read with the same settings.
    av_log_set_flags(AV_LOG_SKIP_REPEATED);

    Options options;
    // Every program of an MPEG-TS file is read, as ffprobe does; reading stops
    // at the default probe size, so a damaged or endless input cannot keep us.
    options.set("scan_all_pmts", "1");
    options.set("probesize", "5000000");
    AVFormatContext *opened = nullptr;
    if (const int code = avformat_open_input(&opened, address.c_str(), nullptr, options.get()); code < 0) {
        error = failure(address, code);
        return std::nullopt;
    }
    const OpenInput input(opened);
    // This step fills in stream parameters such as size, pixel format and frame rates. A file that
    // opens but fails here gets no description.
    if (const int code = avformat_find_stream_info(input.get(), nullptr); code < 0) {
        error = failure(address, code);
        return std::nullopt;
    }
    // The decoder's message is given the same "address: " prefix that failure() adds, so every
    // error line has one shape.
    if (!decodersOpen(*input, error)) {
        error = address + ": " + error;
        return std::nullopt;
    }

    QJsonArray streams;
    for (unsigned i = 0; i < input->nb_streams; ++i)
        streams.append(streamOf(*input, *input->streams[i]));
    return QJsonObject{{QStringLiteral("format"), formatOf(*input)}, {QStringLiteral("streams"), streams}};
}

}  // namespace tw::encoder
