// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "conversion/ConversionRunner.h"
#include "conversion/SystemCompletionActions.h"
#include "jobs/Availability.h"
#include "jobs/BusyRefusal.h"
#include "jobs/JobList.h"
#include "jobs/JobListStore.h"
#include "jobs/SaveFailureNotice.h"
#include "jobs/SharedState.h"
#include "jobs/StartPolicy.h"
#include "jobs/UserPrompts.h"
#include "preview/PreviewController.h"
#include "profiles/ProfileSelection.h"
#include "profiles/SettingsLists.h"
#include "skin/SkinDispatch.h"
#include "sources/DiscDrive.h"
#include "sources/DiscRead.h"
#include "sources/ImportQueue.h"
#include "sources/KeptDiscList.h"
#include "sources/TitleReader.h"
#include "sources/TrackChoice.h"

#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QTranslator;
class QTreeView;

namespace tw {

class BatchNotifier;
class ImportProgressLine;
class SkinAssembly;
class PagesTimer;
class TrayIcon;
class MpvDiscPlayer;
class MpvFilePlayer;
class PreviewPanel;
class SkinObject;
class SkinButton;
class PersistedSettings;
class WaitWindow;
class OutputFolderDialog;
class SettingsDialog;
class SendLogWindow;
class TipsWindow;
class UrlOpener;
class UsagePing;

// The other windows, created after the main window and handed to it before
// it is first shown.
struct AuxWindows {
    OutputFolderDialog *outputFolder = nullptr;
    SettingsDialog *settings = nullptr;
    WaitWindow *wait = nullptr;
    SendLogWindow *sendLog = nullptr;
    TipsWindow *tips = nullptr;
};

// The main window. It owns the shared state, the job list and the subsystem
// objects; its handlers are named for the command they carry out, whichever
// button, menu item, key or skin object gives it, and hand the work to the
// classes that do it.
class MainWindow : public QWidget, public RunnerHost, public PreviewHost {
    Q_OBJECT
public:
    // logFolder: where the conversion log is created.
    MainWindow(const QString &executablePath, const QString &logFolder, QWidget *parent = nullptr);
    ~MainWindow() override;

    void attachWindows(const AuxWindows &windows);
    void setPrompts(std::unique_ptr<UserPrompts> prompts);
    void setCompletionActions(CompletionActions *actions) { m_completionActions = actions; }
    void setUrlOpener(std::unique_ptr<UrlOpener> opener);

    SharedState &state() { return m_state; }
    JobList &jobs() { return m_jobs; }
    QTreeView *jobView() const { return m_jobView; }
    QLineEdit *outputField() const { return m_outputField; }
    QComboBox *audioTracks() const { return m_audioTracks; }
    const AuxWindows &windows() const { return m_windows; }
    ConversionRunner &runner() { return *m_runner; }
    ProfileSelection &selection() { return m_selection; }
    SettingsLists &lists() { return m_lists; }
    FilePlayer &filePlayer();

    // Hint line N of language.info, shown in the hint area and returned; while
    // a conversion runs only the busy warning (26) gets through.
    std::optional<QString> showHintLine(int n) override;
    void showHintText(const QString &text);

    // The job-list commands.
    void removeSelectedRows();
    void clearList();
    void renameCurrentRow();
    void checkAllRows();
    void uncheckAllRows();
    // The disc menu's Select All and Unselect ALL: also the view's remembered ticks.
    void checkAllRemembered(bool checked);
    void selectAllUnlessConverting();
    void unselectAllUnlessConverting();

