// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace tw {

// Looks into one 2048-byte sector of a DVD's MPEG program stream.

// A navigation pack starts every VOBU: decoding can begin there.
bool isNavPack(const unsigned char *sector);

// The presentation time (90 kHz) of the first picture of the VOBU that a
// navigation pack starts; empty for any other sector.
std::optional<std::uint32_t> vobuPictureStart(const unsigned char *sector);

// How far (seconds) into its cell the VOBU that a navigation pack starts
// lies; empty for any other sector.
std::optional<double> vobuCellElapsed(const unsigned char *sector);

// Whether a packet of the sector is marked scrambled (its PES scrambling
// control bits set): what an encrypted disc read without decryption gives.
bool sectorIsScrambled(const unsigned char *sector);

// One PES packet of a sector.
struct PesPacket {
    int offset = 0;  // of its start code in the sector
    // The DVD stream id: the sub-stream of private stream 1 (AC3 0x80..,
    // DTS 0x88.., LPCM 0xA0.., subpictures 0x20..), else the PES id (MPEG
    // audio 0xC0.., video 0xE0..).
    int stream = 0;
    std::optional<std::uint32_t> pts;  // 90 kHz
};

// Calls `visit` for each PES packet of the sector, in order.
void forEachPacket(const unsigned char *sector, const std::function<void(const PesPacket &)> &visit);

// Whether a DVD stream id names sound: AC3, DTS, LPCM or MPEG audio.
bool isAudioStream(int stream);

// Turns the packet at `offset` into padding, which every reader skips.
void blankPacket(unsigned char *sector, int offset);

}  // namespace tw
