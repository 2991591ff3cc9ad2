#pragma once

#include "dvd/DvdDisc.h"

#include <QString>
#include <QStringList>

namespace tw {

// What a path handed to the window from outside (dropped on it, named on the
// command line) is, told by the Add command that takes it.
enum class DroppedKind {
    Missing,  // nothing there
    VideoFile,  // Add Files: the probe decides whether it can be read
    PlainFolder,  // Add Folder
    Disc,  // Add DVD: a disc image, a VIDEO_TS folder or a folder holding one
    IfoFile,  // Add IFO: also a title set inside a disc image, "film.iso/VIDEO_TS/VTS_01_0.IFO"
};
DroppedKind classifyDroppedPath(const QString &path);

// The disc image that a path leads into ("film.iso" of
// "film.iso/VIDEO_TS/VTS_01_0.IFO"); empty when it leads into none.
QString discImageAbove(const QString &path);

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

    bool isEmpty() const { return disc.isEmpty() && ifoFiles.isEmpty() && folder.isEmpty() && videoFiles.isEmpty(); }
    // The button of the Add command the plan runs through, which says whether
    // that command is open in the window's present state.
    QString commandButton() const;
};
DropPlan planDrop(const QStringList &paths);

// The IFO paths of what was chosen in the IFO dialog: a disc image stands for
// all its title sets, as `listTitleSets` gives them, anything else for itself.
QStringList ifoPathsOf(const QStringList &chosen, const TitleSetLister &listTitleSets);

}  // namespace tw
