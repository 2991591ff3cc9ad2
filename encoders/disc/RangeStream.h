// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <cstdint>
#include <map>
#include <optional>

namespace tw::disc {

// The program stream of a sector range as ffmpeg is to get it, edited a
// sector at a time on its way there.
//
// The range starts at a VOBU, whose sound packets run some tenths of a second
// ahead of its first picture: they belong to the cell before and are blanked,
// so that the output starts at the range's own first picture.
//
// A subtitle stream is known to ffmpeg only once it has seen a packet of it,
// and a film's first line may come an hour in: a chosen subtitle stream gets
// an empty subpicture at the range's first picture, in a sector put ahead of
// the range.
class RangeStream {
public:
    // subId: the DVD id of the subtitle to burn in, -1 for none.
    explicit RangeStream(int subId);

    // The sector to put ahead of the range, given its first sector (a
    // navigation pack); empty when none is needed.
    QByteArray leadSector(const unsigned char *firstSector) const;

    // Edits one sector of the range, in order, in place.
    void edit(unsigned char *sector);

    // Whether a packet of the chosen subtitle came by.
    bool subtitleSeen() const { return m_subtitleSeen; }

private:
    int m_subId;
    std::optional<std::uint32_t> m_firstPicture;
    // Sound streams that have reached the first picture.
    std::map<int, bool> m_soundStarted;
    bool m_subtitleSeen = false;
};

}  // namespace tw::disc
