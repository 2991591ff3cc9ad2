// SPDX-License-Identifier: GPL-2.0-or-later
#include "TimeText.h"

namespace tw {

QString timeText(qint64 seconds)
{
    // Hours are not wrapped at 24: 90061 seconds give 25:01:01.
    return QString::asprintf("%.2lld:%.2lld:%.2lld", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

QString timeTextMs(qint64 milliseconds)
{
    const QString whole = timeText(milliseconds / 1000);
    // The remainder is padded to three digits: 61005 ms give 00:01:01.005.
    return milliseconds % 1000 == 0 ? whole
                                    : whole + QStringLiteral(".%1").arg(milliseconds % 1000, 3, 10, QLatin1Char('0'));
}

int secondsOf(const QString &text)
{
    bool okH = false, okM = false, okS = false;
    const int h = text.mid(0, 2).toInt(&okH);
    // The separators at positions 3 and 6 are not checked, so "01-02-03" gives 3723 as "01:02:03"
    // does.
    const int m = text.mid(3, 2).toInt(&okM);
    const int s = text.mid(6, 2).toInt(&okS);
    if (!okH || !okM || !okS)
        return 0;
    return h * 3600 + m * 60 + s;
}

}  // namespace tw
