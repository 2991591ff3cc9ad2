#pragma once

#include <QString>

namespace tw::cli {

// A name from the file system or a disc made safe for one field of a line:
// control characters (tabs, line breaks, escapes) become "?", so that no
// name can break the line format or drive the terminal.
QString printable(const QString &text);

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
