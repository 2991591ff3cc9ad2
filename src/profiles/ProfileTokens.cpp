// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProfileTokens.h"

namespace tw {

QStringList profileLineTokens(const QString &line)
{
    QStringList tokens;
    QString rest = line;
    for (;;) {
        const qsizetype space = rest.indexOf(u' ');
        QString token;
        // Text with no space left becomes the last token only when it has at least two characters:
        // "640x480 a" yields just "640x480".
        if (space < 0)
            token = rest.size() >= 2 ? rest : QString();
        else
            token = rest.left(space);
        // An empty token comes from a leading or doubled space, and it ends the list.
        if (token.isEmpty())
            break;
        tokens.append(token);
        if (space < 0)
            break;
        rest = rest.mid(space + 1);
    }
    return tokens;
}

}  // namespace tw
