// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace tw {

// language.info: one hint per line, numbered from 1. The file is read on each
// lookup, so an edited file takes effect at once; a missing file or line
// gives nothing.
std::optional<QString> hintLine(const QString &languageInfoPath, int number);

}  // namespace tw
