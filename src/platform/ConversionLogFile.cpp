// SPDX-License-Identifier: GPL-2.0-or-later
#include "ConversionLogFile.h"

#include "AppFolders.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::ConversionLogFile {

QString createEmpty(const QString &folder)
{
    if (!AppFolders::ensurePrivateFolder(folder))
        return QLatin1String(kNoFile);
    // O_NOFOLLOW refuses a symbolic link at the path and O_TRUNC empties an old log. fchmod
    // narrows a file that already existed with wider rights, since the mode given to open applies
    // only to a new file.
    const QString path = folder + QLatin1String("/yrlogfg");
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return QLatin1String(kNoFile);
    ::fchmod(fd, 0600);
    ::close(fd);
    return path;
}

QByteArray scrambled(QByteArray plain)
{
    for (char &b : plain)
        b = static_cast<char>((static_cast<unsigned char>(b) + 100) % 256);
    return plain;
}

// Adding 156 undoes the 100 added by scrambled, since 100 + 156 = 256: 200 is stored as 44, and 44
// turns back into 200.
QByteArray unscrambled(QByteArray stored)
{
    for (char &b : stored)
        b = static_cast<char>((static_cast<unsigned char>(b) + 156) % 256);
    return stored;
}

}  // namespace tw::ConversionLogFile
