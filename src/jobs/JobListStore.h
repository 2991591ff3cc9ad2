// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/FileLock.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace tw {

class JobList;

// What belongs to a saved job list besides its rows.
struct QueueContext {
    bool fileMode = true;
    QStringList ifoPaths;  // disc lists: the title-set IFO files the rows came from
    bool titlesOnly = true;  // disc lists: the view the rows belong to
    int profile = -1;
    QString outputFolder;
    bool operator==(const QueueContext &) const = default;
};

// Keeps the job list on disk so that a crash or a restart does not lose it:
// every row with its records, tick, tracks and marks, and the choices made for
// it. The file is replaced whole or not at all (SafeSave), never written
// through a link, and readable by its owner only.
// Two copies of the program never write one list at once: the first write
// takes a lock beside the file (FileLock), held while the store lives, and a
// store that cannot have it writes nothing.
class JobListStore {
public:
    explicit JobListStore(QString path);

    const QString &path() const { return m_path; }

    bool save(const JobList &jobs, const QueueContext &context, QString *error = nullptr) const;

    // Fills an empty list from the file. A row that was being converted when
    // the list was saved gets waitingStatus; finished, failed and stopped rows
    // keep theirs. Nothing is changed when the file is missing or unreadable.
    // A file that is not a saved list (damaged, cut short, or too large to be
    // one) is moved aside (SafeSave::setAside) and its new path put in
    // *setAside (its old one when it could not be moved), for the user to be
    // told.
    std::optional<QueueContext> load(JobList &jobs, const QString &waitingStatus, QString *setAside = nullptr) const;

    void remove() const;

private:
    bool locked(QString *error) const;

    QString m_path;
    std::unique_ptr<FileLock> m_lock;
};

}  // namespace tw
