// SPDX-License-Identifier: GPL-2.0-or-later
// The main window's DVD commands: adding a disc or IFO files, the title and
// chapter views, and the track lists of the selected row.
#include "DiscPathDialog.h"
#include "MainWindow.h"
#include "jobs/HintLine.h"
#include "jobs/ProgramFiles.h"

#include "platform/IniFile.h"
#include "presentation/SkinAssembly.h"
#include "presentation/SkinBinding.h"
#include "presentation/WaitWindow.h"
#include "sources/DiscDiscovery.h"
#include "sources/DiscDrive.h"
#include "sources/DroppedPaths.h"

#include <QComboBox>
#include <QDir>
#include <QSignalBlocker>
#include <QTreeView>
#include <utility>

namespace tw {

namespace {

// Without libdvdcss an encrypted disc reads as noise: said once it is read.
void warnIfEncrypted(const TitleReader &titles, UserPrompts &prompts, const QString &text)
{
    if (titles.AnyEncrypted())
        prompts.warning(text);
}

}  // namespace

bool MainWindow::refusedWhileBusyDvd()
{
    const int hint = m_state.bConverting ? HintLine::ConversionBusy : m_state.bPreviewing ? HintLine::PreviewBusy : 0;
    if (hint == 0)
        return m_readingDisc || isImportingFiles();
    m_prompts->warning(ShowHintLine(hint).value_or(QString()));
    return true;
}

void MainWindow::selectRowAndShowDetails(int row)
{
    if (row < 0 || row >= m_jobs.count())
        return;
    m_jobView->selectionModel()->setCurrentIndex(m_jobs.index(row, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    showRowDetails();
}

QString MainWindow::ifoReaderPath() const
{
    return m_state.AppFolder + QLatin1String("/ifo-reader");
}

bool MainWindow::refusedForMissingFile(const QString &path, bool failed)
{
    if (!failed && !isProgramMissing(path))
        return false;
    m_prompts->warning(missingFileMessage(m_state.LangIni.get(), path));
    return true;
}

bool MainWindow::isReadingDisc() const
{
    return m_readingDisc;
}

bool MainWindow::deferredWhileReadingDisc(std::function<void()> command)
{
    if (!m_readingDisc)
        return false;
    // A disc command given meanwhile (a drop, a later start of the program)
    // waits for the read in progress, which the wait window can cancel.
    m_afterDiscRead.append(std::move(command));
    return true;
}

void MainWindow::beginDiscRead()
{
    if (m_windows.wait) {
        m_windows.wait->setWaitForDisc(true);
        connect(m_windows.wait, &QDialog::rejected, this, &MainWindow::cancelDiscRead, Qt::UniqueConnection);
        m_windows.wait->show();
    }
    m_jobView->show();
    m_readingDisc = true;
    ApplyAvailability();
}

void MainWindow::cancelDiscRead()
{
    if (m_discRead)
        m_discRead->cancel();
}

void MainWindow::AddDisc()
{
    if (refusedWhileBusyDvd())
        return;
    DiscPathDialog dialog(DiscPathDialog::Purpose::Disc, ShowHintLine(HintLine::ChooseDiscFolder).value_or(QString()),
                          this);
    if (dialog.exec() != QDialog::Accepted || dialog.chosenPaths().isEmpty()) {
        ApplyAvailability();
        return;
    }
    AddDisc(dialog.chosenPaths().first());
}

void MainWindow::AddDisc(const QString &folder)
{
    if (deferredWhileReadingDisc([this, folder] { AddDisc(folder); }) || refusedWhileBusyDvd()
        || refusedForMissingFile(ifoReaderPath()))
        return;
    if (m_state.SettingsIni)
        m_state.SettingsIni->writeString(QStringLiteral("BluRay"), QStringLiteral("Path"), folder);
    m_titles.StartDisc();
    beginDiscRead();
    if (m_drives.isOpticalDrive(folder))
        WaitForDrive(m_drives, folder);
    m_discRead->startDisc(folder);
}

void MainWindow::AddIfoFiles()
{
    if (refusedWhileBusyDvd())
        return;
    DiscPathDialog dialog(DiscPathDialog::Purpose::IfoFiles, QString(), this);
    if (dialog.exec() == QDialog::Accepted && !dialog.chosenPaths().isEmpty())
        AddIfoFiles(dialog.chosenPaths());
    ApplyAvailability();
}

void MainWindow::AddIfoFiles(const QStringList &paths)
{
    if (deferredWhileReadingDisc([this, paths] { AddIfoFiles(paths); }) || refusedWhileBusyDvd()
        || refusedForMissingFile(ifoReaderPath()))
        return;
    beginDiscRead();
    m_discRead->startIfoFiles(paths);
}

void MainWindow::discReadEnded(const DiscRead::Outcome &outcome)
{
    m_readingDisc = false;
    if (m_windows.wait)
        m_windows.wait->hide();
    if (!keptListMissed(outcome))
        showDiscRead(outcome);
    warnIfEncrypted(m_titles, *m_prompts, langText(QStringLiteral("MessageDlg"), encryptedDiscAdvice()));
    takeBackKeptList();
    scheduleQueueSave();
    ApplyAvailability();
    for (const std::function<void()> &command : std::exchange(m_afterDiscRead, {}))
        command();
}

void MainWindow::showDiscRead(const DiscRead::Outcome &outcome)
{
    if (outcome.readerMissing) {
        refusedForMissingFile(ifoReaderPath(), true);
        if (m_jobs.count() == 0)
            m_jobView->hide();
    } else if (outcome.ifoFiles) {
        if (m_jobs.count() == 0)
            m_jobView->hide();
        selectRowAndShowDetails(outcome.added.selectRow);
        if (outcome.added.unreadable)
            m_prompts->information(ShowHintLine(HintLine::IfoUnreadable).value_or(QString()));
    } else {
        const DiscLoad &loaded = outcome.disc;
        if (!loaded.found) {
            m_jobView->hide();
            m_prompts->information(
                langText(QStringLiteral("MessageDlg"), QStringLiteral("Not found DVD movies in this folder")));
        } else {
            selectRowAndShowDetails(loaded.selectRow);
        }
        if (!loaded.skipped.isEmpty()) {
            QStringList names;
            for (const QString &path : loaded.skipped)
                names.append(QDir::toNativeSeparators(path));
            m_prompts->warning(langText(QStringLiteral("MessageDlg"),
                                        QStringLiteral("These title sets of the disc cannot be read and are left out:"))
                               + QLatin1Char('\n') + names.join(QLatin1Char('\n')));
        }
    }
}

void MainWindow::toggleChapterView()
{
    if (m_state.bPreviewing) {
        m_prompts->warning(ShowHintLine(HintLine::PreviewBusy).value_or(QString()));
        return;
    }
    if (m_state.bConverting) {
        m_prompts->warning(ShowHintLine(HintLine::ConversionBusy).value_or(QString()));
        return;
    }
    if (deferredWhileReadingDisc([this] { toggleChapterView(); }))
        return;
    // The view comes back with the ticks it is left with, however they were
    // set: a box, Select All or Unselect All of the buttons or the Edit menu.
    m_titles.SaveChecks();
    selectRowAndShowDetails(m_tracks.ToggleTitleView());
    ApplyAvailability();
}

void MainWindow::clearRowDetails()
{
    m_preview->setPreviewRow(-1);
    if (m_skin && m_skin->isSkinned()) {
        for (const char *name : {"alltime", "begin_time", "End_time", "play_time"})
            m_skin->binding().SetSkinText(QLatin1String(name), QString());
    }
    m_audioTracks->clear();
    m_subtitleTracks->clear();
}

void MainWindow::showTrackLists(const TrackChoice::Lists &lists)
{
    const QSignalBlocker audioBlock(m_audioTracks);
    const QSignalBlocker subtitleBlock(m_subtitleTracks);
    m_audioTracks->clear();
    m_audioTracks->addItems(lists.audioItems);
    m_audioTracks->setCurrentIndex(lists.audioIndex);
    m_subtitleTracks->clear();
    m_subtitleTracks->addItems(lists.subtitleItems);
    m_subtitleTracks->setCurrentIndex(lists.subtitleIndex);
}

void MainWindow::offerDiscTracks()
{
    m_tracks.TracksOffered = offersDiscTracks(choicesFor(-1));
    const QList<int> rows = selectedRows();
    if (m_state.bFileMode || rows.isEmpty())
        return;
    if (const std::optional<TrackChoice::Lists> lists = m_tracks.ShowRowTracks(rows.first()))
        showTrackLists(*lists);
}

void MainWindow::showRowDetails()
{
    const QList<int> rows = selectedRows();
    const TrackChoice::Click click = m_tracks.rowClicked(rows.isEmpty() ? -1 : rows.first());
    if (!click.handled) {
        ApplyAvailability();
        return;
    }
    if (click.previewRow >= 0) {
        m_preview->setPreviewRow(click.previewRow);
        if (m_skin && m_skin->isSkinned()) {
            m_skin->binding().SetSkinText(QStringLiteral("alltime"), click.alltime);
            m_skin->binding().SetSkinText(QStringLiteral("begin_time"), click.beginTime);
            m_skin->binding().SetSkinText(QStringLiteral("End_time"), click.endTime);
        }
    }
    if (click.tracks) {
        showTrackLists(*click.tracks);
    } else if (m_state.bFileMode) {
        // The lists name a disc title's streams; a file row has none to offer.
        m_audioTracks->clear();
        m_subtitleTracks->clear();
    }
    ApplyAvailability();
}

}  // namespace tw
