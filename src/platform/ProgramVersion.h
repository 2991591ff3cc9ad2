// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace tw {

// The answer of `PROGRAM --version`: the name and version on the first line,
// then the licence, in the form help2man reads.
QString versionText(const QString &program);

}  // namespace tw
