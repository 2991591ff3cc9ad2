// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace tw {

// The conversion log lives at $XDG_STATE_HOME/tarnwick/yrlogfg. createEmpty()
// makes it (or empties it) owner-only and never through a symbolic link, and
// returns its path, or "nofile" when it cannot be created.
namespace ConversionLogFile {

inline constexpr const char *kNoFile = "nofile";

QString createEmpty(const QString &folder);

// The log's bytes are stored shifted (each byte + 100, modulo 256), as the
// log server reads them; these turn plain bytes into stored ones and back.
QByteArray scrambled(QByteArray plain);
QByteArray unscrambled(QByteArray stored);

}  // namespace ConversionLogFile

}  // namespace tw
