// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QStringList>

namespace tw {

// The tokens of a frame-size or video-rate line of profiles.pop. Tokens are
// separated by single spaces; a leading or doubled space ends the list there,
// a last token of one character is not taken, and "*" yields no token.
QStringList profileLineTokens(const QString &line);

}  // namespace tw
