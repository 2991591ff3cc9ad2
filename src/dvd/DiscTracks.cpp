// SPDX-License-Identifier: GPL-2.0-or-later
#include "DiscTracks.h"

#include <QStringList>

namespace tw {

bool holdsDiscTracks(const QString &format)
{
    return format == QLatin1String("matroska") || format == QLatin1String("mkv");
}

QString containerOf(const QString &options, const QString &extension)
{
    const QStringList words = options.split(u' ', Qt::SkipEmptyParts);
    // Scanning starts at the second-last word and goes backwards, so the last "-f" with a value
    // wins; a trailing "-f" without one is ignored.
    for (qsizetype i = words.size() - 2; i >= 0; --i) {
        if (words.at(i) == QLatin1String("-f"))
            return words.at(i + 1);
    }
    // ".MKV" gives "mkv".
    return extension.startsWith(u'.') ? extension.mid(1).toLower() : extension.toLower();
}

}  // namespace tw
