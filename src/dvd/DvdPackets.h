#pragma once

namespace tw {

// Looks into one 2048-byte sector of a DVD's MPEG program stream.

// A navigation pack starts every VOBU: decoding can begin there.
bool isNavPack(const unsigned char *sector);

// Whether the sector holds a packet of private stream 1 sub-stream `id`
// (AC3 0x80.., DTS 0x88.., LPCM 0xA0.., subpictures 0x20..) or, for
// 0xC0..0xDF, an MPEG audio packet of that stream.
bool sectorHasStream(const unsigned char *sector, int id);

}  // namespace tw
