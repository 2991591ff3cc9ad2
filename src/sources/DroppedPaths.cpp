// SPDX-License-Identifier: GPL-2.0-or-later
#include "DroppedPaths.h"

#include "FileImport.h"
#include "jobs/Availability.h"
#include "jobs/SharedState.h"

#include <QDir>
#include <QFileInfo>

namespace tw {

QString DropPlan::commandButton() const
{
    // The order follows planDrop's choice: a disc, then IFO files, then a folder, then files; a
    // plan that adds nothing has no button.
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
        switch (classifySourcePath(path)) {
        case SourceKind::Disc:
            // Only the first disc is kept; later discs are passed over without being named as left
            // out.
            if (plan.disc.isEmpty())
                plan.disc = path;
            break;
        case SourceKind::IfoFile: plan.ifoFiles.append(path); break;
        case SourceKind::PlainFolder: folders.append(path); break;
        case SourceKind::VideoFile: plan.videoFiles.append(path); break;
        case SourceKind::Missing:
        case SourceKind::NotRegularFile: plan.leftOut.append({path, notReadableReason(path)}); break;
        }
    }
    // A disc outranks everything else dropped: IFO files, files and folders all go, while the
    // paths left out are still reported.
    if (!plan.disc.isEmpty()) {
        plan.ifoFiles.clear();
        plan.videoFiles.clear();
        return plan;
    }
    if (!plan.ifoFiles.isEmpty()) {
        plan.videoFiles.clear();
        return plan;
    }
    // Dropping folders A and B with file f gives folder A, and B's video files followed by f as
    // the files.
    if (!folders.isEmpty()) {
        plan.folder = folders.takeFirst();
        QStringList fromFolders;
        for (const QString &folder : folders)
            fromFolders += folderVideoFiles(folder);
        plan.videoFiles = fromFolders + plan.videoFiles;
    }
    return plan;
}

bool dropAsksToClearList(const DropPlan &plan, const SharedState &state, int listedRows)
{
    // A busy program never asks here; the command itself refuses then.
    if (plan.isEmpty() || state.converting() || state.previewing() || state.readingDisc() || state.readingFiles())
        return false;
    // The add commands do not depend on the selection.
    return !computeAvailability(state, listedRows, false).isEnabled(plan.commandButton());
}

ListAddition listAddition(AddedKind kind, const SharedState &state, int listedRows)
{
    // Files clear the list only when it holds disc rows, and never ask, since the drop has already
    // asked.
    if (kind == AddedKind::Files)
        return {!state.fileMode(), false};
    // A folder that arrives while files are being read joins the list, neither clearing it nor
    // asking.
    if (state.readingFiles())
        return {};
    return {true, listedRows > 0};
}

QStringList ifoPathsOf(const QStringList &chosen, const TitleSetLister &listTitleSets)
{
    QStringList ifoPaths;
    for (const QString &path : chosen) {
        // Anything but a disc image passes through unchecked, and each image is replaced in place
        // by its title sets, so the order chosen is kept.
        if (!isDiscImage(path)) {
            ifoPaths.append(path);
            continue;
        }
        // An image that is no DVD stays as chosen, so that it is reported as unreadable.
        const QStringList titleSets = listTitleSets(QFileInfo(path).absoluteFilePath());
        ifoPaths += titleSets.isEmpty() ? QStringList{path} : titleSets;
    }
    return ifoPaths;
}

}  // namespace tw
