// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace tw {

// The three lines of one profile's group of profiles.pop that the program
// reads; a line past the end of the file is missing.
struct ProfileLines {
    std::optional<QString> frameSizes;  // line 2
    std::optional<QString> videoRates;  // line 3
    std::optional<QString> formatOpt;  // line 4, taken whole
};

// Reads the group of profile index k (lines 4(k-1)+1 .. 4(k-1)+4). Lines end
// at LF or CR LF. Nothing when the file cannot be opened.
std::optional<ProfileLines> readProfileLines(const QString &path, int k);

QString profilesPopPath(const QString &appFolder);

}  // namespace tw
