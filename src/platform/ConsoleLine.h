// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tw {

// Turns a child's console output into the line a terminal would show: a line
// feed ends the line, a carriage return moves back to its start so that later
// text overwrites it (the way encoders redraw their progress line).
// feed() returns the reports owed for one read of output: the line at each line
// feed, then the current, unfinished line when the read changed it. A line may
// therefore be reported several times while it grows.
class ConsoleLine {
public:
    QStringList feed(const QByteArray &chunk);
    QString current() const;

private:
    QByteArray m_line;
    qsizetype m_cursor = 0;
    bool m_dirty = false;
};

}  // namespace tw
