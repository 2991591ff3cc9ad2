#pragma once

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

}  // namespace tw
