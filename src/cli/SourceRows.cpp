#include "SourceRows.h"

#include "StopSignals.h"
#include "TerminalText.h"
#include "dvd/DvdDisc.h"
#include "dvd/IfoChildReader.h"
#include "platform/TimeText.h"
#include "sources/DiscDiscovery.h"
#include "sources/FileImport.h"

#include <QFileInfo>

namespace tw::cli {

namespace {

bool hasVideoExtension(const QFileInfo &file)
{
    return folderVideoExtensions().contains(u'.' + file.suffix().toLower());
}

}  // namespace

SourceRows::SourceRows(const QString &appFolder, bool chapters)
    : m_probe(appFolder + QLatin1String("/register.dat"), appFolder),
      m_titles(m_discs, m_discState),
      m_tracks(m_discs, m_discState, m_titles)
{
    m_fileState.AppFolder = appFolder;
    m_discState.AppFolder = appFolder;
    // As in the window: what libdvdread does with a damaged disc costs the
    // child only.
    const QString ifoReader = appFolder + QLatin1String("/ifo-reader");
    m_titles.setIfoOpener(childIfoOpener(ifoReader));
    m_titles.setTitleSetLister(childTitleSetLister(ifoReader));
    m_discState.bFileMode = false;
    m_titles.bTitlesOnly = !chapters;
}

void SourceRows::read(const QString &path, const Unreadable &unreadable)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        unreadable(path, QStringLiteral("no such file or folder"));
        return;
    }
    if (info.isDir()) {
        const IfoSearch search = FindIfoFiles(path);
        if (!search.ifoPaths.isEmpty())
            readIfoFiles(path, search.ifoPaths, unreadable);
        else
            readFolder(path, unreadable);
        return;
    }
    if (info.suffix().compare(QLatin1String("ifo"), Qt::CaseInsensitive) == 0) {
        readIfoFiles(path, {info.absoluteFilePath()}, unreadable);
        return;
    }
    // Any file that is no video file by its name may be a disc image.
    if (!hasVideoExtension(info)) {
        const QStringList ifoPaths = m_titles.titleSetLister()(info.absoluteFilePath());
        if (!ifoPaths.isEmpty()) {
            readIfoFiles(path, ifoPaths, unreadable);
            return;
        }
    }
    readFile(path, unreadable);
}

void SourceRows::readFile(const QString &path, const Unreadable &unreadable)
{
    FileImporter importer(m_fileState, m_files, m_probe, {});
    switch (importer.ImportFile(path)) {
    case FileImporter::Outcome::Added: m_rows.append({false, m_files.count() - 1}); return;
    case FileImporter::Outcome::Unreadable:
        unreadable(path, QStringLiteral("not a video or audio file that can be read"));
        return;
    case FileImporter::Outcome::EncoderMissing:
        unreadable(path, QStringLiteral("the file encoder register.dat cannot be started"));
        return;
    case FileImporter::Outcome::ListFull:
        unreadable(path, QStringLiteral("the job list is full (%1 jobs)").arg(JobList::kMaxJobs));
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
    for (const QString &file : files)
        readFile(file, unreadable);
}

void SourceRows::readIfoFiles(const QString &path, const QStringList &ifoPaths, const Unreadable &unreadable)
{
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
            unreadable(ifoPath,
                       QStringLiteral("title set %1 is damaged: neither its IFO file nor its backup can be read")
                           .arg(locateIfo(ifoPath).titleSet));
        if (m_titles.IfoList.last().encrypted)
            unreadable(ifoPath, encryptedDiscAdvice());
    }
    m_titles.FinishDisc();
    for (int row = before; row < m_discs.count(); ++row)
        m_rows.append({true, row});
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
    for (const QString &path : paths) {
        if (stops.received())
            break;
        // The encoders run in the app folder: a relative path would be read from there.
        rows.read(QFileInfo(path).absoluteFilePath(), [&](const QString &what, const QString &why) {
            allRead = false;
            complain(QStringLiteral("cannot read %1: %2").arg(printable(what), why));
        });
    }
    return allRead;
}

}  // namespace tw::cli
