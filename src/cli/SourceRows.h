// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "jobs/JobList.h"
#include "jobs/SharedState.h"
#include "sources/ImportQueue.h"
#include "sources/TitleReader.h"
#include "sources/TrackChoice.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tw::cli {

class StopSignals;

// A title as the disc numbers it, or its chapters first to last (1-based,
// 0 for the whole title).
struct DiscPick {
    int title = 0;
    int firstChapter = 0;
    int lastChapter = 0;
};

// The job-list rows of the paths named on the command line, read as the
// window reads them: each path told by the window's classifier; video files
// and folders of them through the window's import (parallel probe runs) into
// one list (file mode), DVD folders, disc images and IFO files through the
// title reader into another (disc mode), since one list of the window never
// holds both.
class SourceRows {
public:
    // appFolder: where the file encoder lies. chapters: the disc rows in the
    // chapter view (each title followed by its chapters). pick: each disc
    // gives only that title, or those chapters of it, as one row.
    SourceRows(const QString &appFolder, bool chapters, std::optional<DiscPick> pick = std::nullopt);

    struct Row {
        bool disc = false;
        int row = 0;  // in files() or discs()
    };
    // A path that gives no row, and each file of a folder that cannot be
    // read, is reported through `unreadable` (path, why).
    using Unreadable = std::function<void(const QString &, const QString &)>;
    // Takes one path: a disc's rows are read at once, video files (and those
    // of a folder) join the files that readFiles reads.
    void read(const QString &path, const Unreadable &unreadable);
    // Reads the video files taken so far, all at once, running the event
    // loop until the last is read or a stop signal comes (false).
    bool readFiles(const StopSignals &stops, const Unreadable &unreadable);

    // Every row in the order of the paths that gave them.
    const QList<Row> &rows() const { return m_rows; }

    SharedState &fileState() { return m_fileState; }
    JobList &files() { return m_files; }
    SharedState &discState() { return m_discState; }
    JobList &discs() { return m_discs; }
    TrackChoice &tracks() { return m_tracks; }

    // The path a row came from: the file, or the IFO file of a disc row.
    QString source(const Row &row) const;
    QString title(const Row &row) const;
    qint64 seconds(const Row &row) const;
    // "file", "title" or "chapter".
    QString kind(const Row &row) const;
    // The audio and subtitle streams of a disc row's title set, as the IFO
    // file describes them: "English AC3 2ch 48000Hz (0x80)".
    QStringList audioStreams(int discRow) const;
    QStringList subtitleStreams(int discRow) const;
    // The disc's number of a disc row's title; 0 when the disc's title table
    // cannot be read.
    int discTitle(int discRow) const;
    // Each disc that lacks the picked title or chapters, with what it has.
    const QStringList &pickMisses() const { return m_pickMisses; }

private:
    void readIfoFile(const QString &path, const Unreadable &unreadable);
    void readFolder(const QString &path, const Unreadable &unreadable);
    void readIfoFiles(const QString &path, const QStringList &ifoPaths, const Unreadable &unreadable);
    void pickTitle(const QString &path, const QStringList &ifoPaths, const Unreadable &unreadable);
    const TitleSetRows *titleSetOf(int discRow) const;

    SharedState m_fileState;
    JobList m_files;
    ImportQueue m_import;
    // The files taken, each with its place among the rows.
    QStringList m_filePaths;
    SharedState m_discState;
    JobList m_discs;
    TitleReader m_titles;
    TrackChoice m_tracks;
    QList<Row> m_rows;
    std::optional<DiscPick> m_pick;
    QStringList m_pickMisses;
    // The rows' order before the files are read: a disc row, or a file (row:
    // its index in m_filePaths).
    QList<Row> m_order;
};

// Reads the paths as given on the command line (relative ones from the
// current folder) into the rows, naming each that cannot be read on standard
// error; stops early once a stop signal came. False when any path, or any
// file of a folder, could not be read.
bool readSources(SourceRows &rows, const QStringList &paths, const StopSignals &stops);

}  // namespace tw::cli
