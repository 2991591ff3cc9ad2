// SPDX-License-Identifier: GPL-2.0-or-later
#include "DvdPackets.h"

namespace tw {

namespace {

constexpr int kSectorSize = 2048;
constexpr unsigned char kPrivateStream1 = 0xBD;
constexpr unsigned char kPaddingStream = 0xBE;
constexpr unsigned char kPrivateStream2 = 0xBF;
// The navigation pack's presentation control packet: its VOBU's first
// picture time lies 13 bytes into the data, after the sub-stream byte.
constexpr int kPciPictureStart = 6 + 1 + 12;
// ... and the VOBU's time since its cell began (BCD hours, minutes, seconds,
// frames with the frame rate in the two high bits) 25 bytes in.
constexpr int kPciCellElapsed = 6 + 1 + 24;

bool startCode(const unsigned char *p, unsigned char code)
{
    // Compares the three-byte start-code prefix 00 00 01 and the id byte that follows it; the
    // caller must make sure four bytes are readable at p.
    return p[0] == 0 && p[1] == 0 && p[2] == 1 && p[3] == code;
}

// Where the first packet after the pack header starts, or -1.
int afterPackHeader(const unsigned char *sector)
{
    // The top two bits 01 of the byte after the pack start code mark an MPEG-2 pack header, the
    // only kind a DVD uses; anything else gives -1, so the other functions report nothing for such
    // a sector.
    if (!startCode(sector, 0xBA) || (sector[4] & 0xC0) != 0x40)
        return -1;
    // The fixed MPEG-2 pack header is 14 bytes, followed by as many stuffing bytes as the low
    // three bits of byte 13 say: with no stuffing the first packet starts at 14.
    return 14 + (sector[13] & 0x07);
}

std::uint32_t bigEndian32(const unsigned char *p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16
        | static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Packets that carry the MPEG-2 PES header (flags, header length, PTS).
bool hasPesHeader(unsigned char code)
{
    return code == kPrivateStream1 || (code >= 0xC0 && code <= 0xEF);
}

}  // namespace

bool isNavPack(const unsigned char *sector)
{
    const int at = afterPackHeader(sector);
    // A system header right after the pack header is what marks a navigation pack here; the bound
    // keeps its four start-code bytes inside the sector.
    return at >= 0 && at + 4 <= kSectorSize && startCode(sector + at, 0xBB);
}

namespace {

// Where the navigation pack's presentation control packet starts, or -1.
int pciPacket(const unsigned char *sector)
{
    if (!isNavPack(sector))
        return -1;
    const int system = afterPackHeader(sector);
    // Skips the system header: 6 bytes of start code and length, plus the length it gives, so the
    // next packet, the PCI, starts there.
    const int pci = system + 6 + ((sector[system + 4] << 8) | sector[system + 5]);
    // The PCI must be a private stream 2 packet whose sub-stream byte is 0, and long enough to
    // hold the elapsed-time field read by vobuCellElapsed, which is the furthest field either
    // caller reads.
    if (pci + kPciCellElapsed + 4 > kSectorSize || !startCode(sector + pci, kPrivateStream2) || sector[pci + 6] != 0)
        return -1;
    return pci;
}

}  // namespace

std::optional<std::uint32_t> vobuPictureStart(const unsigned char *sector)
{
    const int pci = pciPacket(sector);
    if (pci < 0)
        return std::nullopt;
    // The first-picture time is stored big-endian, unlike the little-endian cell records of
    // IfoContents.
    return bigEndian32(sector + pci + kPciPictureStart);
}

std::optional<double> vobuCellElapsed(const unsigned char *sector)
{
    const int pci = pciPacket(sector);
    if (pci < 0)
        return std::nullopt;
    const unsigned char *t = sector + pci + kPciCellElapsed;
    const auto bcd = [](unsigned char v) { return (v >> 4) * 10 + (v & 0x0f); };
    // Example: bytes 01 23 45 50 give 1 h, 23 min and 45 s; the frame byte's high bits 01 select
    // 25 fps and its low bits 0x10 give 10 frames, so the result is 3600 + 1380 + 45 + 0.4 =
    // 5025.4 seconds. Any other rate code is read as 29.97 fps.
    const double rate = (t[3] >> 6) == 1 ? 25.0 : 30000.0 / 1001;
    return bcd(t[0]) * 3600.0 + bcd(t[1]) * 60.0 + bcd(t[2]) + bcd(t[3] & 0x3f) / rate;
}

void forEachPacket(const unsigned char *sector, const std::function<void(const PesPacket &)> &visit)
{
    int at = afterPackHeader(sector);
    if (at < 0)
        return;
    // The walk stops at the first bytes that are not a start code, which ends the sector's packets
    // at trailing garbage or at the sector's end.
    while (at + 6 <= kSectorSize && sector[at] == 0 && sector[at + 1] == 0 && sector[at + 2] == 1) {
        const unsigned char code = sector[at + 3];
        // The PES length counts the bytes after the length field, so the next packet begins 6 +
        // length bytes further on.
        const int length = (sector[at + 4] << 8) | sector[at + 5];
        PesPacket packet;
        packet.offset = at;
        packet.stream = code;
        // The 10 in the two high bits of the first flags byte marks an MPEG-2 PES header; only
        // then are its header-length byte and PTS flag read.
        if (hasPesHeader(code) && at + 9 <= kSectorSize && (sector[at + 6] & 0xC0) == 0x80) {
            // The payload starts after the 9 fixed bytes and the optional header fields whose
            // length byte 8 gives.
            const int data = at + 9 + sector[at + 8];
            if ((sector[at + 7] & 0x80) && at + 14 <= kSectorSize) {
                const unsigned char *p = sector + at + 9;
                // Puts the PTS back together from its five bytes, dropping the marker bit that
                // ends each of its three parts.
                packet.pts = static_cast<std::uint32_t>((p[0] >> 1) & 0x07) << 30
                    | static_cast<std::uint32_t>(p[1]) << 22 | static_cast<std::uint32_t>(p[2] >> 1) << 15
                    | static_cast<std::uint32_t>(p[3]) << 7 | static_cast<std::uint32_t>(p[4] >> 1);
            }
            if (code == kPrivateStream1) {
                // A private stream 1 packet whose payload would start past the sector ends the
                // walk before its sub-stream byte would be read outside the sector.
                if (data >= kSectorSize)
                    return;
                // For private stream 1 the reported stream is the sub-stream id, the first payload
                // byte (e.g. 0x80 for the first AC3 track).
                packet.stream = sector[data];
            }
        }
        visit(packet);
        // Padding and other packets without a PES header are still visited, with their own id as
        // stream and no PTS.
        at += 6 + length;
    }
}

bool sectorIsScrambled(const unsigned char *sector)
{
    bool scrambled = false;
    forEachPacket(sector, [sector, &scrambled](const PesPacket &packet) {
        // Reads the id from the sector rather than packet.stream, because for private stream 1
        // packet.stream already holds the sub-stream id.
        const unsigned char code = sector[packet.offset + 3];
        // Bits 0x30 of the flags byte are the PES scrambling control; any nonzero value counts as
        // scrambled.
        if (hasPesHeader(code) && packet.offset + 7 <= kSectorSize && (sector[packet.offset + 6] & 0xC0) == 0x80
            && (sector[packet.offset + 6] & 0x30) != 0)
            scrambled = true;
    });
    return scrambled;
}

bool isAudioStream(int stream)
{
    return (stream >= 0x80 && stream <= 0x8F) || (stream >= 0xA0 && stream <= 0xA7)
        || (stream >= 0xC0 && stream <= 0xDF);
}

void blankPacket(unsigned char *sector, int offset)
{
    // Only the id byte changes; the length field stays, so forEachPacket and any demuxer still
    // step over the packet to the next one.
    sector[offset + 3] = kPaddingStream;
}

}  // namespace tw
