// SPDX-License-Identifier: GPL-2.0-or-later
#include "DvdAddress.h"

#include <QStringList>

namespace tw {

namespace {
const QLatin1String kScheme("vts://");
}  // namespace

QString DvdAddress::toText() const
{
    return kScheme + titleSet + QLatin1Char('*') + QString::number(firstSector) + QLatin1Char('*')
        + QString::number(lastSector) + QLatin1Char('*') + audioId + QLatin1Char('*') + subId + QLatin1String("*/")
        + root;
}

int dvdStreamId(const QString &idText)
{
    // Only "0x" plus two hex digits is accepted, so "0" and longer ids give -1.
    if (!idText.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) || idText.size() != 4)
        return -1;
    bool ok = false;
    const int id = idText.mid(2).toInt(&ok, 16);
    return ok ? id : -1;
}

std::optional<DvdAddress> parseDvdAddress(const QString &text)
{
    if (!text.startsWith(kScheme, Qt::CaseInsensitive))
        return std::nullopt;
    const QString rest = text.mid(kScheme.size());
    QStringList fields;
    qsizetype from = 0;
    // Exactly five star-ended fields are taken from the left; any later '*' belongs to the root.
    for (int i = 0; i < 5; ++i) {
        const qsizetype star = rest.indexOf(QLatin1Char('*'), from);
        if (star < 0)
            return std::nullopt;
        fields.append(rest.mid(from, star - from));
        from = star + 1;
    }
    const QString tail = rest.mid(from);
    // The tail must be '/' followed by a non-empty root.
    if (!tail.startsWith(QLatin1Char('/')) || tail.size() < 2)
        return std::nullopt;

    DvdAddress a;
    a.titleSet = fields[0];
    bool okSet = false, okFirst = false, okLast = false;
    const int set = a.titleSet.toInt(&okSet);
    a.firstSector = fields[1].toUInt(&okFirst);
    a.lastSector = fields[2].toUInt(&okLast);
    // The title set must be two characters reading as a number of at least 1, and the sector range
    // may not be reversed; equal sectors pass.
    if (a.titleSet.size() != 2 || !okSet || set < 1 || !okFirst || !okLast || a.firstSector > a.lastSector)
        return std::nullopt;
    a.audioId = fields[3];
    a.subId = fields[4];
    // Each stream id is either "0" for none or a 0xNN id.
    if ((a.audioId != QLatin1String("0") && dvdStreamId(a.audioId) < 0)
        || (a.subId != QLatin1String("0") && dvdStreamId(a.subId) < 0))
        return std::nullopt;
    a.root = tail.mid(1);
    return a;
}

}  // namespace tw
