// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace tw {

// A length as the IFO layer hands it out: binary hours, minutes, seconds
// and hundredths (the IFO counts frames; the hundredths are what they last).
struct IfoLength {
    std::uint8_t hours = 0;
    std::uint8_t minutes = 0;
    std::uint8_t seconds = 0;
    std::uint8_t hundredths = 0;

    int totalSeconds() const { return hours * 3600 + minutes * 60 + seconds; }
    double exactSeconds() const { return totalSeconds() + hundredths / 100.0; }
    static IfoLength fromSeconds(int seconds);
    bool operator==(const IfoLength &) const = default;
};
static_assert(sizeof(IfoLength) == 4);

// One cell: its sectors count from the start of the title set's first VOB
// file and run on across its other VOB files.
struct IfoCell {
    std::uint32_t firstSector = 0;
    std::uint32_t lastSector = 0;
    IfoLength length;
    bool operator==(const IfoCell &) const = default;
};

// The 17-byte cell record: first sector (int32 at 0), last sector (int32 at
// 4), hours, minutes, seconds and hundredths at 13, 14, 15 and 16; the other
// bytes are zero.
inline constexpr int kCellRecordSize = 17;
void encodeCellRecord(const IfoCell &cell, char *record);
IfoCell decodeCellRecord(const char *record);

// One program chain (a title) of a title set.
struct IfoChain {
    IfoLength length;
    QList<IfoCell> cells;
    // The subpicture colours of the chain as 0xRRGGBB.
    std::array<std::uint32_t, 16> paletteRgb{};
    // Its sectors are stored encrypted and read scrambled (no libdvdcss).
    bool scrambled = false;
};

// One title of a title set as the disc numbers it (the numbers of its title
// table, which players show): its program chain and where each of its
// chapters there begins. Chapters continued in another chain are left out.
struct IfoTitle {
    int number = 0;  // 1..99
    int chain = 0;  // index into chains
    QList<int> chapterCells;  // index of each chapter's first cell, rising
    bool operator==(const IfoTitle &) const = default;
};

// Everything the program needs of one title-set IFO file, read at once.
struct IfoContents {
    // Blank-separated words: format, frame size, TV system, aspect ratio.
    QString videoDesc;
    // "English AC3 2ch 48000Hz (0x80)": ends in the MPEG-PS stream id.
    QStringList audioDescs;
    // "English (0x20)".
    QStringList subPicDescs;
    QList<IfoChain> chains;
    // Empty when the disc's title table (VIDEO_TS.IFO) cannot be read.
    QList<IfoTitle> titles;
};

}  // namespace tw
