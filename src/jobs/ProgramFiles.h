// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace tw {

class IniFile;

// The files of the program folder that the commands need. One that is
// missing is the installation's fault, not the disc's or the list's: the
// command is refused with the program's missing-file message, which names it.
bool isProgramMissing(const QString &path);  // a program that cannot be run
bool isDataFileMissing(const QString &path);  // a data file that cannot be read
// "The program file cannot be found, please install again." in the language
// of lug.ini (may be null), with the file on a line of its own.
QString missingFileMessage(const IniFile *langIni, const QString &path);

}  // namespace tw
