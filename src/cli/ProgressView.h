// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "jobs/JobList.h"

#include <QElapsedTimer>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <optional>

namespace tw::cli {

// The jobs of a conversion and their Status column as lines of text: on a
// terminal one line per job with its frames per second and time left, and a
// total line below them, rewritten in place as the status changes; else a
// plain line "TITLE<TAB>STATUS<TAB>OUTPUT" when a job starts, at each tenth
// of its progress and when it ends.
class ProgressView : public QObject {
    Q_OBJECT
public:
    explicit ProgressView(bool terminal);

    // Follows the Status column of these rows of the list from now on.
    void follow(const JobList &jobs, const QList<int> &rows);
    void setOutput(int row, const QString &output);
    // Stops following the list (its rows may go away).
    void release();

private:
    struct Line {
        int row = 0;
        QString title;
        QString status;
        QString output;
        int shownStep = -2;  // plain mode: the last tenth printed, -1 for "waiting"
        qint64 seconds = 0;  // the length converted
        double sourceFps = 0;  // frames a second of the source, 0 unknown
        QElapsedTimer running;  // since the job's status first changed
    };
    void statusChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void show(int index);
    void showTotal();
    QString text(const Line &line) const;
    QString terminalText(const Line &line) const;
    QString totalText() const;
    // The part done of a line, 0..1; nothing while it waits.
    std::optional<double> doneOf(const Line &line) const;

    bool m_terminal;
    const JobList *m_jobs = nullptr;
    QMetaObject::Connection m_connection;
    QList<Line> m_lines;
    int m_firstLine = 0;  // the first line of the list followed now
    QString m_initialStatus;
    QElapsedTimer m_batch;
};

// "HH:MM:SS" left when `done` (0..1) took `elapsedMs`; empty before there is
// enough to tell.
QString timeLeft(double done, qint64 elapsedMs);
// The frame rate of a source: what the probe's text states ("25 fps"), else
// the TV system a DVD frame size stands for; 0 unknown.
double framesPerSecond(const QString &frameText, const QString &resolution);

}  // namespace tw::cli