    // Adding files, converting, settings, web pages.
    void importFiles();
    void importFiles(const QStringList &paths);
    void importFolder();
    // `asked`: the user already agreed that the rows listed may go. False
    // when nothing was added, as the user kept the list.
    bool importFolder(const QString &folder, bool asked = false);
    // Whether files given to the two imports are still being read.
    bool isImportingFiles() const { return m_state.readingFiles(); }
    void startConversion();
    void stopConversion();
    // DVD titles and chapters.
    void addDisc();
    void addDisc(const QString &folder);
    void addIfoFiles();
    void addIfoFiles(const QStringList &paths);
    void toggleChapterView();
    void showRowDetails();
    void showTrackLists(const TrackChoice::Lists &lists);
    // The track lists offer what the applied profile's container holds.
    void offerDiscTracks();
    void clearRowDetails();
    // Asks whether the whole list may go; the hint line asks it only until
    // it is answered.
    bool confirmClearing();
    // Whether a disc or IFO files are being read (the wait window is up).
    bool isReadingDisc() const { return m_state.readingDisc(); }
    void openSettings();
    void openHelpPage();
    void openSupportPage();
    void openAboutPage();
    void openWebsite();
    void openAddress(const QString &address);
    // Tells the user that no browser took the address, and gives it.
    void showAddressToOpen(const QUrl &url);
    // Applies a profile as a click on its picture does.
    void pickProfile(int index);

    // Paths from outside (dropped, or given to the program): each goes to the
    // Add command of its kind (MainWindowDrop.cpp).
    void addPaths(const QStringList &paths);
    // Brings the window back for a later start of the program.
    void bringToFront();

    QList<int> selectedRows() const;
    // RunnerHost
    UserPrompts &prompts() override { return *m_prompts; }
    EncoderChoices choicesFor(int row) override;
    QString outputFolderText() override;
    CompletionActions &completion() override;
    void encoderEnded() override;
    void discRunEnded(bool ranWell) override;
    bool confirmPowerOff() override;

    // PreviewHost
    int selectedRow() override;
    void selectRow(int row) override;
    int longestRow() override;
    PreviewWindow showPreviewPanel() override;
    void hidePreviewPanel() override;
    void showPlayHint() override;
    EncoderChoices currentChoices() override;
    void startSnapshot(const EncoderRecord &rec) override;
    PreviewController &preview() { return *m_preview; }

signals:
    // The window's first picture is on the screen; what the start puts off
    // runs right after this.
    void firstPainted();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void firstShow();
    void stopAndSaveOnClose();
    void afterFirstPaint();
    void buildLayout();
    void buildMenus(QMenuBar *bar);
    void fillProfileChooser();
    void installBuiltInLayout();
    void applySkin();
    void openProfilePicker();
    void skinObjectClicked(const QString &object);
    void skinObjectPressed(const QString &object);
    void runSkinCommand(SkinCommand command);
    void browseOutputFolder();
    void leaveOutputField();
    void buildPreview();
    SkinObject *skinObject(const QString &name) const;
    // Shows which commands are available; runs on every change of the list,
    // the selection and the shared state.
    void applyAvailability();
    void selectRowAndShowDetails(int row);
    // The disc reads (MainWindowDvd.cpp): a disc command given while one runs
    // waits for its end.
    bool deferredWhileReadingDisc(std::function<void()> command);
    void beginDiscRead();
    void cancelDiscRead();
    void discReadEnded(const DiscRead::Outcome &outcome);
    void showDiscRead(const DiscRead::Outcome &outcome);
    QString ifoReaderPath() const;
    // The program's missing-file message for a file of the program folder
    // that a command needs; true when it is missing (or `failed` says so).
    bool refusedForMissingFile(const QString &path, bool failed = false);
    void finishRename();
    // Warns and returns true when a preview, a conversion or a read holds
    // the command back.
    bool refusedWhileBusy(BusyCommand command);
    void selectFirstRowIfNone();
    QString langText(const QString &section, const QString &key) const;
    // The file import's reports and its progress line (MainWindowCommands.cpp).
    void setUpFileImport();
    void reportAdded(const ImportQueue::Added &added);
    // Names every path of the import that gave no row, once it is over.
    void reportLeftOut();
    void fileImportEnded(bool completed);
    // The job list kept on disk (MainWindowQueue.cpp), and the batch-end
    // notification.
    // Known once the first show has named the program.
    QString queuePath() const;
    void setUpQueue();
    void scheduleQueueSave();
    void saveQueue();
    void restoreQueue();
    // After a disc read: whether it was the saved list's and found no disc
    // (the list stays kept), and giving a kept list back to its disc's rows.
    bool keptListMissed(const DiscRead::Outcome &outcome);
    void takeBackKeptList();
    void reportSave(bool saved, const QString &path, const QString &reason = {});
    void batchEnded();
    // The keys of the commands (MainWindowShortcuts.cpp), once the menus exist.
    void setUpShortcuts();
    // The preview's keys have no menu item to name them: its buttons' tool
    // tips do, once the texts of the language are in place.
    void namePreviewKeys();
    void playOrPausePreview();

