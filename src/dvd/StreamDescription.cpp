// SPDX-License-Identifier: GPL-2.0-or-later
#include "StreamDescription.h"

#include <algorithm>

namespace tw {

QString trackId(const QString &description)
{
    // Takes up to four characters ending just before the ')'. For "ab)", close is 2, so mid(0, 2)
    // gives "ab".
    const qsizetype close = description.indexOf(QLatin1Char(')'));
    if (close < 0)
        return QStringLiteral("0");
    return description.mid(std::max<qsizetype>(0, close - 4), std::min<qsizetype>(4, close));
}

QString trackLabel(const QString &description)
{
    const qsizetype open = description.indexOf(QLatin1Char('('));
    // Any trailing blank before the '(' stays part of the label.
    return open < 0 ? QString() : description.left(open);
}

}  // namespace tw
