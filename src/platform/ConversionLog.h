#pragma once

#include <QString>

namespace tw {

// The conversion log lives at $XDG_STATE_HOME/tarnwick/yrlogfg. createEmpty()
// makes it (or empties it) owner-only and never through a symbolic link, and
// returns its path, or "nofile" when it cannot be created.
namespace ConversionLogFile {

inline constexpr const char *kNoFile = "nofile";

QString createEmpty(const QString &folder);

}  // namespace ConversionLogFile

}  // namespace tw
