// SPDX-License-Identifier: GPL-2.0-or-later
#include "RangeStream.h"

#include "dvd/DvdPackets.h"

#include <array>

namespace tw::disc {

namespace {

constexpr int kSectorSize = 2048;

// A subpicture that shows nothing: its size, the offset of its one display
// control sequence, which (at delay 0, pointing at itself) only stops the
// display and ends.
constexpr std::array<unsigned char, 10> kEmptySubpicture{0x00, 0x0A, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x02, 0xFF};

void appendPts(QByteArray &out, std::uint32_t pts)
{
    const std::uint64_t p = pts;
    out.append(static_cast<char>(0x21 | ((p >> 29) & 0x0E)));
    out.append(static_cast<char>((p >> 22) & 0xFF));
    out.append(static_cast<char>(0x01 | ((p >> 14) & 0xFE)));
    out.append(static_cast<char>((p >> 7) & 0xFF));
    out.append(static_cast<char>(0x01 | ((p << 1) & 0xFE)));
}

void appendPacketStart(QByteArray &out, unsigned char code, int length)
{
    out.append(QByteArray::fromRawData("\0\0\1", 3));
    out.append(static_cast<char>(code));
    out.append(static_cast<char>(length >> 8));
    out.append(static_cast<char>(length & 0xFF));
}

}  // namespace

RangeStream::RangeStream(int subId) : m_subId(subId)
{
}

QByteArray RangeStream::leadSector(const unsigned char *firstSector) const
{
    const std::optional<std::uint32_t> start = vobuPictureStart(firstSector);
    if (m_subId < 0 || !start)
        return {};
    // The pack header of the first sector, with its clock: a pack of the
    // same moment.
    QByteArray sector(reinterpret_cast<const char *>(firstSector), 14 + (firstSector[13] & 0x07));
    QByteArray data;
    data.append(static_cast<char>(0x81));  // MPEG-2 PES, original
    data.append(static_cast<char>(0x80));  // a PTS follows
    data.append(static_cast<char>(5));
    appendPts(data, *start);
    data.append(static_cast<char>(m_subId));
    data.append(reinterpret_cast<const char *>(kEmptySubpicture.data()), kEmptySubpicture.size());
    appendPacketStart(sector, 0xBD, static_cast<int>(data.size()));
    sector.append(data);
    const int padding = kSectorSize - static_cast<int>(sector.size()) - 6;
    appendPacketStart(sector, 0xBE, padding);
    sector.append(QByteArray(padding, '\xff'));
    return sector;
}

void RangeStream::edit(unsigned char *sector)
{
    if (!m_firstPicture)
        m_firstPicture = vobuPictureStart(sector);
    forEachPacket(sector, [this, sector](const PesPacket &packet) {
        if (packet.stream == m_subId)
            m_subtitleSeen = true;
        if (!isAudioStream(packet.stream) || !m_firstPicture)
            return;
        bool &started = m_soundStarted[packet.stream];
        // A packet without a time continues the one before.
        if (!started && packet.pts)
            started = static_cast<std::int32_t>(*packet.pts - *m_firstPicture) >= 0;
        if (!started)
            blankPacket(sector, packet.offset);
    });
}

}  // namespace tw::disc
