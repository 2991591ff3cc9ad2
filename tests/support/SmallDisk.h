// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tw::test {

// A small file system of the test's own (a tmpfs; mounting one needs root),
// gone with the object.
class SmallDisk {
public:
    explicit SmallDisk(const char *size);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

    // Fills the disk with a file of its own until a write fails for lack of
    // room, then gives back about `leave` bytes, so that a later save runs
    // out of room part of the way.
    bool fill(qint64 leave = 0);

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
    QString m_error;
};

}  // namespace tw::test
