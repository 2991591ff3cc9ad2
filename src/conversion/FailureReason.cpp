// SPDX-License-Identifier: GPL-2.0-or-later
#include "FailureReason.h"

#include <QRegularExpression>
#include <array>

namespace tw {

namespace {

// A progress line carries both "time=" and "bitrate="; it tells how far a run got, not why it
// stopped.
bool isProgressLine(const QString &line)
{
    return line.contains(QLatin1String("time=")) && line.contains(QLatin1String("bitrate="));
}

// Words that tell no more than the failed status already does.
bool onlySaysItFailed(const QString &line)
{
    // Matches a line ending in "(exit code N)", N possibly negative, which only restates the
    // failed status.
    static const QRegularExpression exitCode(QStringLiteral("\\(exit code -?[0-9]+\\)$"));
    static const std::array<QLatin1String, 2> closings{QLatin1String("Conversion failed!"),
                                                       QLatin1String("Exiting normally, received signal")};
    for (const QLatin1String &closing : closings) {
        if (line.startsWith(closing))
            return true;
    }
    return exitCode.match(line).hasMatch();
}

}  // namespace

QString failureReason(const QStringList &lastLines)
{
    // Walks from the newest line back, so the reason is the last informative line; trimming first
    // skips blank lines, and an empty list gives an empty reason.
    for (auto it = lastLines.crbegin(); it != lastLines.crend(); ++it) {
        const QString line = it->trimmed();
        if (!line.isEmpty() && !isProgressLine(line) && !onlySaysItFailed(line))
            return line;
    }
    return {};
}

QString failureMessage(const QString &jobName, const QString &reason)
{
    const QString name = jobName.trimmed();
    return reason.isEmpty() ? QStringLiteral("%1 failed").arg(name) : QStringLiteral("%1 failed: %2").arg(name, reason);
}

}  // namespace tw
