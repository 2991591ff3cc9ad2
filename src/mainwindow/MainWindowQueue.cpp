// SPDX-License-Identifier: GPL-2.0-or-later
#include "MainWindow.h"

#include "jobs/JobListStore.h"
#include "platform/AppFolders.h"
#include "profiles/ProfilePicker.h"
#include "settings/PersistedSettings.h"
#include "widgets/BatchNotifier.h"

#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QTreeView>
#include <QUrl>
#include <utility>

namespace tw {

QString MainWindow::queuePath() const
{
    // An edition's list holds rows of its own format and its own profile;
    // on the shared list each program would take over the other's.
    const QString name = isEdition(m_state.executableName())
        ? QLatin1String("queue ") + settingsFileName(m_state.executableName()).chopped(4) + QLatin1String(".json")
        : QStringLiteral("queue.json");
    return AppFolders::markersFolder() + u'/' + name;
}

void MainWindow::setUpQueue()
{
    // Changes come in bursts (an import adds many rows, a run rewrites its
    // status with every progress line): one write a second after the first of
    // them takes in the rest, and a steady stream is written once a second.
    m_queueSave.setSingleShot(true);
    m_queueSave.setInterval(1000);
    connect(&m_queueSave, &QTimer::timeout, this, &MainWindow::saveQueue);
    for (auto changed : {&JobList::rowsInserted, &JobList::rowsRemoved})
        connect(&m_jobs, changed, this, &MainWindow::scheduleQueueSave);
    connect(&m_jobs, &JobList::dataChanged, this, &MainWindow::scheduleQueueSave);
    connect(&m_jobs, &JobList::modelReset, this, &MainWindow::scheduleQueueSave);
    connect(&m_selection, &ProfileSelection::bitRateChanged, this, &MainWindow::scheduleQueueSave);
    connect(&m_lists, &SettingsLists::changed, this, &MainWindow::scheduleQueueSave);

    m_notifier = new BatchNotifier(this);
    connect(m_notifier, &BatchNotifier::openFolderRequested, this,
            [](const QString &folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
    connect(m_runner.get(), &ConversionRunner::batchFinished, this, &MainWindow::batchEnded);
}

void MainWindow::scheduleQueueSave()
{
    if (m_queueRestored && !m_queueSave.isActive())
        m_queueSave.start();
}

void MainWindow::saveQueue()
{
    // Rows still being read have no length to store; the import's last
    // change to the list asks for the save again.
    if (!m_queueStore || isImportingFiles() || isReadingDisc())
        return;
    // A saved list whose disc is missing is never replaced by an empty one;
    // a list the user made meanwhile takes its place.
    if (!m_keptList.maySave(m_jobs.count()))
        return;
    QueueContext context;
    context.fileMode = m_state.fileMode();
    for (const TitleSetRows &titleSet : m_titles.ifoList)
        context.ifoPaths.append(titleSet.ifopath);
    context.titlesOnly = m_titles.titlesOnly;
    context.profile = m_selection.appliedProfile;
    context.outputFolder = m_state.outputFolder();
    QString reason;
    if (!m_queueStore->save(m_jobs, context, &reason)) {
        reportSave(false, m_queueStore->path(), reason);
        return;
    }
    // Settings follow their changes too, so that a crash loses none of them;
    // unchanged values leave the file alone.
    reportSave(!m_settings || m_settings->saveSettings(m_state), m_settings ? m_settings->settingsPath() : QString());
}

void MainWindow::reportSave(bool saved, const QString &path, const QString &reason)
{
    QString text = langText(QStringLiteral("MessageDlg"), QStringLiteral("The settings cannot be saved to"))
        + QLatin1Char(' ') + QDir::toNativeSeparators(path);
    if (!reason.isEmpty())
        text += u'\n' + reason;
    m_saveNotice.saved(saved, text, *m_prompts);
}

void MainWindow::restoreQueue()
{
    m_queueRestored = true;
    m_queueStore = std::make_unique<JobListStore>(queuePath());
    auto stored = std::make_unique<JobList>();
    QString setAside;
    const auto context =
        m_queueStore->load(*stored, langText(QStringLiteral("Add"), QStringLiteral("Status")), &setAside);
    if (!setAside.isEmpty())
        m_setAside.append(setAside);
    if (!context || stored->count() == 0)
        return;
    if (context->profile > 0 && editionOffers(m_state.executableName(), context->profile))
        pickProfile(context->profile);
    if (!context->outputFolder.isEmpty()) {
        m_state.setOutputFolder(context->outputFolder);
        m_outputField->setText(context->outputFolder);
    }

    m_state.setFileMode(context->fileMode);
    if (context->fileMode) {
        for (int row = 0; row < stored->count(); ++row) {
            m_jobs.append(stored->row(row), stored->origInfos()[row], stored->jobSpans()[row]);
            m_jobs.setChecked(row, stored->isChecked(row));
        }
        m_jobView->show();
        selectRowAndShowDetails(0);
        return;
    }
    // The disc is read again, so the tracks and both views are there as after
    // Add; the rows then take back their ticks, tracks and marks. Until then,
    // and while the disc is missing, the saved list is kept as it is.
    m_keptList.keep(std::move(stored), *context);
    if (refusedForMissingFile(ifoReaderPath()))
        return;
    m_keptList.readStarts(m_titles);
    beginDiscRead();
    m_discRead->startIfoFiles(context->ifoPaths);
}

bool MainWindow::keptListMissed(const DiscRead::Outcome &outcome)
{
    if (!m_keptList.readMissed(outcome, m_titles, m_jobs.count()))
        return false;
    m_jobView->hide();
    if (outcome.readerMissing)
        refusedForMissingFile(ifoReaderPath(), true);
    else if (!outcome.cancelled)
        m_prompts->information(
            langText(QStringLiteral("MessageDlg"),
                     QStringLiteral("The disc of the saved list is not there; the list is kept for when it is "
                                    "opened again:"))
            + u'\n' + m_keptList.list()->discName());
    return true;
}

void MainWindow::takeBackKeptList()
{
    if (!m_keptList.takeBack(m_titles, m_tracks, m_jobs))
        return;
    m_jobView->show();
    selectRowAndShowDetails(0);
}

void MainWindow::batchEnded()
{
    // The batch's outcome is kept at once, not a second later.
    if (m_queueRestored) {
        m_queueSave.stop();
        saveQueue();
    }
    if (isVisible() && isActiveWindow())
        return;
    const BatchTally tally = m_runner->tally();
    const QString body = langText(QStringLiteral("Texts"), QStringLiteral("%1 finished, %2 failed"))
                             .arg(tally.finished)
                             .arg(tally.failed);
    m_notifier->notifyBatchEnd(langText(QStringLiteral("Texts"), QStringLiteral("Conversion finished")), body,
                               langText(QStringLiteral("Texts"), QStringLiteral("Open the output folder")),
                               m_state.outputFolder());
}

}  // namespace tw
