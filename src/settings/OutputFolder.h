// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace tw {

class IniFile;
class UserPrompts;

// The folder a typed "Save to" text names, as an absolute path: the encoders
// run in the program folder, so a relative folder would land there (and
// replace what lies there). A relative text is taken from the home folder,
// as a leading "~" is; an empty text stays empty.
QString absoluteOutputFolder(const QString &typed);

// acceptOutputFolder: the output edit lost the focus with this text, which is
// made absolute first. A missing folder is created, every level of it.
// Returns the text the edit must show: the folder, now outputFolder, or the
// previous outputFolder after the "Unable to create the directory." message.
QString acceptOutputFolder(const QString &typed, QString &outputFolder, UserPrompts &prompts);

// How many times leaving the frame-size box warns about its text (0..2): once
// for a width before the first "x" that is not a non-zero integer, once for
// such a height after it (up to a "(").
int frameSizeWarnings(const QString &sizeText);

// The warning's text, from the UI texts when they are loaded.
QString frameSizeWarningText(const IniFile *langIni);

}  // namespace tw
