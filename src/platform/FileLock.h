// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace tw {

// A lock on a file of its own (created owner-only, never through a link),
// held from the first tryLock() that gets it until the object ends. Another
// process, or another FileLock on the same file, cannot have it meanwhile;
// the lock goes with the process that held it, however it ended.
class FileLock {
public:
    explicit FileLock(QString path) : m_path(std::move(path)) { }
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    const QString &path() const { return m_path; }
    bool tryLock();
    bool isLocked() const { return m_fd >= 0; }

private:
    QString m_path;
    int m_fd = -1;
};

}  // namespace tw
