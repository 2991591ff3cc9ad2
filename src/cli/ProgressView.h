#pragma once

#include "jobs/JobList.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

namespace tw::cli {

// The jobs of a conversion and their Status column as lines of text: on a
// terminal one line per job, rewritten in place as the status changes; else
// a plain line "TITLE<TAB>STATUS<TAB>OUTPUT" when a job starts, at each tenth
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
    };
    void statusChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void show(int index);
    QString text(const Line &line) const;
    QString terminalText(const Line &line) const;

    bool m_terminal;
    const JobList *m_jobs = nullptr;
    QMetaObject::Connection m_connection;
    QList<Line> m_lines;
    int m_firstLine = 0;  // the first line of the list followed now
    QString m_initialStatus;
};

}  // namespace tw::cli
