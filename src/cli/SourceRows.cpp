// SPDX-License-Identifier: GPL-2.0-or-later
#include "SourceRows.h"

#include "StopSignals.h"
#include "TerminalText.h"
#include "dvd/DvdDisc.h"
#include "dvd/IfoChildReader.h"
#include "platform/TimeText.h"
#include "sources/DiscDiscovery.h"
#include "sources/DroppedPaths.h"
#include "sources/FileImport.h"
#include "sources/SourcePath.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace tw::cli {

// m_import, m_titles and m_tracks are handed the lists and states declared before them in the
// class, so those are already built when they receive them.
SourceRows::SourceRows(const QString &appFolder, bool chapters, std::optional<DiscPick> pick)
    : m_import(m_fileState, m_files, appFolder + QLatin1String("/register.dat"), appFolder),
      m_titles(m_discs, m_discState),
      m_tracks(m_discs, m_discState, m_titles),
      m_pick(pick)
{
    m_fileState.setAppFolder(appFolder);
    m_discState.setAppFolder(appFolder);
    // As in the window: what libdvdread does with a damaged disc costs the
    // child only.
    const QString ifoReader = appFolder + QLatin1String("/ifo-reader");
    m_titles.setIfoOpener(childIfoOpener(ifoReader));
    m_titles.setTitleSetLister(childTitleSetLister(ifoReader));
    // The disc state is put out of file mode, since this list holds only disc rows.
    m_discState.setFileMode(false);
    // Without chapters the title reader gives one row per title; with them, each title is followed
    // by its chapters.
    m_titles.titlesOnly = !chapters;
}

void SourceRows::read(const QString &path, const Unreadable &unreadable)
{
    // Discs and IFO files are read at once here; video files, and those of a folder, are only
    // queued for readFiles.
    switch (classifySourcePath(path)) {
    case SourceKind::Missing:
    case SourceKind::NotRegularFile: unreadable(path, leftOutReasonText(notReadableReason(path))); return;
    case SourceKind::Disc:
        readIfoFiles(path, findIfoFiles(path, true, m_titles.titleSetLister()).ifoPaths, unreadable);
        return;
    case SourceKind::IfoFile: readIfoFile(path, unreadable); return;
    case SourceKind::PlainFolder: readFolder(path, unreadable); return;
    case SourceKind::VideoFile:
        // The order entry takes the index the path is about to get in m_filePaths, so the file
        // keeps its place among disc rows given before and after it.
        m_order.append({false, static_cast<int>(m_filePaths.size())});
        m_filePaths.append(path);
        return;
    }
}

void SourceRows::readIfoFile(const QString &path, const Unreadable &unreadable)
{
    // The disc's menu IFO stands for its disc, which is what one naming it means.
    const QFileInfo info(path);
    // Any other IFO file is read on its own and gives only its own title set.
    if (info.fileName().compare(QLatin1String("video_ts.ifo"), Qt::CaseInsensitive) != 0) {
        readIfoFiles(path, {path}, unreadable);
        return;
    }
    // When the IFO path is not a file on disk, a disc image above it is looked for; otherwise, or
    // when none is found, the IFO file's own folder is taken as the disc.
    const QString image = info.exists() ? QString() : discImageAbove(path);
    const QString disc = image.isEmpty() ? info.absolutePath() : image;
    const QStringList ifoPaths = findIfoFiles(disc, true, m_titles.titleSetLister()).ifoPaths;
    if (ifoPaths.isEmpty())
        unreadable(path, QStringLiteral("no DVD title sets beside it"));
    else
        readIfoFiles(path, ifoPaths, unreadable);
}

void SourceRows::readFolder(const QString &path, const Unreadable &unreadable)
{
    // A folder with no video files gives no row and one report.
    const QStringList files = folderVideoFiles(path);
    if (files.isEmpty()) {
        unreadable(path, QStringLiteral("no video files and no DVD in this folder"));
        return;
    }
    for (const QString &file : files) {
        m_order.append({false, static_cast<int>(m_filePaths.size())});
        m_filePaths.append(file);
    }
}

