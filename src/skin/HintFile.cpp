// SPDX-License-Identifier: GPL-2.0-or-later
#include "HintFile.h"

#include <QFile>

namespace tw {

// A number below 1 gives nothing before the file is opened, since the lines are counted from 1.
std::optional<QString> hintLine(const QString &languageInfoPath, int number)
{
    if (number < 1)
        return std::nullopt;
    QFile file(languageInfoPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (int n = 1; !file.atEnd(); ++n) {
        QByteArray line = file.readLine();
        if (n < number)
            continue;
        // Both '\n' and '\r' are stripped, so a line ending in "\r\n" gives only its text.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        return QString::fromUtf8(line);
    }
    return std::nullopt;
}

}  // namespace tw
