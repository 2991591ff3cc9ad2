// SPDX-License-Identifier: GPL-2.0-or-later
#include "FirstPaintStamp.h"

#include <QFile>

#include <time.h>

namespace tw {

void writeFirstPaintStamp()
{
    const QString path = qEnvironmentVariable("TARNWICK_FIRST_PAINT_FILE");
    if (path.isEmpty())
        return;
    timespec now{};
    // The two fields become one count: tv_sec 3 and tv_nsec 250 give 3000000250. It is written as
    // one line, and each call truncates the file first.
    clock_gettime(CLOCK_MONOTONIC, &now);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray::number(qint64(now.tv_sec) * 1000000000 + now.tv_nsec) + '\n');
}

}  // namespace tw
