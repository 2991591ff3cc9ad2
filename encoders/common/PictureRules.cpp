// SPDX-License-Identifier: GPL-2.0-or-later
#include "PictureRules.h"

#include <cmath>
#include <cstdlib>

namespace tw::encoder {

namespace {

// Differences below this are rounding of a frame size, not another shape.
constexpr double kShapeTolerance = 0.02;

bool isDiscKind(const std::string &kind)
{
    return kind == "vcd" || kind == "svcd" || kind == "dvd";
}

// "pal-dvd" -> "dvd".
std::string targetKind(const std::string &target)
{
    const size_t dash = target.find('-');
    return dash == std::string::npos ? target : target.substr(dash + 1);
}

int even(double value)
{
    // Rounds to the nearest even number, with 2 as the lowest result. For example, 405.0 becomes
    // lround(202.5) = 203, times 2 = 406.
    return std::max(2, static_cast<int>(std::lround(value / 2)) * 2);
}

// A colon separates a filter's options; ffmpeg takes "16/9" as the same ratio.
std::string darText(std::string aspect)
{
    for (char &c : aspect) {
        if (c == ':')
            c = '/';
    }
    return aspect;
}

}  // namespace

std::optional<double> ratioOf(const std::string &text)
{
    // Only the first ':' or '/' splits the text. Anything after it must parse as a single number.
    const size_t separator = text.find_first_of(":/");
    char *end = nullptr;
    if (separator == std::string::npos) {
        const double value = std::strtod(text.c_str(), &end);
        // The whole text must be a number greater than zero, and the !(value > 0) form also
        // rejects NaN. For example, "1.3333" gives 1.3333 and "abc" gives nullopt.
        if (end == text.c_str() || *end != '\0' || !(value > 0))
            return std::nullopt;
        return value;
    }
    const std::string numText = text.substr(0, separator);
    const std::string denText = text.substr(separator + 1);
    const double num = std::strtod(numText.c_str(), &end);
    if (end == numText.c_str() || *end != '\0')
        return std::nullopt;
    const double den = std::strtod(denText.c_str(), &end);
    // For example, "16:9" gives about 1.778, while "16:0", "16:" and ":9" give nullopt.
    if (end == denText.c_str() || *end != '\0' || !(num > 0) || !(den > 0))
        return std::nullopt;
    return num / den;
}

OutputPicture outputPicture(const std::vector<std::string> &outputOptions)
{
    OutputPicture picture;
    // Every word is tried as a name with the next word as its value, so later options overwrite
    // earlier ones.
    for (size_t i = 0; i + 1 < outputOptions.size(); ++i) {
        const std::string &name = outputOptions[i];
        const std::string &value = outputOptions[i + 1];
        if (name == "-s") {
            const size_t x = value.find('x');
            const int width = x == std::string::npos ? 0 : std::atoi(value.substr(0, x).c_str());
            const int height = x == std::string::npos ? 0 : std::atoi(value.substr(x + 1).c_str());
            // Any -s that is not a positive WxH, such as "0x576" or "hd720", resets the frame size
            // to none rather than keeping an earlier one.
            picture.width = width > 0 && height > 0 ? width : 0;
            picture.height = width > 0 && height > 0 ? height : 0;
        } else if (name == "-aspect") {
            picture.aspectText = value;
        } else if (name == "-target" || name == "-f") {
            const std::string kind = name == "-target" ? targetKind(value) : value;
            if (isDiscKind(kind)) {
                picture.discTarget = true;
                picture.interlacedTarget = kind != "vcd";
            } else if (name == "-target") {
                picture.discTarget = false;
                picture.interlacedTarget = false;
            }
        }
    }
    return picture;
}

std::string PictureFilters::chain(const std::string &after) const
{
    std::string text;
    for (const std::string *part : {&deinterlace, &shape, &after}) {
        if (part->empty())
            continue;
        text += (text.empty() ? "" : ",") + *part;
    }
    return text;
}

PictureFilters pictureFilters(const OutputPicture &output, std::optional<double> sourceAspect, bool interlaced)
{
    PictureFilters filters;
    // Deinterlacing is decided before, and apart from, any of the shape checks below.
    if (interlaced && !output.interlacedTarget)
        filters.deinterlace = "bwdif";
    // There is no shape filter for disc formats, without -s, or when the source aspect is unknown
    // or not positive.
    if (output.discTarget || output.width <= 0 || !sourceAspect || !(*sourceAspect > 0))
        return filters;
    const std::optional<double> given = ratioOf(output.aspectText);
    // An -aspect that cannot be parsed falls back to the frame's own width over height, as if it
    // had square pixels.
    const double frameAspect = given ? *given : static_cast<double>(output.width) / output.height;
    const double source = *sourceAspect;
    if (std::abs(source / frameAspect - 1) <= kShapeTolerance)
        return filters;
    int width = output.width;
    int height = output.height;
    // Example: a 720x576 frame with -aspect 4:3 and a 16/9 source. Height becomes min(576,
    // even(576 × 1.3333 / 1.7778 = 432)) = 432, giving a letterbox.
    if (source > frameAspect)
        height = std::min(output.height, even(output.height * frameAspect / source));
    else
        width = std::min(output.width, even(output.width * source / frameAspect));
    // Continuing the example, top = (576 − 432) / 2 = 72, which is kept even by the /2*2, and left
    // = 0. This gives "scale=720:432,pad=720:576:0:72:black,setdar=4/3".
    const int left = (output.width - width) / 2 / 2 * 2;
    const int top = (output.height - height) / 2 / 2 * 2;
    // scale keeps the display shape by changing the sample aspect; the frame's
    // own shape is set again once the black bars are there.
    filters.shape = "scale=" + std::to_string(width) + ":" + std::to_string(height) + ",pad="
        + std::to_string(output.width) + ":" + std::to_string(output.height) + ":" + std::to_string(left) + ":"
        + std::to_string(top) + ":black," + (given ? "setdar=" + darText(output.aspectText) : std::string("setsar=1"));
    return filters;
}

}  // namespace tw::encoder
