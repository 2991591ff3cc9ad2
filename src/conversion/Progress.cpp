// SPDX-License-Identifier: GPL-2.0-or-later
#include "Progress.h"

#include <cmath>

namespace tw {

int progressSeconds(const QString &line)
{
    const qsizetype time = line.indexOf(QLatin1String("time="));
    if (time < 0)
        return 0;
    const qsizetype bitrate = line.indexOf(QLatin1String("bitrate="));
    // "bitrate=" must follow "time=", since it bounds where the number is read.
    if (bitrate < 0 || bitrate < time)
        return 0;
    const qsizetype start = time + 5;
    qsizetype end = line.indexOf(u'.', start);
    // The whole seconds end at the first dot; with no dot before "bitrate=" the digits are read
    // instead, so "time=83 bitrate=" gives 83, while "time=00:01:23.52" fails to parse and gives
    // 0.
    if (end < 0 || end > bitrate) {
        end = start;
        while (end < bitrate && line[end].isDigit())
            ++end;
    }
    bool ok = false;
    const qlonglong value = line.mid(start, end - start).toLongLong(&ok);
    if (!ok || value < 0 || value > 100000)
        return 0;
    return static_cast<int>(value);
}

QString statusText(int hundredths)
{
    const QString digits = QString::asprintf("%.4d", std::clamp(hundredths, 0, 9999));
    return digits.left(2) + u'.' + digits.mid(2, 2) + u'%';
}

int progressHundredths(int seconds, int jobSeconds, int prepTicks)
{
    if (jobSeconds <= 0)
        return 0;
    // prepTicks shrinks the share the seconds can reach: 10 of 100 s with prepTicks 1000 gives 10
    // x 9000 / 100 = 900.
    return static_cast<int>(std::lround(double(seconds) * (10000 - prepTicks) / jobSeconds));
}

int remainingSeconds(int hundredths, int elapsedSeconds)
{
    if (elapsedSeconds <= 0)
        return -1;
    // The rate is hundredths per elapsed second: 2500 after 50 s gives 50 per second and (10000 -
    // 2500) / 50 = 150 s left.
    const double rate = double(hundredths) / elapsedSeconds;
    if (rate <= 0)
        return -1;
    return static_cast<int>(std::lround((10000 - hundredths) / rate));
}

}  // namespace tw
