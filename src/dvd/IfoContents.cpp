// SPDX-License-Identifier: GPL-2.0-or-later
#include "IfoContents.h"

#include <QtEndian>

namespace tw {

IfoLength IfoLength::fromSeconds(int seconds)
{
    IfoLength l;
    // Example: 3725 seconds give 1 h, 2 min and 5 s; hundredths stay 0, so the length is whole
    // seconds.
    l.hours = static_cast<std::uint8_t>(seconds / 3600);
    l.minutes = static_cast<std::uint8_t>(seconds / 60 % 60);
    l.seconds = static_cast<std::uint8_t>(seconds % 60);
    return l;
}

void encodeCellRecord(const IfoCell &cell, char *record)
{
    // Zeroing first leaves bytes 8 to 12 at zero, as the record layout requires.
    std::fill(record, record + kCellRecordSize, '\0');
    // Sectors are written little-endian, so records are the same on any host byte order.
    qToLittleEndian<std::uint32_t>(cell.firstSector, record);
    qToLittleEndian<std::uint32_t>(cell.lastSector, record + 4);
    record[13] = static_cast<char>(cell.length.hours);
    record[14] = static_cast<char>(cell.length.minutes);
    record[15] = static_cast<char>(cell.length.seconds);
    record[16] = static_cast<char>(cell.length.hundredths);
}

IfoCell decodeCellRecord(const char *record)
{
    IfoCell cell;
    cell.firstSector = qFromLittleEndian<std::uint32_t>(record);
    cell.lastSector = qFromLittleEndian<std::uint32_t>(record + 4);
    // The length bytes are copied as they are, without any range check.
    cell.length.hours = static_cast<std::uint8_t>(record[13]);
    cell.length.minutes = static_cast<std::uint8_t>(record[14]);
    cell.length.seconds = static_cast<std::uint8_t>(record[15]);
    cell.length.hundredths = static_cast<std::uint8_t>(record[16]);
    return cell;
}

}  // namespace tw
