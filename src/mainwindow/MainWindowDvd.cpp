// SPDX-License-Identifier: GPL-2.0-or-later
// The main window's DVD commands: adding a disc or IFO files, the title and
// chapter views, and the track lists of the selected row.
#include "DiscPathDialog.h"
#include "MainWindow.h"
#include "jobs/HintLine.h"
#include "jobs/ProgramFiles.h"

#include "platform/IniFile.h"
#include "skin/SkinBinding.h"
#include "sources/DiscDiscovery.h"
#include "sources/DiscDrive.h"
#include "sources/DroppedPaths.h"
#include "widgets/SkinAssembly.h"
#include "widgets/WaitWindow.h"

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
    if (titles.anyEncrypted())
        prompts.warning(text);
}

}  // namespace

// Rows outside the list, such as the -1 a read gives when it adds nothing, are ignored. Otherwise
// the whole row replaces any earlier selection, and showRowDetails then reads that selection back
// through selectedRows.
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
    // This is the helper program that addDisc, addIfoFiles and restoreQueue check for before any
    // read starts.
    return m_state.appFolder() + QLatin1String("/ifo-reader");
}

// The call returns true and warns when failed is set or the file is missing. showDiscRead passes
// true, so a reader that exists but failed during the read is reported with the same message.
bool MainWindow::refusedForMissingFile(const QString &path, bool failed)
{
    if (!failed && !isProgramMissing(path))
        return false;
    m_prompts->warning(missingFileMessage(m_state.langIni(), path));
    return true;
}

// Deferred commands run in the order given, from discReadEnded, once the read ends or is
// cancelled.
bool MainWindow::deferredWhileReadingDisc(std::function<void()> command)
{
    if (!m_state.readingDisc())
        return false;
    // A disc command given meanwhile (a drop, a later start of the program)
    // waits for the read in progress, which the wait window can cancel.
    m_afterDiscRead.append(std::move(command));
    return true;
}

// UniqueConnection keeps repeated reads from connecting the wait window's rejection more than
// once, so one cancel click calls cancelDiscRead once. The reading flag is set last; from then on
// deferredWhileReadingDisc holds back disc commands.
void MainWindow::beginDiscRead()
{
    if (m_windows.wait) {
        m_windows.wait->setWaitForDisc(true);
        connect(m_windows.wait, &QDialog::rejected, this, &MainWindow::cancelDiscRead, Qt::UniqueConnection);
        m_windows.wait->show();
    }
    m_jobView->show();
    m_state.setReadingDisc(true);
}

void MainWindow::cancelDiscRead()
{
    if (m_discRead)
        m_discRead->cancel();
}

// If the hint line has no text, the dialog starts with an empty path. Of the chosen paths only the
// first is read.
void MainWindow::addDisc()
{
    if (refusedWhileBusy(BusyCommand::AddDisc))
        return;
    DiscPathDialog dialog(DiscPathDialog::Purpose::Disc, showHintLine(HintLine::ChooseDiscFolder).value_or(QString()),
                          this);
    if (dialog.exec() != QDialog::Accepted || dialog.chosenPaths().isEmpty()) {
        return;
    }
    addDisc(dialog.chosenPaths().first());
}

void MainWindow::addDisc(const QString &folder)
{
    // Deferral is checked before busy, so a disc command given during a read is queued rather than
    // refused.
    if (deferredWhileReadingDisc([this, folder] { addDisc(folder); }) || refusedWhileBusy(BusyCommand::AddDisc)
        || refusedForMissingFile(ifoReaderPath()))
        return;
    if (m_state.settingsIni())
        m_state.settingsIni()->writeString(QStringLiteral("BluRay"), QStringLiteral("Path"), folder);
    // The folder is stored in the settings before reading. An optical drive is waited for before
    // the read starts, after the wait window is up.
    m_titles.startDisc();
    beginDiscRead();
    if (m_drives.isOpticalDrive(folder))
        waitForDrive(m_drives, folder);
    m_discRead->startDisc(folder);
}

void MainWindow::addIfoFiles()
{
    if (refusedWhileBusy(BusyCommand::AddDisc))
        return;
    DiscPathDialog dialog(DiscPathDialog::Purpose::IfoFiles, QString(), this);
    if (dialog.exec() == QDialog::Accepted && !dialog.chosenPaths().isEmpty())
        addIfoFiles(dialog.chosenPaths());
}

