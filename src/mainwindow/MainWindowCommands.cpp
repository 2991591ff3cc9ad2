// SPDX-License-Identifier: GPL-2.0-or-later
// The main window's commands that reach into the other subsystems: adding
// files, converting, the settings dialog and the web pages.
#include "ImportProgressLine.h"
#include "MainWindow.h"
#include "jobs/HintLine.h"

#include "conversion/PowerOffCountdown.h"
#include "conversion/ProfileChoices.h"
#include "online/SendLogWindow.h"
#include "online/UrlOpener.h"
#include "online/UsagePing.h"
#include "online/WebAddresses.h"
#include "platform/LanguageText.h"
#include "profiles/BitRates.h"
#include "settings/OutputFolder.h"
#include "settings/OutputFolderDialog.h"
#include "settings/SettingsDialog.h"
#include "sources/DroppedPaths.h"
#include "sources/FileImport.h"
#include "sources/LeftOutFiles.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <utility>

namespace tw {

// Carries out the main window's commands that hand work to the file import queue, the conversion
// runner, the dialogs and the URL opener, most of them first asking refusedWhileBusy whether a
// preview, a conversion or a read holds them back. setUpFileImport must run before any import,
// since every import goes through m_fileImport and m_importLine. An import adds its paths to the
// queue and reportAdded warns of a full list. Once reading ends, fileImportEnded reports the
// left-out paths, hides an empty view, selects the first row and runs a start that was put off
// while files were read. Texts come from the language file through langText.
QString MainWindow::langText(const QString &section, const QString &key) const
{
    return uiText(m_state.langIni(), section, key);
}

void MainWindow::selectFirstRowIfNone()
{
    // Acts only when the list has rows and none is selected. The first row becomes current and is
    // selected as a whole row, clearing any other selection.
    if (m_jobs.count() > 0 && selectedRows().isEmpty())
        m_jobView->selectionModel()->setCurrentIndex(m_jobs.index(0, 0),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void MainWindow::setUpFileImport()
{
    m_fileImport = std::make_unique<ImportQueue>(m_state, m_jobs, m_state.appFolder() + QLatin1String("/register.dat"),
                                                 m_state.appFolder());
    // The lambda reads the selected profile's bit rate each time an estimate is made, so a change
    // of profile shows in later estimates.
    m_fileImport->setSizeEstimate([this](int seconds) { return formatSizeMb(m_selection.profileBitRate(), seconds); });
    // The progress line is created as a child of the job view.
    m_importLine = new ImportProgressLine(m_jobView);
    m_importLine->setTexts(langText(QStringLiteral("Add"), QStringLiteral("Reading %1 of %2 files")),
                           langText(QStringLiteral("Texts"), QStringLiteral("Cancel")));
    connect(m_importLine, &ImportProgressLine::cancelClicked, m_fileImport.get(), &ImportQueue::cancel);
    connect(m_fileImport.get(), &ImportQueue::progress, m_importLine, &ImportProgressLine::showProgress);
    // value(0, -1) gives -1 when nothing is selected, which matches no row.
    connect(m_fileImport.get(), &ImportQueue::rowFilled, this, [this](int row) {
        // The selected row's times show once it has them.
        if (selectedRows().value(0, -1) == row)
            showRowDetails();
    });
    connect(m_fileImport.get(), &ImportQueue::encoderMissing, this, [this] {
        // Not from inside the probe's report: the message box runs an event loop of its own.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_prompts->warning(langText(QStringLiteral("MessageDlg"),
                                            QStringLiteral("The program file cannot be found, please install again.")));
            },
            Qt::QueuedConnection);
    });
    // finished carries whether the reading completed, and fileImportEnded hands it on to the
    // pending start.
    connect(m_fileImport.get(), &ImportQueue::finished, this, &MainWindow::fileImportEnded);
}

