#pragma once

#include <QStringList>

namespace tw::bench {

// Probes the files one after the other through MediaProbe, as the import does;
// false when one gives no duration.
bool probeThroughEncoder(const QString &appFolder, const QStringList &files);

// The same files through the ffprobe call register.dat makes for each.
bool probeWithFfprobe(const QString &ffprobe, const QStringList &files);

}  // namespace tw::bench
