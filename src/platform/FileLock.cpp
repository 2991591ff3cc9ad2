// SPDX-License-Identifier: GPL-2.0-or-later
#include "FileLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tw {

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// After a success, a later call returns true at once. LOCK_NB makes the call fail at once, without
// waiting, when the lock is held elsewhere. The open descriptor holds the lock until the
// destructor closes it.
bool FileLock::tryLock()
{
    if (m_fd >= 0)
        return true;
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

}  // namespace tw
