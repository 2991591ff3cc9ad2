// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QStringList>

namespace tw::bench {

// Probes the files one after the other with "register.dat -i FILE", the
// program the import starts for each; false when one gives no duration.
bool probeWithEncoder(const QString &appFolder, const QStringList &files);

// The same files through ffprobe, as a description of streams and format.
bool probeWithFfprobe(const QString &ffprobe, const QStringList &files);

}  // namespace tw::bench
