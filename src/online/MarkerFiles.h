// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <chrono>
#include <optional>

namespace tw {

// The two small files that remember the first run on this computer:
//   <base>-ft.dat  the install time, present while its report is still owed;
//   <base>.dat     empty; present once the program has run here.
// <base> is the program's file name without a trailing ".exe".
class MarkerFiles {
public:
    MarkerFiles(QString folder, const QString &exeName);

    QString reportMarker() const { return m_report; }
    QString runBeforeMarker() const { return m_runBefore; }

    bool reportOwed() const;
    bool hasRunBefore() const;
    bool createRunBeforeMarker() const;
    // The file holds the one line and a CR LF.
    bool writeReportMarker(const QString &installTime) const;
    // The marker's first line, without its line break.
    std::optional<QString> installTime() const;
    void removeReportMarker() const;

    // "yyyymmdd hhmmss" in UTC+8, whatever the computer's own zone.
    static QString installTimeText(std::chrono::system_clock::time_point when);
    static QString baseName(const QString &exeName);

private:
    QString m_report;
    QString m_runBefore;
};

}  // namespace tw
