// SPDX-License-Identifier: GPL-2.0-or-later
#include "DvdPlayStream.h"

#include "dvd/DvdPackets.h"

#include <QByteArray>
#include <iterator>

namespace tw {

namespace {

// MPEG presentation times tick at 90 kHz; a ptm of 45000 is 0.5 seconds.
constexpr double kClock = 90000.0;
// A title may begin inside a VOBU; its first navigation pack lies within
// the next few hundred sectors.
constexpr qint64 kStartSearchSectors = 1024;

std::uint32_t bigEndian32(const unsigned char *p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

void DvdNavIndex::add(std::uint32_t sector, std::uint32_t ptm)
{
    const std::lock_guard guard(m_lock);
    // Keyed by start time so that sectorAt can search by time; a repeated ptm keeps the sector
    // seen last.
    m_sectorsByPtm[ptm] = sector;
}

std::optional<double> DvdNavIndex::startSeconds() const
{
    const std::lock_guard guard(m_lock);
    if (!m_startPtm)
        return std::nullopt;
    return *m_startPtm / kClock;
}

void DvdNavIndex::setStart(std::uint32_t ptm)
{
    const std::lock_guard guard(m_lock);
    m_startPtm = ptm;
}

std::int32_t DvdNavIndex::sectorAt(double seconds, std::int32_t fallback) const
{
    const std::lock_guard guard(m_lock);
    const double ticks = seconds * kClock;
    // Negative times and an empty index give the fallback.
    if (ticks < 0 || m_sectorsByPtm.empty())
        return fallback;
    // upper_bound finds the first VOBU starting after the time, and the entry before it is the
    // VOBU playing. With entries at 0 and 45000 ticks, 0.7 s (63000 ticks) yields the 45000 entry;
    // a time before the first entry reaches begin() and gives the fallback.
    auto after = m_sectorsByPtm.upper_bound(static_cast<std::uint32_t>(ticks));
    if (after == m_sectorsByPtm.begin())
        return fallback;
    return static_cast<std::int32_t>(std::prev(after)->second);
}

std::optional<std::uint32_t> navPackStartPtm(const unsigned char *sector)
{
    if (!isNavPack(sector))
        return std::nullopt;
    // Pack header, system header, then the PCI packet: its general
    // information follows the packet header and the sub-stream byte, and
    // holds the VOBU's start time after 12 bytes.
    int at = 14 + (sector[13] & 0x07);
    // Skips the system header: 6 bytes of start code and length, then the length it states.
    at += 6 + ((sector[at + 4] << 8) | sector[at + 5]);
    // The PCI fields must fit in the sector, and the packet must start with 00 00 01 BF before any
    // field is read.
    if (at + 7 + 16 > DvdSectorReader::kSectorSize || sector[at] != 0 || sector[at + 1] != 0 || sector[at + 2] != 1
        || sector[at + 3] != 0xBF)
        return std::nullopt;
    // 7 bytes of start code, length and sub-stream id, then 12 bytes into the general information.
    return bigEndian32(sector + at + 7 + 12);
}

DvdPlayStream::DvdPlayStream(std::shared_ptr<DvdNavIndex> index) : m_index(std::move(index))
{
}

bool DvdPlayStream::open(const QString &address)
{
    const std::optional<DvdAddress> parsed = parseDvdAddress(address);
    if (!parsed) {
        m_error = QStringLiteral("not a disc address: %1").arg(address);
        return false;
    }
    if (!m_reader.open(parsed->root, parsed->titleSetNumber(), parsed->firstSector, parsed->lastSector)) {
        m_error = m_reader.errorString();
        return false;
    }
    // Only the first stream opened with this index searches for the start; later opens reuse the
    // time it found.
    if (!m_index->startSeconds()) {
        const qint64 first =
            m_reader.findSector([](const unsigned char *sector) { return isNavPack(sector); }, kStartSearchSectors);
        QByteArray sector(DvdSectorReader::kSectorSize, '\0');
        if (first >= 0 && m_reader.seek(first) && m_reader.read(sector.data(), sector.size()) == sector.size()) {
            if (const auto ptm = navPackStartPtm(reinterpret_cast<const unsigned char *>(sector.constData())))
                m_index->setStart(*ptm);
        }
        // Rewinds whatever the search did, so mpv reads from the start of the range.
        m_reader.seek(0);
    }
    return true;
}

qint64 DvdPlayStream::read(char *data, qint64 maxSize)
{
    const qint64 from = m_reader.pos();
    const qint64 got = m_reader.read(data, maxSize);
    constexpr qint64 kSector = DvdSectorReader::kSectorSize;
    // Whole sectors of this read that begin on a sector boundary.
    for (qint64 at = (from + kSector - 1) / kSector * kSector; at + kSector <= from + got; at += kSector) {
        const auto *sector = reinterpret_cast<const unsigned char *>(data + (at - from));
        if (const auto ptm = navPackStartPtm(sector))
            m_index->add(m_reader.firstSector() + static_cast<std::uint32_t>(at / kSector), *ptm);
    }
    return got;
}

}  // namespace tw
