// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace tw::cli {

// A name from the file system or a disc made safe for one field of a line:
// control characters (tabs, line breaks, escapes) become "?", so that no
// name can break the line format or drive the terminal.
QString printable(const QString &text);

// The columns a terminal gives the text: wide (East Asian) characters take
// two, combining marks none.
int displayColumns(const QString &text);
// The text cut to at most `columns` display columns, "..." marking a cut.
QString fitColumns(const QString &text, int columns);

// Writes UTF-8 text to standard output or standard error at once.
void writeOut(const QString &text);
void writeErr(const QString &text);
// "tarnwick-cli: <text>" on standard error.
void complain(const QString &text);

// Whether standard output is a terminal, and its width in columns (80 when
// it cannot be told).
bool outputIsTerminal();
int terminalColumns();

}  // namespace tw::cli
