// SPDX-License-Identifier: GPL-2.0-or-later
#include "ConsoleLine.h"

namespace tw {

QString ConsoleLine::current() const
{
    return QString::fromUtf8(m_line);
}

// The line is kept as bytes with a write cursor, and a carriage return only moves the cursor back.
// So "ab\rc" leaves "cb", as a terminal would, and "10%\r20%\n" is reported once, as "20%", at the
// line feed.
QStringList ConsoleLine::feed(const QByteArray &chunk)
{
    QStringList reports;
    for (const char c : chunk) {
        if (c == '\n') {
            reports.append(current());
            m_line.clear();
            m_cursor = 0;
            m_dirty = false;
        } else if (c == '\r') {
            m_cursor = 0;
        } else {
            if (m_cursor < m_line.size())
                m_line[m_cursor] = c;
            else
                m_line.append(c);
            ++m_cursor;
            m_dirty = true;
        }
    }
    // m_dirty keeps a line that this read did not change from being reported again.
    if (m_dirty && !m_line.isEmpty()) {
        reports.append(current());
        m_dirty = false;
    }
    return reports;
}

}  // namespace tw
