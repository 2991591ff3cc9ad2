// SPDX-License-Identifier: GPL-2.0-or-later
#include "Utc8Time.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {

QString utc8Stamp(std::chrono::system_clock::time_point when)
{
    using namespace std::chrono;
    // Sub-second parts are dropped first; adding eight hours before splitting into days puts both
    // the date and the clock in UTC+8.
    const auto shifted = floor<seconds>(when) + hours(8);
    const auto day = floor<days>(shifted);
    const year_month_day date(day);
    // The time since midnight of that shifted day: 23:30 UTC becomes 07:30 of the next day.
    const hh_mm_ss clock(shifted - day);
    return QString::asprintf(
        "%d%.2d%.2d%.2d%.2d%.2d", static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
        static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(clock.hours().count()),
        static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()));
}

QString versionStamp(const QString &executablePath)
{
    // The file is opened and fstat'ed, and errno is kept in a variable before close can change it.
    const int fd = ::open(QFile::encodeName(executablePath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QString::asprintf("error code:%d", errno);
    struct stat st { };
    const int rc = ::fstat(fd, &st);
    const int error = errno;
    ::close(fd);
    if (rc != 0)
        return QString::asprintf("error code:%d", error);
    // Only the whole seconds of the modification time are used.
    const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(st.st_mtim.tv_sec));
    return QLatin1String("Ver:") + utc8Stamp(when);
}

}  // namespace tw
