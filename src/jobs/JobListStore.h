#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tw {

class JobList;

// What belongs to a saved job list besides its rows.
struct QueueContext {
    bool fileMode = true;
    QStringList ifoPaths;    // disc lists: the title-set IFO files the rows came from
    bool titlesOnly = true;  // disc lists: the view the rows belong to
    int profile = -1;
    QString outputFolder;
    bool operator==(const QueueContext &) const = default;
};

// Keeps the job list on disk so that a crash or a restart does not lose it:
// every row with its records, tick, tracks and marks, and the choices made for
// it. The file is replaced atomically and readable by its owner only.
class JobListStore {
public:
    explicit JobListStore(QString path) : m_path(std::move(path)) {}

    const QString &path() const { return m_path; }

    bool save(const JobList &jobs, const QueueContext &context, QString *error = nullptr) const;

    // Fills an empty list from the file. A row that was being converted when
    // the list was saved gets waitingStatus; finished, failed and stopped rows
    // keep theirs. Nothing is changed when the file is missing or unreadable.
    std::optional<QueueContext> load(JobList &jobs, const QString &waitingStatus) const;

    void remove() const;

private:
    QString m_path;
};

}  // namespace tw
