// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "dvd/IfoContents.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

namespace tw::disc {

// The chapter marks of a range, in seconds from its first picture: one for
// each cell of `chain` that the range reaches, the first at 0, each with its
// end. `firstSector` is the range's first VOBU, `intoCell` how far into its
// cell that VOBU lies. A range within one cell (a chapter row) has none.
struct ChapterMark {
    double start = 0;
    double end = 0;
};
QList<ChapterMark> chapterMarks(const IfoChain &chain, std::uint32_t firstSector, std::uint32_t lastSector,
                                double intoCell);

// The marks as an ffmetadata file.
QByteArray chapterMetadata(const QList<ChapterMark> &marks);

// Whether ffmpeg writes chapters into the container (-f, else extension).
bool holdsChapters(const QString &format);

// The ISO 639-2 code of the language that an IFO stream description starts
// with ("German AC3 2ch 48000Hz (0x80)" gives "ger"); empty when unknown.
QString languageCode(const QString &description);

// A stream's title: the description without its rate and id ("German AC3
// 2ch", "English").
QString streamTitle(const QString &description);

// The description of stream `id` among an IFO's descriptions; empty when
// none ends in that id.
QString descriptionOf(const QStringList &descriptions, int id);

}  // namespace tw::disc
