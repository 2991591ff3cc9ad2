// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "IfoContents.h"

#include <optional>

namespace tw {

// Reads a title-set IFO file with libdvdread; empty when the disc or the IFO
// (and its backup copy) cannot be read.
std::optional<IfoContents> readIfoContents(const QString &ifoPath);

// Marks the chains whose first sectors in the title set's VOB files are
// scrambled: an encrypted disc that libdvdread reads without libdvdcss.
void markScrambledChains(const QString &ifoPath, IfoContents &contents);

// The MPEG-PS stream id of an audio stream numbered `number` (0..7) in a
// program chain, by the DVD audio format code: AC3 0x80, MPEG 0xC0,
// LPCM 0xA0, DTS 0x88.
int audioStreamId(int audioFormat, int number);

// A DVD subpicture colour (0x00YYCrCb) as 0xRRGGBB.
std::uint32_t ycrcbToRgb(std::uint32_t ycrcb);

}  // namespace tw
