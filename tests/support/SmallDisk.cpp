// SPDX-License-Identifier: GPL-2.0-or-later
#include "SmallDisk.h"

#include <QFile>
#include <QProcess>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tw::test {

// Mounts a tmpfs of the given size over the temporary folder. It counts as mounted only when mount
// exits normally with code 0 within ten seconds; its standard error is kept for error() whatever
// the outcome.
SmallDisk::SmallDisk(const char *size)
{
    const QString options = QStringLiteral("size=%1,mode=0755").arg(QLatin1String(size));
    QProcess mount;
    mount.start("mount", {"-t", "tmpfs", "-o", options, "tarnwick-test", m_folder.path()});
    m_mounted = mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
    m_error = QString::fromLocal8Bit(mount.readAllStandardError()).trimmed();
}

SmallDisk::~SmallDisk()
{
    if (!m_mounted)
        return;
    QProcess umount;
    // With -l the file system is detached lazily, so the unmount goes through even while something
    // still holds a file open on it.
    umount.start("umount", {"-l", m_folder.path()});
    umount.waitForFinished(10000);
}

bool SmallDisk::fill(qint64 leave)
{
    const QByteArray name = QFile::encodeName(m_folder.filePath(QStringLiteral(".filler")));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(512, 'f');
    ssize_t n = 0;
    while ((n = ::write(fd, block.constData(), size_t(block.size()))) > 0) { }
    // Only a write refused for lack of room counts as full; a zero-byte write or any other errno
    // leaves it false.
    const bool full = n < 0 && errno == ENOSPC;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    // Cutting `leave` bytes off the filler's end frees them; for example, a 1048576-byte filler
    // with leave 4096 becomes 1044480 bytes. A filler shorter than `leave` makes fill fail.
    const bool given = size >= leave && ::ftruncate(fd, size - leave) == 0;
    ::close(fd);
    return full && given;
}

}  // namespace tw::test
