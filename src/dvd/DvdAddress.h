// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace tw {

// The disc input of one DVD job: "vts://NN*first*last*audioid*subid*/root",
// e.g. "vts://01*1234*56789*0x80*0*//media/dvd". The root is the folder
// above VIDEO_TS, a disc image or a drive's mount point, and may hold any
// character, '*' and blanks included.
struct DvdAddress {
    QString titleSet;  // two digits, as in VTS_01_0.IFO
    std::uint32_t firstSector = 0;
    std::uint32_t lastSector = 0;
    QString audioId = QStringLiteral("0");  // "0x80"; "0" for no audio
    QString subId = QStringLiteral("0");  // "0x20"; "0" for no subtitle
    QString root;

    QString toText() const;
    int titleSetNumber() const { return titleSet.toInt(); }
    bool operator==(const DvdAddress &) const = default;
};

std::optional<DvdAddress> parseDvdAddress(const QString &text);

// The numeric stream id of "0x80"/"0xC0"/"0x20"; -1 for "0" or any text
// that is not such an id.
int dvdStreamId(const QString &idText);

}  // namespace tw
