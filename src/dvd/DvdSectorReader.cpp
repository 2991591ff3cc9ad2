// SPDX-License-Identifier: GPL-2.0-or-later
#include "DvdSectorReader.h"

#include <algorithm>
#include <cstring>

namespace tw {

namespace {
// Half a megabyte per libdvdread call keeps the pipe to the encoder full
// without holding much memory.
constexpr std::uint32_t kReadAheadSectors = 256;
}  // namespace

DvdSectorReader::DvdSectorReader() = default;

DvdSectorReader::~DvdSectorReader()
{
    // The file is closed in the body, before m_disc is destroyed with the members, because the VOB
    // file handle belongs to the reader m_disc holds.
    if (m_file)
        DVDCloseFile(m_file);
}

bool DvdSectorReader::open(const QString &root, int titleSet, std::uint32_t first, std::uint32_t last)
{
    if (titleSet < 1 || titleSet > 99) {
        m_error = QStringLiteral("no title set %1").arg(titleSet);
        return false;
    }
    // The disc is kept in a member because m_file reads through its reader for as long as the
    // sectors are served.
    m_disc = DvdDisc::open(root);
    if (!m_disc) {
        m_error = QStringLiteral("cannot open the disc at %1").arg(root);
        return false;
    }
    m_file = DVDOpenFile(m_disc->handle(), titleSet, DVD_READ_TITLE_VOBS);
    if (!m_file) {
        m_error = QStringLiteral("title set %1 has no VOB files").arg(titleSet);
        return false;
    }
    m_titleSetSectors = DVDFileSize(m_file);
    // A title set of 1000 sectors accepts first 0..999; a first beyond 999 or above last fails,
    // while a last beyond 999 is clamped below.
    if (m_titleSetSectors <= 0 || first > last || first >= m_titleSetSectors) {
        m_error = QStringLiteral("sectors %1 to %2 lie outside title set %3 (%4 sectors)")
                      .arg(first)
                      .arg(last)
                      .arg(titleSet)
                      .arg(m_titleSetSectors);
        return false;
    }
    m_first = first;
    // Example: last 5000 in a title set of 1000 sectors becomes 999.
    m_last = static_cast<std::uint32_t>(std::min<qint64>(last, m_titleSetSectors - 1));
    m_pos = 0;
    m_bufferSectors = 0;
    // The buffer is sized once for a full read-ahead; m_bufferSectors 0 marks it empty so the
    // first read fills it.
    m_buffer.resize(static_cast<qsizetype>(kReadAheadSectors * kSectorSize));
    return true;
}

qint64 DvdSectorReader::size() const
{
    if (!m_file)
        return 0;
    // Example: sectors 10..19 give 10 × 2048 = 20480 bytes.
    return (static_cast<qint64>(m_last) - m_first + 1) * kSectorSize;
}

bool DvdSectorReader::seek(qint64 pos)
{
    // The end of the range (pos == size()) is a valid position; read() then returns 0.
    if (pos < 0 || pos > size())
        return false;
    m_pos = pos;
    return true;
}

bool DvdSectorReader::fill(std::uint32_t sector)
{
    // Reads ahead at most 256 sectors and never past m_last, so the buffer only holds sectors of
    // the range.
    const std::uint32_t count = std::min<std::uint32_t>(kReadAheadSectors, m_last - sector + 1);
    const ssize_t got =
        DVDReadBlocks(m_file, static_cast<int>(sector), count, reinterpret_cast<unsigned char *>(m_buffer.data()));
    if (got <= 0) {
        m_error = QStringLiteral("cannot read sector %1").arg(sector);
        m_bufferSectors = 0;
        return false;
    }
    m_bufferSector = sector;
    // libdvdread may deliver fewer sectors than asked; only what arrived is recorded, and read()
    // refills when it moves past them.
    m_bufferSectors = static_cast<std::uint32_t>(got);
    return true;
}

qint64 DvdSectorReader::read(char *data, qint64 maxSize)
{
    if (!m_file)
        return -1;
    qint64 done = 0;
    while (done < maxSize && m_pos < size()) {
        const std::uint32_t sector = m_first + static_cast<std::uint32_t>(m_pos / kSectorSize);
        // Refills when the sector holding the position lies outside what the buffer holds, which
        // also covers a seek backwards.
        if (m_bufferSectors == 0 || sector < m_bufferSector || sector >= m_bufferSector + m_bufferSectors) {
            if (!fill(sector))
                return done > 0 ? done : -1;
        }
        // The buffer's bounds are turned into byte positions of the range so the copy can start
        // mid-sector after a seek.
        const qint64 bufferStart = static_cast<qint64>(m_bufferSector - m_first) * kSectorSize;
        const qint64 bufferEnd = bufferStart + static_cast<qint64>(m_bufferSectors) * kSectorSize;
        // Copies up to the end of the buffer or of the request, whichever comes first; the loop
        // refills for the rest.
        const qint64 n = std::min(maxSize - done, bufferEnd - m_pos);
        std::memcpy(data + done, m_buffer.constData() + (m_pos - bufferStart), static_cast<size_t>(n));
        done += n;
        m_pos += n;
    }
    return done;
}

qint64 DvdSectorReader::findSector(const std::function<bool(const unsigned char *)> &test, qint64 maxSectors)
{
    // The position is saved so that searching never moves the stream; read() advances it sector by
    // sector while testing.
    const qint64 start = m_pos;
    qint64 found = -1;
    QByteArray sector(kSectorSize, '\0');
    for (qint64 n = 0; n < maxSectors && found < 0; ++n) {
        const qint64 at = m_pos;
        // A short read ends the search at the range's end or at a read error, which both give -1
        // unless a match came earlier.
        if (read(sector.data(), kSectorSize) != kSectorSize)
            break;
        if (test(reinterpret_cast<const unsigned char *>(sector.constData())))
            found = at;
    }
    m_pos = start;
    return found;
}

}  // namespace tw
