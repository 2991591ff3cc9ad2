// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "ProgressReport.h"

#include <functional>
#include <string>
#include <vector>

namespace tw::encoder {

// Debian's ffmpeg cannot encode AMR-NB, so both encoder programs encode it
// here with libopencore-amrnb: ffmpeg decodes the audio to 8 kHz mono PCM on
// a pipe, from which the frames are made.
//
// An .amr output is written by us (created when the first frames are ready,
// so that a run that fails early leaves nothing). For a container, the same
// ffmpeg run writes the video to a working file beside the output, the AMR
// track goes to a second one, and a quick second run copies both into the
// output. The working files, OUTPUT.video-XXXXXX.EXT and
// OUTPUT.audio-XXXXXX.amr (OUTPUT cut when long: WorkingFileName.h), are
// removed however the run ends, short of SIGKILL.
struct AmrJob {
    std::string ffmpeg;
    std::string who;  // our program's name, for messages
    std::string output;  // absolute path
    bool overwrite = false;
    int bitRate = 12200;
    bool amrFile = false;  // an .amr file, else a container
    bool withVideo = false;  // a container with a video track
    std::string videoExtension;  // of the video working file
    // The decode run: writes the video to videoTemp (when not empty) and the
    // audio as s16le PCM to pipe:1, its progress to kProgressFd.
    std::function<std::vector<std::string>(const std::string &videoTemp)> decodeArguments;
    // Options of the mux run's output besides the stream copy (-f, -movflags).
    std::vector<std::string> muxOptions;
    ProgressReport::Hundredths hundredths = ProgressReport::Hundredths::Rounded;
    // Writes the decode run's standard input, when the source comes from us.
    std::function<void(int fd)> feedInput;
};

// 0 when the output was written; otherwise non-zero (ffmpeg's code where it
// failed, 128 + the signal when we were asked to stop).
int convertAmr(const AmrJob &job);

// The mux run's arguments: the AMR track (and the video, if any) copied into
// the output.
std::vector<std::string> amrMuxArguments(const std::string &videoTemp, const std::string &amrTemp,
                                         const std::vector<std::string> &muxOptions, bool overwrite,
                                         const std::string &output);

// Codec names that mean AMR-NB, and containers whose default audio is AMR-NB.
bool isAmrNbCodec(const std::string &codec);
bool amrByDefault(const std::string &format);
// The AMR-NB mode rate nearest to a bit-rate text such as "7400" or "12.2k".
int nearestAmrRate(const std::string &bitRate);

}  // namespace tw::encoder
