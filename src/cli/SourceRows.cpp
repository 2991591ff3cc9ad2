#include "SourceRows.h"

#include "StopSignals.h"
#include "TerminalText.h"
#include "platform/TimeText.h"
#include "sources/DiscDiscovery.h"
#include "sources/FileImport.h"
#include "sources/SourcePath.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace tw::cli {

SourceRows::SourceRows(const QString &appFolder, bool chapters)
    : m_import(m_fileState, m_files, appFolder + QLatin1String("/register.dat"), appFolder),
      m_titles(m_discs, m_discState),
      m_tracks(m_discs, m_discState, m_titles)
{
    m_fileState.AppFolder = appFolder;
    m_discState.AppFolder = appFolder;
    m_discState.bFileMode = false;
    m_titles.bTitlesOnly = !chapters;
}

void SourceRows::read(const QString &path, const Unreadable &unreadable)
{
    switch (classifySourcePath(path)) {
    case SourceKind::Missing:
    case SourceKind::NotRegularFile: unreadable(path, leftOutReasonText(notReadableReason(path))); return;
    case SourceKind::Disc: readIfoFiles(path, FindIfoFiles(path).ifoPaths, unreadable); return;
    case SourceKind::IfoFile: readIfoFiles(path, {path}, unreadable); return;
    case SourceKind::PlainFolder: readFolder(path, unreadable); return;
    case SourceKind::VideoFile:
        m_order.append({false, static_cast<int>(m_filePaths.size())});
        m_filePaths.append(path);
        return;
    }
}

void SourceRows::readFolder(const QString &path, const Unreadable &unreadable)
{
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
    QObject::connect(&m_import, &ImportQueue::finished, &loop, &QEventLoop::quit);
    QObject::connect(&stops, &StopSignals::stopRequested, &loop, [&] {
        stopped = true;
        m_import.cancel();
        loop.quit();
    });
    // A signal that came before the loop could run is read as it starts.
    QCoreApplication::processEvents();
    if (!stops.received() && m_import.add(m_filePaths).queued > 0 && m_import.isRunning())
        loop.exec();
    if (stopped || stops.received())
        return false;
    QHash<QString, int> rowOfPath;
    for (int row = 0; row < m_files.count(); ++row)
        rowOfPath.insert(m_files.OrigInfos().at(row).filename, row);
    QSet<QString> named;
    bool encoderMissing = false;
    for (const LeftOutFile &file : m_import.takeLeftOut()) {
        named.insert(file.path);
        encoderMissing = encoderMissing || file.reason == LeftOutReason::EncoderMissing;
        const QString why = leftOutReasonText(file.reason);
        if (file.reason == LeftOutReason::AlreadyListed)
            complain(QStringLiteral("%1 is given twice; it is listed once").arg(printable(file.path)));
        else if (file.reason == LeftOutReason::ListFull)
            unreadable(file.path, why + QStringLiteral(" (%1 jobs)").arg(JobList::kMaxJobs));
        else
            unreadable(file.path, why);
    }
    // The files that an encoder that could not be started never read.
    for (const QString &path : std::as_const(m_filePaths)) {
        if (encoderMissing && !rowOfPath.contains(path) && !named.contains(path))
            unreadable(path, leftOutReasonText(LeftOutReason::EncoderMissing));
    }
    // A file given twice has one row, in the place it was first given.
    QSet<int> placed;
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
    const int before = m_discs.count();
    bool anyRead = false;
    for (const QString &ifoPath : ifoPaths) {
        if (m_discs.isFull()) {
            unreadable(ifoPath, QStringLiteral("the job list is full (%1 jobs)").arg(JobList::kMaxJobs));
            break;
        }
        if (m_titles.ReadIfo(ifoPath))
            anyRead = true;
        else
            unreadable(ifoPath, QStringLiteral("the IFO file cannot be read"));
    }
    m_titles.FinishDisc();
    for (int row = before; row < m_discs.count(); ++row)
        m_order.append({true, row});
    if (anyRead && m_discs.count() == before)
        unreadable(path, QStringLiteral("no DVD titles can be read from it"));
}

const TitleSetRows *SourceRows::titleSetOf(int discRow) const
{
    const int at = m_titles.EntryOfRow(discRow);
    return at < 0 ? nullptr : &m_titles.IfoList.at(at);
}

QString SourceRows::source(const Row &row) const
{
    if (!row.disc)
        return m_files.OrigInfos().at(row.row).filename;
    return m_discs.ConvertInfos().at(row.row).ifopath;
}

QString SourceRows::title(const Row &row) const
{
    return (row.disc ? m_discs : m_files).cell(row.row, JobList::Title);
}

qint64 SourceRows::seconds(const Row &row) const
{
    if (row.disc)
        return m_discs.ConvertInfos().at(row.row).seconds;
    return SecondsOf(m_files.cell(row.row, JobList::OriginalTime));
}

QString SourceRows::kind(const Row &row) const
{
    if (!row.disc)
        return QStringLiteral("file");
    return m_discs.JobSpans().at(row.row).istitle ? QStringLiteral("title") : QStringLiteral("chapter");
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
    return rows.readFiles(stops, unreadable) && allRead;
}

}  // namespace tw::cli