void MainWindow::reportAdded(const ImportQueue::Added &added)
{
    // One message, however many paths the full list refused.
    if (added.refused > 0)
        m_prompts->information(langText(QStringLiteral("Add"), QStringLiteral("The job list is full.")));
    // While files are still being read, the left-out report waits for fileImportEnded, so it names
    // every path of the import at once.
    if (!isImportingFiles())
        reportLeftOut();
}

void MainWindow::reportLeftOut()
{
    const QString summary = leftOutSummary(
        m_fileImport->takeLeftOut(), [this](const QString &text) { return langText(QStringLiteral("Add"), text); });
    if (!summary.isEmpty())
        showHintText(summary);
    // Kept even when empty, so that startConversion compares the hint only with the latest
    // import's summary.
    m_leftOutSummary = summary;
}

void MainWindow::fileImportEnded(bool completed)
{
    m_importLine->showProgress(0, 0);
    reportLeftOut();
    if (m_jobs.count() == 0)
        m_jobView->hide();
    selectFirstRowIfNone();
    // A start asked for while files were read runs here. When the reading was cancelled instead,
    // the user is told that the conversion did not start.
    switch (m_pendingStart.importEnded(completed)) {
    case PendingStart::AtImportEnd::Nothing: break;
    case PendingStart::AtImportEnd::Start: startConversion(); break;
    case PendingStart::AtImportEnd::NotStarted:
        showHintText(langText(QStringLiteral("Add"),
                              QStringLiteral("The conversion was not started, as reading the files was cancelled.")));
        break;
    }
}

void MainWindow::importFiles()
{
    if (refusedWhileBusy(BusyCommand::AddFiles))
        return;
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOptions(QFileDialog::HideNameFilterDetails);
    // Hidden files are listed in the dialog too.
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    dialog.setNameFilters(openDialogFilters());
    if (dialog.exec() == QDialog::Accepted)
        importFiles(dialog.selectedFiles());
    // Runs whether or not the dialog was accepted.
    selectFirstRowIfNone();
}

void MainWindow::importFiles(const QStringList &paths)
{
    if (refusedWhileBusy(BusyCommand::AddFiles))
        return;
    m_jobView->show();
    // listAddition decides, from the shared state and the current row count, whether added files
    // replace the list. Here the rows' track choices go with them.
    if (listAddition(AddedKind::Files, m_state, m_jobs.count()).clearsList) {
        m_jobs.clear();
        m_jobs.clearTrackChoices();
    }
    reportAdded(m_fileImport->add(paths));
    // The view is hidden again when nothing was added, for example when every path was left out or
    // refused.
    if (m_jobs.count() == 0)
        m_jobView->hide();
    selectFirstRowIfNone();
    // As a click on the selected row: its times and the previewed row.
    showRowDetails();
}

void MainWindow::importFolder()
{
    if (refusedWhileBusy(BusyCommand::AddFiles))
        return;
    const QString caption = langText(QStringLiteral("Caption"), QStringLiteral("File Directory"));
    // Without an attached output folder dialog, the folder stays empty and nothing is imported.
    const QString folder = m_windows.outputFolder ? m_windows.outputFolder->choose(caption) : QString();
    if (!folder.isEmpty())
        importFolder(folder);
}

bool MainWindow::importFolder(const QString &folder, bool asked)
{
    if (refusedWhileBusy(BusyCommand::AddFiles))
        return false;
    const ListAddition addition = listAddition(AddedKind::Folder, m_state, m_jobs.count());
    // A caller that already asked passes asked = true, so the user is not asked twice. A refusal
    // returns false before anything is cleared or added.
    if (addition.asksFirst && !asked && !confirmClearing())
        return false;
    if (addition.clearsList)
        m_jobs.clear();
    m_jobView->show();
    reportAdded(m_fileImport->add(folderVideoFiles(folder)));
    if (m_jobs.count() == 0)
        m_jobView->hide();
    selectFirstRowIfNone();
    showRowDetails();
    return true;
}

void MainWindow::pickProfile(int index)
{
    if (refusedWhileBusy(BusyCommand::ChooseProfile))
        return;
    m_selection.choose(index);
}

