#include "DroppedPaths.h"

#include "FileImport.h"
#include "dvd/DvdDisc.h"

#include <QDir>
#include <QFileInfo>

namespace tw {

namespace {

bool hasSuffix(const QFileInfo &info, QLatin1String suffix)
{
    return info.suffix().compare(suffix, Qt::CaseInsensitive) == 0;
}

// A VIDEO_TS folder under any name holds the disc's IFO files itself; a
// disc's root folder holds a VIDEO_TS folder.
bool isDiscFolder(const QString &folder)
{
    const QDir dir(folder);
    if (QFileInfo(folder).fileName().compare(QLatin1String("VIDEO_TS"), Qt::CaseInsensitive) == 0)
        return true;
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

}  // namespace

QString discImageAbove(const QString &path)
{
    QString above = QDir::cleanPath(path);
    for (;;) {
        const qsizetype slash = above.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return {};
        above.truncate(slash);
        const QFileInfo info(above);
        if (info.exists())
            return info.isFile() && hasSuffix(info, QLatin1String("iso")) ? above : QString();
    }
}

DroppedKind classifyDroppedPath(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return isDiscFolder(path) ? DroppedKind::Disc : DroppedKind::PlainFolder;
    if (info.isFile()) {
        if (hasSuffix(info, QLatin1String("iso")))
            return DroppedKind::Disc;
        return hasSuffix(info, QLatin1String("ifo")) ? DroppedKind::IfoFile : DroppedKind::VideoFile;
    }
    if (!info.exists() && hasSuffix(info, QLatin1String("ifo")) && !discImageAbove(path).isEmpty())
        return DroppedKind::IfoFile;
    return DroppedKind::Missing;
}

QString DropPlan::commandButton() const
{
    if (!disc.isEmpty())
        return QStringLiteral("bt_dvdopen");
    if (!ifoFiles.isEmpty())
        return QStringLiteral("bt_ifo");
    if (!folder.isEmpty())
        return QStringLiteral("btn_openfolder");
    return videoFiles.isEmpty() ? QString() : QStringLiteral("bt_open");
}

DropPlan planDrop(const QStringList &paths)
{
    DropPlan plan;
    QStringList folders;
    for (const QString &path : paths) {
        switch (classifyDroppedPath(path)) {
        case DroppedKind::Disc:
            if (plan.disc.isEmpty())
                plan.disc = path;
            break;
        case DroppedKind::IfoFile: plan.ifoFiles.append(path); break;
        case DroppedKind::PlainFolder: folders.append(path); break;
        case DroppedKind::VideoFile: plan.videoFiles.append(path); break;
        case DroppedKind::Missing: break;
        }
    }
    if (!plan.disc.isEmpty()) {
        plan.ifoFiles.clear();
        plan.videoFiles.clear();
        return plan;
    }
    if (!plan.ifoFiles.isEmpty()) {
        plan.videoFiles.clear();
        return plan;
    }
    if (!folders.isEmpty()) {
        plan.folder = folders.takeFirst();
        QStringList fromFolders;
        for (const QString &folder : folders)
            fromFolders += folderVideoFiles(folder);
        plan.videoFiles = fromFolders + plan.videoFiles;
    }
    return plan;
}

QStringList ifoPathsOf(const QStringList &chosen, const TitleSetLister &listTitleSets)
{
    QStringList ifoPaths;
    for (const QString &path : chosen) {
        const QFileInfo info(path);
        if (!info.isFile() || !hasSuffix(info, QLatin1String("iso"))) {
            ifoPaths.append(path);
            continue;
        }
        // An image that is no DVD stays as chosen, so that it is reported as unreadable.
        const QStringList titleSets = listTitleSets(info.absoluteFilePath());
        ifoPaths += titleSets.isEmpty() ? QStringList{path} : titleSets;
    }
    return ifoPaths;
}

}  // namespace tw
