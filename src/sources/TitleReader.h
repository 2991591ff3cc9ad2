// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "dvd/DvdDisc.h"
#include "dvd/IfoFile.h"
#include "jobs/JobList.h"
#include "jobs/SharedState.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

namespace tw {

// The audio and subtitle streams chosen for a title or chapter.
struct StreamChoice {
    QString audioid;
    QString subid;
    bool allaudio = false;
    bool subtrack = false;
    bool operator==(const StreamChoice &) const = default;
};

// One title-set IFO file that has been read, with the rows it gave.
struct TitleSetRows {
    std::int32_t firstrow = 0;  // rows in the list before this IFO's rows
    std::int32_t lastrow = 0;  // rows after its last row; -1 while a read runs or failed
    std::int32_t audiocount = 0;
    QStringList audiodesc;
    QStringList reservedlist;
    std::int32_t subcount = 0;
    QStringList subdesc;
    QString ifopath;
    // Some of its titles are stored encrypted and read scrambled: the disc
    // needs libdvdcss.
    bool encrypted = false;
    QList<IfoTitle> titles;  // as the disc numbers them
    QList<int> rowTitles;  // the disc's number of each row's title, 0 unknown
    // What the IFO file said, read once: a view switch rebuilds the rows
    // from it without reading the disc again. Empty when it could not be read.
    std::optional<IfoFile> ifo;
    // The stream choices of its titles and chapters by chain and cell (-1 for
    // a title), kept across view switches (TrackChoice).
    QMap<std::pair<int, int>, StreamChoice> choices;
};
using TitleSetList = QList<TitleSetRows>;

// Turns title-set IFO files into job-list rows, in one of two views: one
// row per title, or each title followed by its chapters. The titles view
// leaves out short titles and those that play only cells a longer title of
// their title set plays too (fake titles, extras replaying the feature); the
// chapters view keeps those copies. Every row records the sectors the disc
// encoder reads. Switching the view rebuilds the rows from the IFO files and
// gives back the ticks the user set in that view.
class TitleReader {
public:
    TitleReader(JobList &jobs, SharedState &state, IfoOpener opener = ifoOpen);
    // How IFO files are opened from now on; the window reads them in a child.
    void setIfoOpener(IfoOpener opener) { m_open = std::move(opener); }
    // How a disc image's title sets are listed from now on; the window, too,
    // lists them in a child.
    void setTitleSetLister(TitleSetLister lister) { m_listTitleSets = std::move(lister); }
    const TitleSetLister &titleSetLister() const { return m_listTitleSets; }

    TitleSetList ifoList;
    bool titlesOnly = true;
    QList<bool> titleChecks;
    QList<bool> chapterChecks;

    // The output-size estimate of a row of the given length (the current
    // profile's rate); the Status column's text.
    std::function<QString(qint64 seconds)> sizeText;
    QString statusText = QStringLiteral("Status");
    // The Status column of a title that is stored encrypted and cannot be
    // read without libdvdcss.
    QString encryptedText = QStringLiteral("Encrypted");

    // Append rows for the last ifoList entry.
    void readIfoTitles(const QString &ifoPath);
    void readIfoChapters(const QString &ifoPath);
    // Appends an ifoList entry for the path and reads it in the current
    // view. False when the read failed (lastrow -1).
    bool readIfo(const QString &ifoPath);
    // The same with the file already read (the window reads it in a child
    // without waiting); an empty `ifo` is a file that could not be read.
    bool addTitleSet(const QString &ifoPath, std::optional<IfoFile> ifo);

    // Appends an ifoList entry for the path with one row: the disc's title
    // of that number, or its chapters first to last (1-based) as one row.
    // When it lacks the title or the chapters, its entry's titles say what
    // it has.
    enum class PickOutcome { Read, Unreadable, Missing };
    PickOutcome readDiscTitle(const QString &ifoPath, int number, int firstChapter = 0, int lastChapter = 0);

    // The row that converts the longest (a title's length counts from where
    // its conversion starts), then the one with the largest sector span, the
    // first on a tie; 0 when no span is positive.
    int longestRow() const;

    // Whether a title set read holds encrypted titles.
    bool anyEncrypted() const;

    // What "Add IFO Files" does with the files chosen in its dialog (the
    // refusals while converting or previewing and the dialog are the
    // window's). `unreadable` asks for the "cannot be read" message; the
    // window then selects `selectRow` (-1: none) and runs the list click.
    struct AddResult {
        bool unreadable = false;
        int selectRow = -1;
    };
    AddResult addIfoFiles(const QStringList &ifoPaths);
    // The same in steps, for files read elsewhere: beginIfoFiles() once, then
    // addIfoFile() for each file in order until it returns false.
    void beginIfoFiles();
    bool addIfoFile(const QString &ifoPath, std::optional<IfoFile> ifo, AddResult &result);

    // Flips the view and rebuilds every row. Returns the row to select, -1
    // when the list is empty.
    int toggleTitleView();

    // A new disc: no IFO files, no rows, no track choices, no ticks.
    void startDisc();
    // After the disc's IFO files were read: DVD mode, every row ticked.
    // Returns the row to select, -1 when no rows exist.
    int finishDisc();

    // The check array of the current view.
    QList<bool> &currentChecks() { return titlesOnly ? titleChecks : chapterChecks; }
    // Stores every row's tick in the current view's check array.
    void saveChecks();

    // The ifoList entry a row came from, found by the row's own IFO path, so
    // that it holds whatever rows were removed above it; -1 for none.
    int entryOfRow(int row) const;

private:
    void readTitles(TitleSetRows &entry);
    void readChapters(TitleSetRows &entry);
    const IfoFile *openEntry(TitleSetRows &entry);
    void appendRow(TitleSetRows &entry, int chain, const QString &caption, qint64 seconds, const SourceInfo &info,
                   const JobSpan &span, const DiscJob &convert, bool scrambled);
    DiscJob convertBase(const TitleSetRows &entry) const;
    SourceInfo infoBase(const IfoFile &ifo, qint64 seconds) const;
    void tickAll(QList<bool> &checks);

    JobList &m_jobs;
    SharedState &m_state;
    IfoOpener m_open;
    TitleSetLister m_listTitleSets = readTitleSetIfoPaths;
};

}  // namespace tw
