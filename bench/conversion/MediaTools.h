// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QStandardPaths>
#include <QString>
#include <cstdio>
#include <optional>

namespace tw::bench {

// The media programs the benchmarks run and compare with.
struct MediaTools {
    QString ffmpeg;
    QString ffprobe;
};

// Both programs from the PATH; nothing, and a line on stderr, when one is missing.
inline std::optional<MediaTools> findMediaTools()
{
    MediaTools tools{QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
                     QStandardPaths::findExecutable(QStringLiteral("ffprobe"))};
    if (tools.ffmpeg.isEmpty() || tools.ffprobe.isEmpty()) {
        std::fprintf(stderr, "needs ffmpeg and ffprobe\n");
        return std::nullopt;
    }
    return tools;
}

}  // namespace tw::bench
