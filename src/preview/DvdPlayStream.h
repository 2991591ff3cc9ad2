// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "dvd/DvdAddress.h"
#include "dvd/DvdSectorReader.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace tw {

// Where the VOBUs of a row's sector range start and the times they start at,
// as the player's reading finds them. The player reads ahead of what it
// shows, so the VOBU being shown is always known here. Filled on the
// player's reading thread, asked on the UI thread.
class DvdNavIndex {
public:
    // A navigation pack at `sector` whose VOBU starts at `ptm` (90 kHz).
    void add(std::uint32_t sector, std::uint32_t ptm);
    // The first VOBU's start time in seconds, once its pack has been read.
    std::optional<double> startSeconds() const;
    void setStart(std::uint32_t ptm);
    // The sector of the VOBU shown at `seconds` (the stream's own clock);
    // `fallback` while no VOBU at or before that time is known.
    std::int32_t sectorAt(double seconds, std::int32_t fallback) const;

private:
    mutable std::mutex m_lock;
    std::map<std::uint32_t, std::uint32_t> m_sectorsByPtm;
    std::optional<std::uint32_t> m_startPtm;
};

// The start time (90 kHz) of the VOBU whose navigation pack this sector is;
// nothing when it is no navigation pack.
std::optional<std::uint32_t> navPackStartPtm(const unsigned char *sector);

// The bytes of a "vts://" address for the disc preview: exactly the
// address's sector range, read with libdvdread, noting every navigation pack
// that passes in the index.
class DvdPlayStream {
public:
    explicit DvdPlayStream(std::shared_ptr<DvdNavIndex> index);

    bool open(const QString &address);
    QString errorString() const { return m_error; }

    qint64 size() const { return m_reader.size(); }
    bool seek(qint64 pos) { return m_reader.seek(pos); }
    qint64 read(char *data, qint64 maxSize);

private:
    std::shared_ptr<DvdNavIndex> m_index;
    DvdSectorReader m_reader;
    QString m_error;
};

}  // namespace tw
