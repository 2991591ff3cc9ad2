#pragma once

#include "dvd/DvdAddress.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace tw::disc {

// One run of the disc encoder as its command line asks for it:
//   mydvd.dll -y -i vts://01*1639*4793*0x81*0x20*//media/dvd -b 1200000 ... out.mp4
// Options are words beginning with "-", each with its value where it has
// one; "-i" introduces the disc address; the output path comes last.
struct DiscRequest {
    DvdAddress address;
    QStringList options;  // in ffmpeg's spelling, in the order given
    QString output;       // absolute path
};

// The request, or an error text for the console.
std::optional<DiscRequest> parseDiscRequest(const QStringList &arguments, QString *error);

// The legacy spellings turned into ffmpeg 5.1's: -b is the video rate
// (-b:v), -ab the audio rate (-b:a); everything else as it is.
QString modernOption(const QString &option);

// ffmpeg's stream specifier for a DVD stream id in the MPEG program stream
// it reads: MPEG audio 0xC0..0xC7 is the PES stream 0x1C0.., the private
// stream 1 sub-streams (AC3, DTS, LPCM, subpictures) keep their ids.
QString ffmpegStreamSpecifier(int dvdId);

// The ffmpeg arguments (without the program) that convert the MPEG program
// stream on standard input, writing progress blocks to standard output.
// `palette` is the title's subpicture colours, used when a subtitle is
// burned in.
QStringList ffmpegArguments(const DiscRequest &request, const std::array<std::uint32_t, 16> &palette);

}  // namespace tw::disc
