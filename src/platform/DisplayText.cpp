// SPDX-License-Identifier: GPL-2.0-or-later
#include "DisplayText.h"

#include <algorithm>

namespace tw {

namespace {

// U+202A to U+202E are the embeddings and overrides, and U+2066 to U+2069 the isolates. The marks
// U+200E and U+200F lie outside both ranges.
bool reorders(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

QString displayName(const QString &text)
{
    // Text without such characters comes back as it is. Otherwise each one becomes its hexadecimal
    // code in capitals, so U+202E gives "[U+202E]".
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return reorders(c.unicode()); }))
        return text;
    QString shown;
    shown.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (reorders(c.unicode()))
            shown += QStringLiteral("[U+%1]").arg(QString::number(c.unicode(), 16).toUpper());
        else
            shown += c;
    }
    return shown;
}

}  // namespace tw
