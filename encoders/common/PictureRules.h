// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tw::encoder {

// What the output options ask of the picture: the frame (-s WxH, with
// -aspect its display shape) and whether a disc format (-target vcd, svcd,
// dvd and their pal-, ntsc- and film- forms, or -f vcd/svcd/dvd) sets its own
// rules. Later options win over earlier ones, as in ffmpeg.
struct OutputPicture {
    int width = 0;  // 0: no frame size given
    int height = 0;
    std::string aspectText;  // -aspect as given, empty when not given
    bool discTarget = false;
    bool interlacedTarget = false;  // SVCD and DVD keep fields
};
OutputPicture outputPicture(const std::vector<std::string> &outputOptions);

// "16:9", "4/3", "1.3333": the ratio, if the text is one.
std::optional<double> ratioOf(const std::string &text);

// The filters that go before whatever the caller's own video filters do.
struct PictureFilters {
    std::string deinterlace;  // "bwdif", or empty
    std::string shape;  // scale, pad and the frame's aspect, or empty

    // The two joined with a comma, and then `after` if any.
    std::string chain(const std::string &after = {}) const;
};

// Interlaced sources are deinterlaced with bwdif unless the output is an
// interlaced disc format. When the source's display aspect differs from the
// frame's by more than 2 %, the picture is scaled to fit inside the frame and
// padded with black (letterbox or pillarbox); disc formats keep their own
// rules. sourceAspect is unknown for a source that cannot be probed.
PictureFilters pictureFilters(const OutputPicture &output, std::optional<double> sourceAspect, bool interlaced);

}  // namespace tw::encoder