void MainWindow::addIfoFiles(const QStringList &paths)
{
    // The checks follow addDisc's order, but here no path is stored and m_titles gets no startDisc
    // call.
    if (deferredWhileReadingDisc([this, paths] { addIfoFiles(paths); }) || refusedWhileBusy(BusyCommand::AddDisc)
        || refusedForMissingFile(ifoReaderPath()))
        return;
    beginDiscRead();
    m_discRead->startIfoFiles(paths);
}

// The reading flag is cleared first, so the queued commands run at the end are not deferred again.
// std::exchange hands the loop the current list. A queued addDisc that starts a new read then
// appends to a fresh list, not to the one being walked.
void MainWindow::discReadEnded(const DiscRead::Outcome &outcome)
{
    m_state.setReadingDisc(false);
    if (m_windows.wait)
        m_windows.wait->hide();
    if (!keptListMissed(outcome))
        showDiscRead(outcome);
    warnIfEncrypted(m_titles, *m_prompts, langText(QStringLiteral("MessageDlg"), encryptedDiscAdvice()));
    takeBackKeptList();
    scheduleQueueSave();
    for (const std::function<void()> &command : std::exchange(m_afterDiscRead, {}))
        command();
}

// Three cases are handled in turn: the reader is missing, IFO files were read, or a disc folder
// was read. In the first two the job view hides only when the list is empty.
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
            m_prompts->information(showHintLine(HintLine::IfoUnreadable).value_or(QString()));
    } else {
        const DiscLoad &loaded = outcome.disc;
        if (!loaded.found) {
            // Here the view is hidden even if earlier rows remain.
            m_jobView->hide();
            m_prompts->information(
                langText(QStringLiteral("MessageDlg"), QStringLiteral("Not found DVD movies in this folder")));
        } else {
            selectRowAndShowDetails(loaded.selectRow);
        }
        if (!loaded.skipped.isEmpty()) {
            // Skipped title sets are listed one per line, with native separators, under a single
            // warning.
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
    // Unlike addDisc, busy is checked first, so a switch asked for during a busy read is refused
    // rather than queued. toggleTitleView returns the row to select in the new view.
    if (refusedWhileBusy(BusyCommand::SwitchView) || deferredWhileReadingDisc([this] { toggleChapterView(); }))
        return;
    selectRowAndShowDetails(m_tracks.toggleTitleView());
}

void MainWindow::clearRowDetails()
{
    // Row -1 clears the preview. The skin's time labels are emptied only when a skin is shown.
    m_preview->setPreviewRow(-1);
    if (m_skin && m_skin->isSkinned()) {
        for (const char *name : {"alltime", "begin_time", "End_time", "play_time"})
            m_skin->binding().setSkinText(QLatin1String(name), QString());
    }
    m_audioTracks->clear();
    m_subtitleTracks->clear();
}

void MainWindow::showTrackLists(const TrackChoice::Lists &lists)
{
    // The blockers keep clear, addItems and setCurrentIndex on both boxes from emitting change
    // signals. They are released on return.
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
    m_tracks.tracksOffered = offersDiscTracks(choicesFor(-1));
    const QList<int> rows = selectedRows();
    // The lists are refilled only in disc mode with a row selected. If showRowTracks gives
    // nothing, the boxes keep what they show.
    if (m_state.fileMode() || rows.isEmpty())
        return;
    if (const std::optional<TrackChoice::Lists> lists = m_tracks.showRowTracks(rows.first()))
        showTrackLists(*lists);
}

void MainWindow::showRowDetails()
{
    const QList<int> rows = selectedRows();
    // -1 stands for no selection. If the click is not handled, the preview, labels and lists are
    // all left unchanged.
    const TrackChoice::Click click = m_tracks.rowClicked(rows.isEmpty() ? -1 : rows.first());
    if (!click.handled) {
        return;
    }
    // A negative previewRow leaves the preview and time labels as they were. Track lists can still
    // be refilled below.
    if (click.previewRow >= 0) {
        m_preview->setPreviewRow(click.previewRow);
        if (m_skin && m_skin->isSkinned()) {
            m_skin->binding().setSkinText(QStringLiteral("alltime"), click.alltime);
            m_skin->binding().setSkinText(QStringLiteral("begin_time"), click.beginTime);
            m_skin->binding().setSkinText(QStringLiteral("End_time"), click.endTime);
        }
    }
    if (click.tracks) {
        showTrackLists(*click.tracks);
    } else if (m_state.fileMode()) {
        // The lists name a disc title's streams; a file row has none to offer.
        m_audioTracks->clear();
        m_subtitleTracks->clear();
    }
}

}  // namespace tw
