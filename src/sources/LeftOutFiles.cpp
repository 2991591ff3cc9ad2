// SPDX-License-Identifier: GPL-2.0-or-later
#include "LeftOutFiles.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace tw {

QString leftOutReasonText(LeftOutReason reason)
{
    // Each enumerator has its case; the empty return after the switch is reached only by a value
    // outside the enum.
    switch (reason) {
    case LeftOutReason::Missing: return QStringLiteral("no such file or folder");
    case LeftOutReason::NotRegularFile: return QStringLiteral("not a regular file (a pipe or a device)");
    case LeftOutReason::Unreadable: return QStringLiteral("not a video or audio file that can be read");
    case LeftOutReason::TookTooLong: return QStringLiteral("reading it took too long");
    case LeftOutReason::AlreadyListed: return QStringLiteral("already in the list");
    case LeftOutReason::ListFull: return QStringLiteral("the job list is full");
    case LeftOutReason::EncoderMissing: return QStringLiteral("the file encoder register.dat cannot be started");
    case LeftOutReason::UndecodableName: return QStringLiteral("its name is not valid UTF-8");
    }
    return {};
}

QString leftOutSummary(const QList<LeftOutFile> &leftOut, const std::function<QString(const QString &)> &translate)
{
    if (leftOut.isEmpty())
        return {};
    const auto allFor = [&leftOut](LeftOutReason reason) {
        return std::all_of(leftOut.cbegin(), leftOut.cend(),
                           [reason](const LeftOutFile &file) { return file.reason == reason; });
    };
    // Only file names are shown; folders are dropped.
    const QString firstName = QFileInfo(leftOut.first().path).fileName();
    // Only when every entry is a duplicate: one gives "Already in the list: name", three give "3
    // files already in the list were left out.".
    if (allFor(LeftOutReason::AlreadyListed)) {
        return leftOut.size() == 1
            ? translate(QStringLiteral("Already in the list:")) + u' ' + firstName
            : translate(QStringLiteral("%1 files already in the list were left out.")).arg(leftOut.size());
    }
    // A single unreadable file gets its own sentence; any other mix names every file with its
    // reason, as in "Left out: a.mkv (already in the list), b (reading it took too long)", reason
    // texts translated under their English keys.
    if (leftOut.size() == 1 && leftOut.first().reason == LeftOutReason::Unreadable)
        return translate(QStringLiteral("This file cannot be read and was left out:")) + u' ' + firstName;
    QStringList named;
    for (const LeftOutFile &file : leftOut)
        named << QStringLiteral("%1 (%2)").arg(QFileInfo(file.path).fileName(),
                                               translate(leftOutReasonText(file.reason)));
    return translate(QStringLiteral("Left out:")) + u' ' + named.join(QLatin1String(", "));
}

}  // namespace tw