bool SourceRows::readFiles(const StopSignals &stops, const Unreadable &unreadable)
{
    QEventLoop loop;
    bool stopped = false;
    // The import's finish and a stop request both end the loop; a stop also cancels the probes
    // still running.
    QObject::connect(&m_import, &ImportQueue::finished, &loop, &QEventLoop::quit);
    QObject::connect(&stops, &StopSignals::stopRequested, &loop, [&] {
        stopped = true;
        m_import.cancel();
        loop.quit();
    });
    // A signal that came before the loop could run is read as it starts.
    QCoreApplication::processEvents();
    // The loop runs only while the import is still running after add. A queue that nothing was
    // added to, or one already done, therefore does not wait for a finish signal.
    if (!stops.received() && m_import.add(m_filePaths).queued > 0 && m_import.isRunning())
        loop.exec();
    // A stop, whether caught by the loop or seen before it, discards every row and makes the
    // caller get false.
    if (stopped || stops.received())
        return false;
    // Maps each listed source file to its row, so the given paths can be found again below.
    QHash<QString, int> rowOfPath;
    for (int row = 0; row < m_files.count(); ++row)
        rowOfPath.insert(m_files.origInfos().at(row).filename, row);
    QSet<QString> named;
    bool encoderMissing = false;
    for (const LeftOutFile &file : m_import.takeLeftOut()) {
        named.insert(file.path);
        // Remembered so that the files the missing encoder left unread can be reported below.
        encoderMissing = encoderMissing || file.reason == LeftOutReason::EncoderMissing;
        const QString why = leftOutReasonText(file.reason);
        // A path given twice is only a warning, not a failure, since its row is listed once.
        if (file.reason == LeftOutReason::AlreadyListed)
            complain(QStringLiteral("%1 is given twice; it is listed once").arg(printable(file.path)));
        else if (file.reason == LeftOutReason::ListFull)
            unreadable(file.path, why + QStringLiteral(" (%1 jobs)").arg(JobList::kMaxJobs));
        else
            unreadable(file.path, why);
    }
    // The files that an encoder that could not be started never read.
    for (const QString &path : std::as_const(m_filePaths)) {
        // Each path that has neither a row nor a report of its own is reported as unread for lack
        // of the encoder.
        if (encoderMissing && !rowOfPath.contains(path) && !named.contains(path))
            unreadable(path, leftOutReasonText(LeftOutReason::EncoderMissing));
    }
    // A file given twice has one row, in the place it was first given.
    QSet<int> placed;
    // Disc rows pass through as they are. A file row whose path got no row in the list is dropped,
    // since it was reported above.
    for (const Row &row : std::as_const(m_order)) {
        if (row.disc) {
            m_rows.append(row);
            continue;
        }
        const auto found = rowOfPath.constFind(m_filePaths.at(row.row));
        if (found != rowOfPath.cend() && !placed.contains(*found)) {
            placed.insert(*found);
            m_rows.append({false, *found});
        }
    }
    return true;
}

void SourceRows::readIfoFiles(const QString &path, const QStringList &ifoPaths, const Unreadable &unreadable)
{
    if (ifoPaths.isEmpty()) {
        unreadable(path, QStringLiteral("no DVD titles can be read from it"));
        return;
    }
    // With a pick, each disc gives at most one row, through pickTitle.
    if (m_pick) {
        pickTitle(path, ifoPaths, unreadable);
        return;
    }
    const int before = m_discs.count();
    bool anyRead = false;
    for (const QString &ifoPath : ifoPaths) {
        // A full list stops the disc's remaining IFO files; the title sets read so far still give
        // rows.
        if (m_discs.isFull()) {
            unreadable(ifoPath, QStringLiteral("the job list is full (%1 jobs)").arg(JobList::kMaxJobs));
            break;
        }
        if (m_titles.readIfo(ifoPath))
            anyRead = true;
        else
            unreadable(ifoPath,
                       QStringLiteral("title set %1 is damaged: neither its IFO file nor its backup can be read")
                           .arg(locateIfo(ifoPath).titleSet));
        // An encrypted disc is reported with advice in addition to any read failure.
        if (m_titles.ifoList.last().encrypted)
            unreadable(ifoPath, encryptedDiscAdvice());
    }
    // finishDisc runs once, after all of the disc's title sets; the rows it leaves from before
    // onwards are this disc's.
    m_titles.finishDisc();
    for (int row = before; row < m_discs.count(); ++row)
        m_order.append({true, row});
    // Some title set was read, yet no row came of it. When none could be read, each was already
    // reported.
    if (anyRead && m_discs.count() == before)
        unreadable(path, QStringLiteral("no DVD titles can be read from it"));
}

