// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tw {

// Why a run failed, from the last lines of its console: the last line that
// says something of its own, past the progress lines and the closing words
// that only repeat that it failed ("Conversion failed!", an exit code).
// Empty when the console said nothing more. One rule for the file and the
// disc encoder, for the window and the command line.
QString failureReason(const QStringList &lastLines);

// The line that tells of a failed job: "NAME failed: REASON".
QString failureMessage(const QString &jobName, const QString &reason);

}  // namespace tw
