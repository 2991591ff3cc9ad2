// SPDX-License-Identifier: GPL-2.0-or-later
#include "SourcePath.h"

#include "FileImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace tw {

namespace {

// Compares only the text after the last dot, ignoring case, so "film.ISO" matches "iso"; a name
// without a dot has an empty suffix and matches none of the suffixes used here.
bool hasSuffix(const QFileInfo &info, QLatin1String suffix)
{
    return info.suffix().compare(suffix, Qt::CaseInsensitive) == 0;
}

// A VIDEO_TS folder under any name holds the disc's IFO files itself; a
// disc's root folder holds a VIDEO_TS folder.
bool isDiscFolder(const QString &folder)
{
    const QDir dir(folder);
    // The folder's own name is checked first, so a VIDEO_TS folder is recognised without listing
    // its entries.
    if (QFileInfo(folder).fileName().compare(QLatin1String("VIDEO_TS"), Qt::CaseInsensitive) == 0)
        return true;
    // Hidden and system entries are listed too, so a VIDEO_TS folder or IFO file marked hidden
    // still makes a disc.
    const QDir::Filters all = QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Dirs | all)) {
        if (entry.fileName().compare(QLatin1String("VIDEO_TS"), Qt::CaseInsensitive) == 0)
            return true;
    }
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | all)) {
        if (hasSuffix(entry, QLatin1String("ifo")))
            return true;
    }
    return false;
}

// The volume descriptors of ISO 9660 and UDF begin at sector 16 of 2048
// bytes, each with a standard identifier at its second byte; a disc image
// holds one of them in its first three descriptors.
bool carriesVolumeMarks(const QString &path)
{
    constexpr qint64 kSector = 2048;
    constexpr qint64 kFirstDescriptor = 16 * kSector;
    QFile file(path);
    // A file too short to reach sector 16 fails here or at the first read, and counts as no disc
    // image.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !file.seek(kFirstDescriptor))
        return false;
    for (int descriptor = 0; descriptor < 3; ++descriptor) {
        char head[6] = {};
        if (file.read(head, sizeof head) != sizeof head)
            return false;
        // The five identifier bytes follow the descriptor's one-byte type.
        const QByteArray identifier(head + 1, 5);
        for (const char *mark : {"CD001", "BEA01", "NSR02", "NSR03"}) {
            if (identifier == mark)
                return true;
        }
        // Each descriptor is one sector further on: the three checked start at bytes 32768, 34816
        // and 36864.
        if (!file.seek(kFirstDescriptor + (descriptor + 1) * kSector))
            return false;
    }
    return false;
}

}  // namespace

bool isRegularFile(const QString &path)
{
    struct stat status { };
    // stat follows symbolic links, so a link to a regular file passes; any failed stat (nothing
    // there, no permission on the way) gives false.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

LeftOutReason notReadableReason(const QString &path)
{
    // Something exists at the path, yet isRegularFile refused it.
    if (QFileInfo::exists(path))
        return LeftOutReason::NotRegularFile;
    return path.contains(QChar::ReplacementCharacter) ? LeftOutReason::UndecodableName : LeftOutReason::Missing;
}

bool isDiscImage(const QString &path)
{
    if (!isRegularFile(path))
        return false;
    const QFileInfo info(path);
    // .iso and .img files count on their suffix alone; their content is not read.
    if (hasSuffix(info, QLatin1String("iso")) || hasSuffix(info, QLatin1String("img")))
        return true;
    // The extension list holds dotted, lower-case entries, hence the added dot and toLower.
    if (hasSuffix(info, QLatin1String("ifo")) || folderVideoExtensions().contains(u'.' + info.suffix().toLower()))
        return false;
    return carriesVolumeMarks(path);
}

QString discImageAbove(const QString &path)
{
    // cleanPath drops trailing slashes and resolves "..", so each cut below climbs one real path
    // component.
    QString above = QDir::cleanPath(path);
    for (;;) {
        const qsizetype slash = above.lastIndexOf(QLatin1Char('/'));
        // No slash left, or only the root's: every ancestor was tried without finding one that
        // exists.
        if (slash <= 0)
            return {};
        above.truncate(slash);
        // The nearest existing ancestor decides, for "/d/film.iso/VIDEO_TS/VTS_01_0.IFO" that is
        // "/d/film.iso"; an existing folder there means the path leads into no image.
        if (QFileInfo::exists(above))
            return isDiscImage(above) ? above : QString();
    }
}

SourceKind classifySourcePath(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return isDiscFolder(path) ? SourceKind::Disc : SourceKind::PlainFolder;
    // FIFOs, sockets and devices are never opened to look for volume marks.
    if (info.exists() && !isRegularFile(path))
        return SourceKind::NotRegularFile;
    if (info.exists()) {
        if (isDiscImage(path))
            return SourceKind::Disc;
        return hasSuffix(info, QLatin1String("ifo")) ? SourceKind::IfoFile : SourceKind::VideoFile;
    }
    // A missing .ifo path still counts when it names a file inside a disc image.
    if (hasSuffix(info, QLatin1String("ifo")) && !discImageAbove(path).isEmpty())
        return SourceKind::IfoFile;
    return SourceKind::Missing;
}

}  // namespace tw
