// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace tw::SafeSave {

// Larger than any file the program writes itself (the kept list of a few
// hundred rows, a settings file): a file beyond it is not the program's own.
inline constexpr qint64 kMaxOwnFileSize = 1024 * 1024;

enum class Access {
    Keep,  // an existing file keeps its mode; a new one gets the umask's
    OwnerOnly,  // mode 0600 whatever the file had
};

// Replaces the file at path with bytes, so that it holds either its old
// content or the new one whole: the bytes go into a file of their own beside
// it, each write and the flush to the disk are checked, and only then is that
// file renamed over the old one. On a failure the new file is removed, the
// old one stays as it was, and the reason is put in *error. A symbolic link
// at path is replaced by the file: what it points to is never written.
bool replace(const QString &path, const QByteArray &bytes, QString *error = nullptr, Access access = Access::Keep);

// Adds bytes at the end of the file at path, creating it owner-only: all of
// them, or none (a short write is cut off again). Never through a link.
bool append(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Moves a file the program will not read (damaged, or too large to be its
// own) out of the way as path + ".bad", over an older one, so that the next
// save starts afresh while the user still has the file. Returns the new path,
// or an empty string when it could not be moved.
QString setAside(const QString &path);

// True when the file at path is larger than kMaxOwnFileSize.
bool tooLarge(const QString &path);

}  // namespace tw::SafeSave