void SourceRows::pickTitle(const QString &path, const QStringList &ifoPaths, const Unreadable &unreadable)
{
    QList<IfoTitle> titles;
    bool anyRead = false;
    for (const QString &ifoPath : ifoPaths) {
        if (m_discs.isFull()) {
            unreadable(ifoPath, QStringLiteral("the job list is full (%1 jobs)").arg(JobList::kMaxJobs));
            return;
        }
        // The first title set that has the title and chapters gives the one row, which is the last
        // in the list, and ends the search.
        switch (m_titles.readDiscTitle(ifoPath, m_pick->title, m_pick->firstChapter, m_pick->lastChapter)) {
        case TitleReader::PickOutcome::Read:
            m_titles.finishDisc();
            m_order.append({true, m_discs.count() - 1});
            return;
        case TitleReader::PickOutcome::Unreadable:
            unreadable(ifoPath, QStringLiteral("the IFO file cannot be read"));
            break;
        case TitleReader::PickOutcome::Missing:
            // Missing means the IFO file was read but lacks the pick; its titles are kept for the
            // message below.
            anyRead = true;
            titles += m_titles.ifoList.last().titles;
            break;
        }
    }
    // When no IFO file could be read, each was already reported and there is nothing to list.
    if (!anyRead)
        return;
    const auto picked =
        std::find_if(titles.cbegin(), titles.cend(), [this](const IfoTitle &t) { return t.number == m_pick->title; });
    // The title exists, so the chapters are what is wrong. For example, with 12 chapters and a
    // pick of 3 to 15, the first chapter 3 is in range, so 15 is named.
    if (picked != titles.cend()) {
        const qsizetype chapters = picked->chapterCells.size();
        m_pickMisses << QStringLiteral("title %1 of %2 has no chapter %3 (its chapters: 1 to %4)")
                            .arg(m_pick->title)
                            .arg(printable(path))
                            .arg(m_pick->firstChapter > chapters ? m_pick->firstChapter : m_pick->lastChapter)
                            .arg(chapters);
        return;
    }
    // The titles of all title sets, sorted by the disc's numbers, are listed as the choices.
    std::sort(titles.begin(), titles.end(), [](const IfoTitle &a, const IfoTitle &b) { return a.number < b.number; });
    QStringList numbers;
    for (const IfoTitle &title : std::as_const(titles))
        numbers << QString::number(title.number);
    m_pickMisses << QStringLiteral("%1 has no title %2 (its titles: %3)")
                        .arg(printable(path))
                        .arg(m_pick->title)
                        .arg(numbers.isEmpty() ? QStringLiteral("none that the disc numbers") : numbers.join(u' '));
}

int SourceRows::discTitle(int discRow) const
{
    const TitleSetRows *entry = titleSetOf(discRow);
    // Title numbers are kept per title set, indexed by the row's offset from the set's first row.
    // QList::value gives 0 for an offset out of range, as does a row with no set.
    return entry ? entry->rowTitles.value(discRow - entry->firstrow) : 0;
}

const TitleSetRows *SourceRows::titleSetOf(int discRow) const
{
    const int at = m_titles.entryOfRow(discRow);
    return at < 0 ? nullptr : &m_titles.ifoList.at(at);
}

QString SourceRows::source(const Row &row) const
{
    // File rows give the path the probe recorded; disc rows give the IFO file of their title.
    if (!row.disc)
        return m_files.origInfos().at(row.row).filename;
    return m_discs.convertInfos().at(row.row).ifopath;
}

QString SourceRows::title(const Row &row) const
{
    return (row.disc ? m_discs : m_files).cell(row.row, JobList::Title);
}

qint64 SourceRows::seconds(const Row &row) const
{
    if (row.disc)
        return m_discs.convertInfos().at(row.row).seconds;
    return secondsOf(m_files.cell(row.row, JobList::OriginalTime));
}

QString SourceRows::kind(const Row &row) const
{
    if (!row.disc)
        return QStringLiteral("file");
    // A disc row is a whole title or a chapter of one, as its job span says.
    return m_discs.jobSpans().at(row.row).istitle ? QStringLiteral("title") : QStringLiteral("chapter");
}

QStringList SourceRows::audioStreams(int discRow) const
{
    const TitleSetRows *entry = titleSetOf(discRow);
    return entry ? entry->audiodesc : QStringList();
}

QStringList SourceRows::subtitleStreams(int discRow) const
{
    const TitleSetRows *entry = titleSetOf(discRow);
    return entry ? entry->subdesc : QStringList();
}

bool readSources(SourceRows &rows, const QStringList &paths, const StopSignals &stops)
{
    bool allRead = true;
    // Every report clears allRead and goes to standard error through complain.
    const auto unreadable = [&](const QString &what, const QString &why) {
        allRead = false;
        complain(QStringLiteral("cannot read %1: %2").arg(printable(what), why));
    };
    for (const QString &path : paths) {
        // A disc is read in this process, without the event loop: a signal
        // that came meanwhile is seen here.
        QCoreApplication::processEvents();
        if (stops.received())
            return false;
        // The encoders run in the app folder: a relative path would be read from there.
        rows.read(QFileInfo(path).absoluteFilePath(), unreadable);
    }
    // readFiles runs first, even after a failed path, so the files are still read and its reports
    // also clear allRead before allRead is read.
    return rows.readFiles(stops, unreadable) && allRead;
}

}  // namespace tw::cli
