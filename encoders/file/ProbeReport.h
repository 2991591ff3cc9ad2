// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QJsonObject>

#include <string>
#include <vector>

namespace tw::encoder {

// The probe report of an input, made from ffprobe's JSON (-show_format
// -show_streams), in the classic console layout that our probe reader parses:
//
//   Input #0, mov,mp4,m4a,3gp,3g2,mj2:
//     Duration: 00:00:03.00, start: 0.000000, bitrate: 916 kb/s
//     Stream #0:0 [1011]: Video: h264, yuv420p, 640x480, 777 kb/s, 25 fps, 25 tbr
//     Stream #0:1: Audio: aac, 48000 Hz, stereo, fltp, 128 kb/s
//
// The reader takes the 8 characters after "Duration: ", the number before the
// first " kb/s" of a line, the codec up to the first comma after "Video:" or
// "Audio:", the sample rate and channel layout as the first two fields after
// that comma, the frame size at the first lower-case "x" after "Video:" on a
// line with the marker "1011", and the frame rate as what follows the third
// field after the codec. So: no field before the frame size holds a lower-case
// "x" or a comma, a missing value is written as "N/A" (never with " kb/s"), a
// video line keeps its four leading fields even when values are missing, the
// file's name and tags are left out (they could hold any of those words), and
// stream lines end with a blank, because the reader drops a line's last
// character. Attached pictures (cover art) are not streams to convert and are
// left out.
std::vector<std::string> probeReport(const QJsonObject &ffprobe);

// True when the input has a video stream other than cover art.
bool hasVideo(const QJsonObject &ffprobe);

}  // namespace tw::encoder
