// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace tw {

// Text from outside (a file name, a title, a path in a message) as it may be
// shown: the bidirectional embeddings, overrides and isolates it holds are
// written out as "[U+202E]". Such a character would otherwise show the name
// in another order than it has: "clip\u202E4pm.exe" would read "clipexe.mp4".
// The plain marks (U+200E, U+200F), which reorder nothing, are kept.
QString displayName(const QString &text);

}  // namespace tw
