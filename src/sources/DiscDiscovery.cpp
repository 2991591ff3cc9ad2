// SPDX-License-Identifier: GPL-2.0-or-later
#include "DiscDiscovery.h"

#include "dvd/DvdDisc.h"

#include <QDir>
#include <QFileInfo>

namespace tw {

IfoSearch findIfoFiles(const QString &folder, bool generalDvd, const TitleSetLister &listTitleSets)
{
    IfoSearch search;
    // A path that names a file is taken as a disc image: only the lister is asked, and an empty
    // answer leaves found() false.
    const QFileInfo chosen(folder);
    if (chosen.isFile()) {
        search.ifoPaths = listTitleSets(chosen.absoluteFilePath());
        // Without the edition switch an image with title sets is still refused, and its paths are
        // dropped so that nothing gets read.
        if (!generalDvd && !search.ifoPaths.isEmpty()) {
            search.ifoPaths.clear();
            search.editionRefused = true;
        }
        return search;
    }

    // Sorted by name: the order readdir() gives is no order a user would see.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        // Of the subfolders only VIDEO_TS, in any letter case, is searched; every other folder is
        // skipped.
        if (entry.isDir()) {
            if (entry.fileName().compare(QLatin1String("video_ts"), Qt::CaseInsensitive) != 0)
                continue;
            IfoSearch inner = findIfoFiles(entry.absoluteFilePath(), generalDvd, listTitleSets);
            // A VIDEO_TS that found something ends the search: IFO files already met are kept, and
            // entries that sort after it are never looked at.
            if (inner.found()) {
                search.ifoPaths += inner.ifoPaths;
                search.editionRefused = inner.editionRefused;
                return search;
            }
            continue;
        }
        if (entry.suffix().compare(QLatin1String("ifo"), Qt::CaseInsensitive) != 0
            || entry.fileName().compare(QLatin1String("video_ts.ifo"), Qt::CaseInsensitive) == 0)
            continue;
        // Without the edition switch the first title-set IFO met is refused, before any path is
        // collected.
        if (!generalDvd) {
            search.editionRefused = true;
            return search;
        }
        search.ifoPaths.append(entry.absoluteFilePath());
    }
    return search;
}

DiscLoad loadDisc(TitleReader &reader, const QString &folder, bool generalDvd)
{
    DiscLoad load;
    const IfoSearch search = findIfoFiles(folder, generalDvd, reader.titleSetLister());
    load.found = search.found();
    load.editionRefused = search.editionRefused;
    if (!load.found || load.editionRefused)
        return load;
    // Title sets are read in the order the search gave; one that fails is named in skipped and the
    // rest still go on.
    for (const QString &path : search.ifoPaths) {
        if (!reader.readIfo(path))
            load.skipped.append(path);
    }
    load.selectRow = reader.finishDisc();
    return load;
}

}  // namespace tw
