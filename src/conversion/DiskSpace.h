// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tw {

// Below this the output folder's disk counts as full: ffmpeg writes in blocks
// and muxers keep their index to the end, so a run cannot finish there.
constexpr qint64 kNearlyFullBytes = 1024 * 1024;

// The bytes a job's output may take at the profile's bit rate (kbit/s), as
// the job list's output-size column estimates it.
qint64 estimatedOutputBytes(int kbitPerSecond, qint64 seconds);

// Free bytes for this user on the folder's file system; -1 when unknown.
qint64 freeBytesOf(const QString &folder);

// A failed run failed for lack of space when its last console lines say so
// (ENOSPC, or EFBIG of a file-size limit, as ffmpeg and the encoders print
// it) or next to nothing is free.
bool failedForLackOfSpace(const QStringList &lastLines, qint64 freeBytes);

// Keeps the last few console lines of a run for the question above.
void keepLastLine(QStringList &lines, const QString &line);

}  // namespace tw
