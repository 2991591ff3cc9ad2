// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "LeftOutFiles.h"
#include "SourcePath.h"
#include "dvd/DvdDisc.h"

#include <QString>
#include <QStringList>

namespace tw {

class SharedState;

// What one drop adds. The list holds either files or disc rows, so a drop adds
// one kind: a disc if it holds one (the first), else its IFO files, else its
// files and folders.
struct DropPlan {
    QString disc;
    QStringList ifoFiles;
    // The first plain folder, read as Add Folder reads it (it replaces the
    // list); the files of further folders join the dropped files.
    QString folder;
    QStringList videoFiles;
    // Paths that name nothing, or nothing that can be read safely.
    QList<LeftOutFile> leftOut;

    // Whether it adds nothing (it may still name paths left out).
    bool isEmpty() const { return disc.isEmpty() && ifoFiles.isEmpty() && folder.isEmpty() && videoFiles.isEmpty(); }
    // The button of the Add command the plan runs through, which says whether
    // that command is open in the window's present state.
    QString commandButton() const;
};
DropPlan planDrop(const QStringList &paths);

// Whether a drop must ask before it runs: where the list holds rows of the
// other kind, the plan's Add command is off and its rows would go. A busy
// program (converting, previewing, reading) is left to the command, which
// refuses as its button would.
bool dropAsksToClearList(const DropPlan &plan, const SharedState &state, int listedRows);

// What adding files or a folder does to the rows listed. A folder replaces
// them, except while files are being read, when its files join them; rows
// never go without the user's word, however the folder came (Add Folder, a
// drop, a second start given a folder). Files join a list of files and
// replace disc rows, whose going the drop asked about (Add Files is off
// while disc rows are listed).
enum class AddedKind { Files, Folder };
struct ListAddition {
    bool clearsList = false;
    bool asksFirst = false;
};
ListAddition listAddition(AddedKind kind, const SharedState &state, int listedRows);

// The IFO paths of what was chosen in the IFO dialog: a disc image stands for
// all its title sets, as `listTitleSets` gives them, anything else for itself.
QStringList ifoPathsOf(const QStringList &chosen, const TitleSetLister &listTitleSets);

}  // namespace tw