    SharedState m_state;
    std::unique_ptr<QTranslator> m_qtTranslator;
    JobList m_jobs;
    SettingsLists m_lists;
    ProfileSelection m_selection;
    TitleReader m_titles;
    TrackChoice m_tracks;
    std::unique_ptr<DiscRead> m_discRead;
    QList<std::function<void()>> m_afterDiscRead;
    SystemDriveQuery m_drives;
    AuxWindows m_windows;
    std::unique_ptr<UserPrompts> m_prompts;
    std::unique_ptr<PersistedSettings> m_settings;
    std::unique_ptr<ConversionRunner> m_runner;
    std::unique_ptr<ImportQueue> m_fileImport;
    ImportProgressLine *m_importLine = nullptr;
    PendingStart m_pendingStart;
    SystemCompletionActions m_systemActions;
    CompletionActions *m_completionActions = nullptr;
    std::unique_ptr<UrlOpener> m_urlOpener;
    std::unique_ptr<UsagePing> m_usagePing;
    bool m_leavingOutputField = false;
    PreviewPanel *m_previewPanel = nullptr;
    std::unique_ptr<MpvDiscPlayer> m_discPlayer;
    QString m_executableName;
    std::unique_ptr<MpvFilePlayer> m_filePlayer;
    std::unique_ptr<PreviewController> m_preview;
    QList<QWidget *> m_previewButtons;

    QTreeView *m_jobView = nullptr;
    QLineEdit *m_renameEdit = nullptr;
    QLabel *m_hint = nullptr;
    QLabel *m_profileName = nullptr;
    QLabel *m_jobInfo = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QComboBox *m_profileChooser = nullptr;
    QMenu *m_listMenu = nullptr;
    SkinAssembly *m_skin = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QLineEdit *m_outputField = nullptr;
    SkinButton *m_addFilesButton = nullptr;
    SkinButton *m_addFolderButton = nullptr;
    SkinButton *m_removeButton = nullptr;
    SkinButton *m_clearButton = nullptr;
    SkinButton *m_selectAllButton = nullptr;
    SkinButton *m_unselectAllButton = nullptr;
    SkinButton *m_settingsButton = nullptr;
    SkinButton *m_startButton = nullptr;
    SkinButton *m_stopButton = nullptr;
    SkinButton *m_websiteButton = nullptr;
    SkinButton *m_addDiscButton = nullptr;
    SkinButton *m_addIfoButton = nullptr;
    SkinButton *m_chapterViewButton = nullptr;
    QComboBox *m_audioTracks = nullptr;
    QComboBox *m_subtitleTracks = nullptr;
    std::unique_ptr<PagesTimer> m_pagesTimer;
    TrayIcon *m_tray = nullptr;
    std::unique_ptr<JobListStore> m_queueStore;
    QTimer m_queueSave;
    bool m_queueRestored = false;
    KeptDiscRestore m_keptList;
    SaveFailureNotice m_saveNotice;
    // Which commands are available, as last shown.
    Availability m_availability;
    bool m_availabilityShown = false;
    // The last import's summary of left-out files, which the hint line may
    // still show.
    QString m_leftOutSummary;
    // Files of the program's own that it would not read, to be named once
    // the window is up.
    QStringList m_setAside;
    BatchNotifier *m_notifier = nullptr;
    bool m_videoEdition = true;
    int m_renameRow = -1;
};

}  // namespace tw