// The row is ignored: every row gets the choices that are current when it is asked for.
EncoderChoices MainWindow::choicesFor(int)
{
    return tw::currentChoices(m_state, m_selection, m_lists);
}

QString MainWindow::outputFolderText()
{
    // The field's text is trimmed before absoluteOutputFolder turns it into an absolute path.
    return absoluteOutputFolder(m_outputField->text().trimmed());
}

CompletionActions &MainWindow::completion()
{
    // Actions set through setCompletionActions take the place of the system ones.
    return m_completionActions ? *m_completionActions : m_systemActions;
}

void MainWindow::encoderEnded()
{
    if (m_usagePing)
        m_usagePing->afterConversionJob();
}

void MainWindow::discRunEnded(bool ranWell)
{
    // The log window opens after a failed run, and after a good one only when showLogWindow is
    // set. Without a send-log window it never opens.
    if ((ranWell && !m_state.showLogWindow()) || !m_windows.sendLog)
        return;
    m_windows.sendLog->setLogPath(m_runner->log().path());
    m_windows.sendLog->setServerAddress(WebAddresses::logServer(m_state.skinIni()));
    m_windows.sendLog->exec();
}

bool MainWindow::confirmPowerOff()
{
    PowerOffCountdown countdown(
        langText(QStringLiteral("MessageDlg"), QStringLiteral("The computer will shut down in %1 seconds.")),
        langText(QStringLiteral("Texts"), QStringLiteral("Cancel")), PowerOffCountdown::kSeconds, this);
    // Power-off goes ahead only when the countdown dialog ends accepted.
    return countdown.exec() == QDialog::Accepted;
}

void MainWindow::startConversion()
{
    // startStep weighs the shared state and the row count. Only Run reaches the runner.
    switch (startStep(m_state, m_jobs.count())) {
    case StartStep::Ignored: return;
    case StartStep::ChooseProfileFirst:
        m_prompts->information(langText(QStringLiteral("MessageDlg"), QStringLiteral("Please choose a profile.")));
        return;
    case StartStep::AfterFilesAreRead:
        // The request is remembered, and fileImportEnded calls startConversion again once the
        // reading completes.
        m_pendingStart.request();
        showHintText(langText(QStringLiteral("Add"), QStringLiteral("The conversion starts once the files are read.")));
        return;
    case StartStep::Run: break;
    }
    m_runner->start();
    // What the hint line said before ("Ready", the help for what the mouse
    // was over) is no longer true once the batch runs, and no other line is
    // shown while it runs; a summary of what an import left out is kept.
    if (m_state.converting() && m_hint->text() != m_leftOutSummary)
        showHintText(QString());
}

void MainWindow::stopConversion()
{
    m_runner->stop();
}

void MainWindow::openSettings()
{
    if (m_windows.settings)
        m_windows.settings->exec();
    // Announced even when there is no settings dialog, so what depends on the bit rate picks up
    // any change made in the dialog.
    m_selection.announceBitRate();
}

// A desktop without a browser cannot open the page; the user gets the
// address to take to one.
void MainWindow::openAddress(const QString &address)
{
    // When webAddress gives no URL, nothing is opened and nothing is shown.
    const auto url = webAddress(address);
    if (url && !m_urlOpener->openUrl(*url))
        showAddressToOpen(*url);
}

void MainWindow::showAddressToOpen(const QUrl &url)
{
    // The address follows the message on a line of its own, so the user can copy it.
    m_prompts->information(langText(QStringLiteral("MessageDlg"),
                                    QStringLiteral("No web browser could be started. The address to open in one:"))
                           + u'\n' + url.toString());
}

void MainWindow::openHelpPage()
{
    openAddress(WebAddresses::help(m_state.skinIni()));
}

void MainWindow::openSupportPage()
{
    openAddress(WebAddresses::support(m_state.skinIni()));
}

void MainWindow::openAboutPage()
{
    openAddress(WebAddresses::about(m_state.skinIni()));
}

void MainWindow::openWebsite()
{
    openAddress(WebAddresses::website(m_state.skinIni()));
}

}  // namespace tw
