// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProgramVersion.h"

namespace tw {

QString versionText(const QString &program)
{
    // TARNWICK_VERSION is a string literal joined to its neighbours at compile time, so the name,
    // a blank and the version make the first line, which ends in a line break.
    return program
        + QLatin1String(" " TARNWICK_VERSION "\n"
                        "Copyright (C) the Tarnwick developers.\n"
                        "License GPLv2+: GNU GPL version 2 or later <https://gnu.org/licenses/gpl.html>.\n"
                        "This is free software: you are free to change and redistribute it.\n"
                        "There is NO WARRANTY, to the extent permitted by law.\n");
}

}  // namespace tw
