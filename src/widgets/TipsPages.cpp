// SPDX-License-Identifier: GPL-2.0-or-later
#include "TipsPages.h"

#include "platform/IniFile.h"

namespace tw::TipsPages {

namespace {
const QString kIni = QStringLiteral("ini");
}

int step(IniFile &pages, int direction)
{
    const int count = pages.readInt(kIni, QStringLiteral("count"), 0);
    int page = pages.readInt(kIni, QStringLiteral("index"), 0);
    // The stored index is first clamped into 1..count: index 9 with count 4 becomes 4, and with
    // count 0 the page ends at 0.
    if (page < 1)
        page = 1;
    if (count < page)
        page = count;
    // Without pages there is nowhere to turn to: page 0 stays.
    if (count >= 1 && direction < 0)
        page = page == 1 ? count : page - 1;
    else if (count >= 1 && direction > 0)
        page = page == count ? 1 : page + 1;
    // Written even for direction 0, so a clamped value replaces an out-of-range stored index.
    pages.writeInt(kIni, QStringLiteral("index"), page);
    return page;
}

QStringList lines(const IniFile &pages, int page)
{
    const QString section = QString::number(page);
    QStringList result;
    for (int k = 1; k <= kLines; ++k)
        result.append(pages.readString(section, QString::number(k), QStringLiteral("end!no")));
    return result;
}

}  // namespace tw::TipsPages
