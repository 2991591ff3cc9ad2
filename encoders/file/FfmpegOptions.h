// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AmrConversion.h"
#include "Invocation.h"

#include <string>
#include <vector>

namespace tw::encoder {

// What kind of run the output asks for.
enum class OutputKind {
    Media,  // ffmpeg writes it alone
    Picture,  // a single still picture (image2)
    AmrFile,  // an .amr file: the frames are encoded here
    AmrContainer,  // a container whose AMR-NB track is encoded here and muxed in
};

// The caller's options turned into today's ffmpeg spellings, with the paths
// made safe: inputs become "file:" + absolute path (so a name with a leading
// "-" or a colon is always a local file), the output an absolute path.
struct Request {
    std::vector<Option> options;
    std::string output;
    OutputKind kind = OutputKind::Media;
    std::string format;  // the output's container: -f, else from its extension
    bool formatGiven = false;  // by -f
    int amrBitRate = 12200;
    // Set once the input is known: the video filters that go first (see
    // PictureRules.h), a silent track for a muxer that needs audio from an
    // input without any, and no audio at all for a 3GPP file from an input
    // without any.
    std::string videoFilters;
    bool silentAudio = false;
    bool dropAudio = false;

    int lastInputIndex() const { return encoder::lastInputIndex(options); }
    std::string input() const;
    bool overwrite() const;  // "-y" given
    bool videoDisabled() const;
    bool audioDisabled() const;
    // The output options as words, in their order.
    std::vector<std::string> outputWords() const;
};

std::string absolutePath(const std::string &path);
std::string lowerExtension(const std::string &path);

Request makeRequest(const Invocation &invocation);

// Argument vectors for ffmpeg (without the program). The progress of every
// conversion run goes to file descriptor progressFd as key=value blocks.
std::vector<std::string> mediaArguments(const Request &request, int progressFd);
// One run that writes the video (if videoTemp is not empty) and decodes the
// audio to 8 kHz mono s16le PCM on standard output.
std::vector<std::string> amrDecodeArguments(const Request &request, int progressFd, const std::string &videoTemp);
// The mux run's output options besides the stream copy.
std::vector<std::string> amrMuxOptions(const Request &request);

}  // namespace tw::encoder
