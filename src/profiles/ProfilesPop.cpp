// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProfilesPop.h"

#include <QFile>

namespace tw {

std::optional<ProfileLines> readProfileLines(const QString &path, int k)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    ProfileLines lines;
    // If the file opens but the index is below 1, the result has all three lines missing.
    if (k < 1)
        return lines;
    const qint64 first = 4 * qint64(k - 1) + 1;
    for (qint64 number = 1; number <= first + 3; ++number) {
        // If the file ends early, the later lines stay missing.
        if (file.atEnd())
            break;
        QByteArray raw = file.readLine();
        if (number < first + 1)
            continue;
        if (raw.endsWith('\n'))
            raw.chop(1);
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString text = QString::fromUtf8(raw);
        if (number == first + 1)
            lines.frameSizes = text;
        else if (number == first + 2)
            lines.videoRates = text;
        else
            lines.formatOpt = text;
    }
    return lines;
}

QString profilesPopPath(const QString &appFolder)
{
    return appFolder + QLatin1String("/profiles.pop");
}

}  // namespace tw
