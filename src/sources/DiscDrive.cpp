// SPDX-License-Identifier: GPL-2.0-or-later
#include "DiscDrive.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/statvfs.h>

namespace tw {

namespace {

// mountinfo writes blanks, tabs, newlines and backslashes as octal escapes.
QString unescapeMountField(const QString &field)
{
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // An escape is a backslash and three octal digits, so "/media/My\040Disc" gives "/media/My
        // Disc"; a backslash without three valid digits after it is kept as it stands.
        if (field.at(i) == QLatin1Char('\\') && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += QChar(code);
                i += 3;
                continue;
            }
        }
        out += field.at(i);
    }
    return out;
}

bool underFolder(const QString &path, const QString &folder)
{
    // The root folder holds every path; any other mount point holds itself and what lies below it,
    // so "/media/cd" holds "/media/cd/VIDEO_TS" but not "/media/cdrom".
    if (folder == QLatin1String("/"))
        return true;
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

}  // namespace

MountEntry mountOf(const QString &path, const QString &mountinfo)
{
    const QString clean = QDir::cleanPath(path);
    MountEntry best;
    const QStringList lines = mountinfo.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // id parent major:minor root mount-point options [optional...] - type source super-options
        const QStringList fields = line.split(QLatin1Char(' '));
        const qsizetype dash = fields.indexOf(QStringLiteral("-"));
        // Lines without a mount point, a "-" separator or a source after the file-system type are
        // passed over.
        if (fields.size() < 5 || dash < 0 || dash + 2 >= fields.size())
            continue;
        const QString point = unescapeMountField(fields.at(4));
        // The longest mount point wins, and one of equal length replaces the earlier, so the mount
        // listed last is kept; with "/" and "/media/cd" both listed, "/media/cd/VIDEO_TS" gets
        // "/media/cd".
        if (!underFolder(clean, point) || point.size() < best.mountPoint.size())
            continue;
        best.mountPoint = point;
        best.source = unescapeMountField(fields.at(dash + 2));
    }
    return best;
}

bool isOpticalDevice(const QString &device, const QString &sysBlock)
{
    const QString name = QFileInfo(device).fileName();
    // A source outside /dev, such as the empty one left when no mount matched, is never optical.
    if (!device.startsWith(QLatin1String("/dev/")) || name.isEmpty())
        return false;
    static const QRegularExpression sr(QStringLiteral("^sr[0-9]+$"));
    if (sr.match(name).hasMatch())
        return true;
    QFile type(sysBlock + QLatin1Char('/') + name + QLatin1String("/device/type"));
    // Any other block device counts only when its type file can be read and holds 5.
    return type.open(QIODevice::ReadOnly) && type.readAll().trimmed() == "5";
}

bool SystemDriveQuery::isOpticalDrive(const QString &path)
{
    QFile info(QStringLiteral("/proc/self/mountinfo"));
    if (!info.open(QIODevice::ReadOnly))
        return false;
    // mountOf cleans the path itself, so it only needs to be absolute here.
    const MountEntry mount = mountOf(QFileInfo(path).absoluteFilePath(), QString::fromUtf8(info.readAll()));
    return isOpticalDevice(mount.source);
}

bool SystemDriveQuery::queryVolume(const QString &path)
{
    struct statvfs fs { };
    // Only whether statvfs succeeds is used; the volume figures it fills in are not read.
    return statvfs(QFile::encodeName(path).constData(), &fs) == 0;
}

DrivePollThread::DrivePollThread(DriveQuery &query, QString path, QObject *parent)
    : QThread(parent),
      m_query(query),
      m_path(std::move(path))
{
}

void DrivePollThread::run()
{
    emit answered(m_query.queryVolume(m_path));
}

bool waitForDrive(DriveQuery &query, const QString &path)
{
    bool ok = false;
    QEventLoop loop;
    DrivePollThread thread(query, path);
    // Both connections are queued, so the lambda runs on the loop's thread, and answered, emitted
    // before the thread ends, is handled before the queued quit.
    QObject::connect(
        &thread, &DrivePollThread::answered, &loop, [&ok](bool answer) { ok = answer; }, Qt::QueuedConnection);
    QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread.start();
    loop.exec();
    // The finished signal can be handled before the thread has fully stopped; wait() makes sure it
    // has before the stack-held QThread is destroyed.
    thread.wait();
    return ok;
}

}  // namespace tw
