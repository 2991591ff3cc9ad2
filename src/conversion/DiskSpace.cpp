// SPDX-License-Identifier: GPL-2.0-or-later
#include "DiskSpace.h"

#include <QStorageInfo>

namespace tw {

namespace {

constexpr int kKeptLines = 12;

}  // namespace

qint64 estimatedOutputBytes(int kbitPerSecond, qint64 seconds)
{
    if (kbitPerSecond <= 0 || seconds <= 0)
        return 0;
    return static_cast<qint64>(kbitPerSecond) * 1000 / 8 * seconds;
}

qint64 freeBytesOf(const QString &folder)
{
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady())
        return -1;
    return storage.bytesAvailable();
}

bool failedForLackOfSpace(const QStringList &lastLines, qint64 freeBytes)
{
    if (freeBytes >= 0 && freeBytes < kNearlyFullBytes)
        return true;
    for (const QString &line : lastLines) {
        // A file-size limit (a FAT file system's 4 GiB) leaves no more room
        // for the output than a full disk does.
        if (line.contains(QLatin1String("No space left on device"), Qt::CaseInsensitive)
            || line.contains(QLatin1String("File too large"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void keepLastLine(QStringList &lines, const QString &line)
{
    // A progress line is reported again after every read as it grows; only
    // its latest text is worth keeping.
    if (!lines.isEmpty() && line.startsWith(lines.last()))
        lines.last() = line;
    else
        lines.append(line);
    while (lines.size() > kKeptLines)
        lines.removeFirst();
}

}  // namespace tw
