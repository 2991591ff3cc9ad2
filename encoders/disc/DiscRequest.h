// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "PictureRules.h"
#include "dvd/DvdAddress.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace tw::disc {

// One run of the disc encoder as its command line asks for it:
//   mydvd.dll -y -i vts://01*1639*4793*0x81*0x20*//media/dvd -b 1200000 ... out.mp4
// Options are words beginning with "-", each with its value where it has
// one, in the grammar of both encoders (Invocation.h), legacy spellings
// modernised; "-i" introduces the disc address; the output path comes last.
struct DiscRequest {
    DvdAddress address;
    QStringList options;  // in ffmpeg's spelling, in the order given
    QString output;  // absolute path
    // "-dvd_audio all" and "-dvd_subtitle track" (DiscTracks.h), taken out
    // of the options.
    bool allAudio = false;
    bool subtitleTrack = false;
};

// The request, or an error text for the console.
std::optional<DiscRequest> parseDiscRequest(const QStringList &arguments, QString *error);

// ffmpeg's stream specifier for a DVD stream id in the MPEG program stream
// it reads: MPEG audio 0xC0..0xC7 is the PES stream 0x1C0.., the private
// stream 1 sub-streams (AC3, DTS, LPCM, subpictures) keep their ids.
QString ffmpegStreamSpecifier(int dvdId);

// A stream of the title set with what the output says of it: its ISO 639-2
// language and its title, empty when unknown.
struct DiscStream {
    int id = -1;
    QString language;
    QString title;
};

// What the run adds to the request once the title is known.
struct DiscPlan {
    // A plan of a title's subpicture colours alone: nothing else added.
    DiscPlan(const std::array<std::uint32_t, 16> &colours = {}) : palette(colours) { }

    // The title's subpicture colours, used when a subtitle is burned in.
    std::array<std::uint32_t, 16> palette;
    encoder::PictureFilters filters;
    // A silent track for a muxer that needs sound, when no audio is chosen.
    bool silentAudio = false;
    // An ffmetadata file of chapter marks to write into the output; empty
    // for none.
    QString chaptersFile;
    // The sound streams to convert, the first the default; none: the
    // address's audio stream, untagged.
    QList<DiscStream> audio;
    // The subtitle put in as a stream of its own (id -1: none), on a canvas
    // of the title set's frame size ("720x576").
    DiscStream subtitle;
    QString subtitleCanvas;
};

// How the output's sound is made.
enum class DiscAudio {
    Ffmpeg,  // ffmpeg encodes it (or there is none)
    AmrFile,  // an .amr file, encoded by us
    AmrContainer,  // an AMR-NB track encoded by us and muxed in
};

// The output's options as plain words (for PictureRules), its container
// (-f, else the extension), how its audio is made and the AMR-NB rate.
std::vector<std::string> outputWords(const DiscRequest &request);
QString outputFormat(const DiscRequest &request);
DiscAudio discAudio(const DiscRequest &request);
int amrBitRate(const DiscRequest &request);

// The length ffmpeg is given: the window's -t is whole seconds cut down, so
// the title's last fraction of a second would be lost; the sector range ends
// the input anyway, so the limit is the next whole second.
QString discLength(const QString &lengthText);

// The ffmpeg arguments (without the program) that convert the MPEG program
// stream on standard input, writing progress blocks to descriptor
// encoder::kProgressFd.
QStringList ffmpegArguments(const DiscRequest &request, const DiscPlan &plan);
// The AMR-NB run: the video (if videoTemp is not empty) to videoTemp, the
// chosen audio as 8 kHz mono s16le PCM to standard output.
QStringList amrDecodeArguments(const DiscRequest &request, const DiscPlan &plan, const QString &videoTemp);

}  // namespace tw::disc
