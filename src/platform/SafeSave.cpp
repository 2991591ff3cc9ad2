// SPDX-License-Identifier: GPL-2.0-or-later
#include "SafeSave.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::SafeSave {

namespace {

// The C library's text for an errno value, decoded from the local 8-bit encoding.
QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Always returns false, so a caller can end with return fail(...); the reason is stored only when
// error is not null.
bool fail(QString *error, int code)
{
    if (error)
        *error = reason(code);
    return false;
}

// write may take only part of the bytes, so the loop resumes at done each time. An interrupted
// call is retried, and a write of 0 bytes is reported as ENOSPC so that errno always holds a
// reason on failure.
bool writeWhole(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// A name of its own beside the target, short whatever the target's name: a
// name near the file system's limit must still leave room for it.
QByteArray temporaryName(const QByteArray &folder, const QByteArray &fileName)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // The leading dot hides the file, and at most 32 bytes of the target's name are kept: with a
    // 100-byte name the result is a dot, 32 bytes, ".tmp-" and 8 letters.
    QByteArray name = folder + "/." + fileName.left(32) + ".tmp-";
    for (int i = 0; i < 8; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return name;
}

}  // namespace

bool replace(const QString &path, const QByteArray &bytes, QString *error, Access access)
{
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray fileName = QFile::encodeName(info.fileName());

    struct stat old { };
    // lstat does not follow a link, so only a regular file at path lends its mode to the new file;
    // a link or a missing file gives hadFile false.
    const bool hadFile = ::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode);

    QByteArray temporary;
    int fd = -1;
    // O_EXCL makes open fail with EEXIST when the name is taken, so a new random name is tried, up
    // to 16 times; any other error ends the loop at once.
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = temporaryName(folder, fileName);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fail(error, errno);

    bool ok = true;
    // The mode is set on the descriptor while the file is still empty, so its content is never on
    // disk under another mode.
    if (access == Access::OwnerOnly)
        ok = ::fchmod(fd, 0600) == 0;
    else if (hadFile)
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && writeWhole(fd, bytes) && ::fsync(fd) == 0;
    // errno is saved at once, since close and unlink may change it.
    int code = ok ? 0 : errno;
    // A failing close can report an earlier delayed write, so it counts as a failure when
    // everything before it went well.
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    // rename replaces the target in one step, and replaces a link at path rather than writing
    // through it.
    if (ok && ::rename(temporary.constData(), target.constData()) != 0) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        return fail(error, code);
    }
    // The rename itself reaches the disk with the folder's entry.
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

bool append(const QString &path, const QByteArray &bytes, QString *error)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(error, errno);
    // The end before the write, so a partial write can be cut back to it.
    const off_t end = ::lseek(fd, 0, SEEK_END);
    const bool ok = writeWhole(fd, bytes);
    const int code = errno;
    if (!ok && end >= 0)
        static_cast<void>(::ftruncate(fd, end));
    ::close(fd);
    // True on success; otherwise fail stores the reason saved right after the write and gives
    // false.
    return ok || fail(error, code);
}

QString setAside(const QString &path)
{
    const QString aside = path + QLatin1String(".bad");
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0)
        return {};
    return aside;
}

bool tooLarge(const QString &path)
{
    struct stat st { };
    // A file that cannot be stat'ed, such as a missing one, counts as not too large.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && st.st_size > kMaxOwnFileSize;
}

}  // namespace tw::SafeSave
