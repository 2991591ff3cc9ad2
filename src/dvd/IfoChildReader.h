#pragma once

#include "DvdDisc.h"
#include "IfoFile.h"

#include <QString>

namespace tw {

// How long the IFO reader program may take over one IFO file; a drive that
// has to spin up takes seconds, a reader that hangs on a damaged disc forever.
inline constexpr int kIfoReadTimeoutMs = 30000;

// Reads a title-set IFO file through the IFO reader program (ifo-reader in
// the program folder), so that whatever libdvdread does with a damaged disc
// costs the child only. Empty when the child cannot read the file, crashes,
// runs out of time or reports anything but a well-formed report.
std::optional<IfoContents> readIfoInChild(const QString &readerProgram, const QString &ifoPath,
                                          int timeoutMs = kIfoReadTimeoutMs);

// An IfoOpener on readIfoInChild.
IfoOpener childIfoOpener(const QString &readerProgram);

// The number of title sets of a disc image or drive, as titleSetCount reads
// it, through the IFO reader program ("ifo-reader --title-sets <root>"):
// opening an image and its VIDEO_TS.IFO is as much outside input as a title
// set's IFO. -1 on any failure of the child.
int readTitleSetCountInChild(const QString &readerProgram, const QString &root, int timeoutMs = kIfoReadTimeoutMs);

// A TitleSetLister on readTitleSetCountInChild.
TitleSetLister childTitleSetLister(const QString &readerProgram);

}  // namespace tw
