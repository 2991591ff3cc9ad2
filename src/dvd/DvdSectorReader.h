// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "DvdDisc.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace tw {

// Serves a sector range of a title set's VOB files as a stream of bytes, the
// way the disc encoder and the disc preview read a title or a chapter. Works
// on DVD folders, disc images and drives alike.
class DvdSectorReader {
public:
    static constexpr qint64 kSectorSize = 2048;

    DvdSectorReader();
    ~DvdSectorReader();
    DvdSectorReader(const DvdSectorReader &) = delete;
    DvdSectorReader &operator=(const DvdSectorReader &) = delete;

    // Opens the VOB files of title set `titleSet` (1..99) on the disc at
    // `root` and serves sectors first..last (inclusive; a last sector past
    // the end of the title set is taken back to its end).
    bool open(const QString &root, int titleSet, std::uint32_t first, std::uint32_t last);
    QString errorString() const { return m_error; }

    // Sectors in the whole title set.
    qint64 titleSetSectors() const { return m_titleSetSectors; }
    std::uint32_t firstSector() const { return m_first; }
    std::uint32_t lastSector() const { return m_last; }

    // The byte stream of the range.
    qint64 size() const;
    qint64 pos() const { return m_pos; }
    bool seek(qint64 pos);
    // Up to maxSize bytes; 0 at the end of the range, -1 on a read error.
    qint64 read(char *data, qint64 maxSize);

    // The byte offset of the first sector, from the current position on and
    // among the next `maxSectors`, for which `test` holds; -1 when none does.
    // The position stays where it was.
    qint64 findSector(const std::function<bool(const unsigned char *sector)> &test, qint64 maxSectors);

private:
    bool fill(std::uint32_t sector);

    std::unique_ptr<DvdDisc> m_disc;
    dvd_file_t *m_file = nullptr;
    QString m_error;
    qint64 m_titleSetSectors = 0;
    std::uint32_t m_first = 0;
    std::uint32_t m_last = 0;
    qint64 m_pos = 0;
    // Sectors read ahead, starting at m_bufferSector.
    QByteArray m_buffer;
    std::uint32_t m_bufferSector = 0;
    std::uint32_t m_bufferSectors = 0;
};

}  // namespace tw
