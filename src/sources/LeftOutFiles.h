// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace tw {

// Why a path given to the import gave no row.
enum class LeftOutReason {
    Missing,
    NotRegularFile,
    Unreadable,
    TookTooLong,
    AlreadyListed,
    ListFull,
    EncoderMissing,
    UndecodableName,
};

struct LeftOutFile {
    QString path;
    LeftOutReason reason;
    bool operator==(const LeftOutFile &) const = default;
};

// The reason as the command line prints it after the path; the window looks
// it up in the language file under the same text.
QString leftOutReasonText(LeftOutReason reason);

// One text naming every file an import left out and why, for the window's
// hint line; empty when none was. `translate` looks a text up in the
// language file, the English text being the key.
QString leftOutSummary(const QList<LeftOutFile> &leftOut, const std::function<QString(const QString &)> &translate);

}  // namespace tw
