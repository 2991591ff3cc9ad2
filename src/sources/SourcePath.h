// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "LeftOutFiles.h"

#include <QString>

namespace tw {

// What a path given to the program (dropped on the window, named on either
// program's command line, chosen in the DVD and IFO dialogs) is. One rule for
// the window and the command line, so that a path lists the same rows in both.
enum class SourceKind {
    Missing,  // nothing there
    NotRegularFile,  // a FIFO, socket or device: reading it could wait for ever
    VideoFile,  // the probe decides whether it can be read
    PlainFolder,  // its video files (Add Folder)
    Disc,  // a disc image, a VIDEO_TS folder or a folder holding one (Add DVD)
    IfoFile,  // a title set, also inside a disc image: "film.iso/VIDEO_TS/VTS_01_0.IFO"
};
SourceKind classifySourcePath(const QString &path);

// Whether the path is a regular file (a link to one counts) rather than
// something that can block a reader.
bool isRegularFile(const QString &path);

// Why a path that is no regular file cannot be read: it names nothing, or
// not what a reader can take, or its name came from bytes that are no UTF-8
// (they cannot be named again to open the file).
LeftOutReason notReadableReason(const QString &path);

// A disc image is a regular file named .iso or .img, or any other file that
// carries a CD or DVD volume's recognition marks where a disc has them; a
// video file by its extension never is one. Whether it holds a DVD is for the
// title reader to say.
bool isDiscImage(const QString &path);

// The disc image that a path leads into ("film.iso" of
// "film.iso/VIDEO_TS/VTS_01_0.IFO"); empty when it leads into none.
QString discImageAbove(const QString &path);

}  // namespace tw
