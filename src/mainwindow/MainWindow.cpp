// SPDX-License-Identifier: GPL-2.0-or-later
#include "MainWindow.h"
#include "jobs/HintLine.h"

#include "conversion/FailureReason.h"
#include "dvd/IfoChildReader.h"

#include "jobs/Availability.h"
#include "online/DesktopUrlOpener.h"
#include "online/SendLogWindow.h"
#include "online/UsagePing.h"
#include "platform/AppFolders.h"
#include "preview/MpvDiscPlayer.h"
#include "preview/MpvFilePlayer.h"
#include "preview/PreviewPanel.h"
#include "profiles/ProfileCatalog.h"
#include "profiles/ProfilePicker.h"
#include "settings/OutputFolder.h"
#include "settings/OutputFolderDialog.h"
#include "settings/PersistedSettings.h"
#include "settings/SettingsDialog.h"
#include "skin/ApplyUiTexts.h"
#include "skin/HintFile.h"
#include "skin/QtTranslations.h"
#include "skin/SkinBinding.h"
#include "skin/SkinButton.h"
#include "skin/SkinForm.h"
#include "skin/SkinView.h"
#include "skin/WindowTexts.h"
#include "widgets/FirstPaintNotice.h"
#include "widgets/HoverHints.h"
#include "widgets/MessageBoxPrompts.h"
#include "widgets/PagesTimer.h"
#include "widgets/PickerVisuals.h"
#include "widgets/SkinAssembly.h"
#include "widgets/TipsWindow.h"
#include "widgets/TrackComboBox.h"
#include "widgets/TrayIcon.h"
#include "widgets/WaitWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tw {

// m_selection, m_titles and m_tracks are built on references to m_state, m_lists and m_jobs, so
// all of them work on the same list and shared state.
MainWindow::MainWindow(const QString &executablePath, const QString &logFolder, QWidget *parent)
    : QWidget(parent),
      m_selection(m_state, m_lists),
      m_titles(m_jobs, m_state),
      m_tracks(m_jobs, m_state, m_titles),
      m_prompts(std::make_unique<MessageBoxPrompts>(this)),
      m_urlOpener(std::make_unique<DesktopUrlOpener>())
{
    // A URL the desktop cannot open is shown to the user through showAddressToOpen instead;
    // setUrlOpener installs the same handler on any replacement opener.
    m_urlOpener->onFailure([this](const QUrl &url) { showAddressToOpen(url); });
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Tarnwick"));
    // The paths set aside are only kept here; firstShow reports them once the window and its
    // prompts can be shown, then clears the list.
    m_setAside = setAsideOversizedSettings(AppFolders::settingsFolder());
    m_executableName = QFileInfo(executablePath).fileName();
    // This must come before the lines below, which all read the app folder, the language ini or
    // other values it sets up in m_state.
    setUpSharedState(m_state, executablePath, logFolder);
    // The translator is installed only when loading it succeeded; m_qtTranslator keeps it alive
    // for as long as Qt may use it.
    m_qtTranslator = loadQtTranslations(m_state.langIni(), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (m_qtTranslator)
        QCoreApplication::installTranslator(m_qtTranslator.get());
    m_selection.setProfilesPopPath(m_state.appFolder() + QLatin1String("/profiles.pop"));
    // The bit rate is read at each call, so a later profile change is picked up without replacing
    // the callback.
    m_titles.sizeText = [this](qint64 seconds) { return formatSizeMb(m_selection.profileBitRate(), seconds); };
    m_titles.statusText = langText(QStringLiteral("Add"), QStringLiteral("Status"));
    // Whatever reads a disc does so in the IFO reader's child, never here.
    m_titles.setIfoOpener(childIfoOpener(ifoReaderPath()));
    m_titles.setTitleSetLister(childTitleSetLister(ifoReaderPath()));
    // The disc reader works through m_titles and reports its end to discReadEnded.
    m_discRead = std::make_unique<DiscRead>(m_titles, ifoReaderPath());
    connect(m_discRead.get(), &DiscRead::finished, this, &MainWindow::discReadEnded);
    m_tracks.noSubtitleText = langText(QStringLiteral("Add"), QStringLiteral("No Subtitle"));
    m_tracks.allAudioText = langText(QStringLiteral("Add"), QStringLiteral("All audio tracks"));
    m_tracks.subtitleTrackText = langText(QStringLiteral("Add"), QStringLiteral("%1(as a track)"));
    m_runner = std::make_unique<ConversionRunner>(m_state, m_jobs, *this);
    m_pagesTimer = std::make_unique<PagesTimer>(m_state);
    // The set-up steps after this one connect to widgets that buildLayout creates, such as the job
    // view and the output field, so it has to run first.
    buildLayout();
    setUpFileImport();
    buildPreview();
    setUpShortcuts();
    setAcceptDrops(true);
    m_tray = new TrayIcon(this, QIcon(m_state.appFolder() + QLatin1String("/images/tray.bmp")), this);
    // Hover hints arrive as hint line numbers and go through showHintLine, so they are dropped
    // while a conversion runs.
    new HoverHints(
        this, [this](int n) { showHintLine(n); }, this);
    setUpQueue();
    // afterFirstPaint starts the network tasks; tying it to the first paint keeps them from
    // delaying the window's appearance.
    connect(new FirstPaintNotice(this), &FirstPaintNotice::painted, this, &MainWindow::afterFirstPaint);
}

MainWindow::~MainWindow()
{
    // Encoders must not outlive the window that shows their jobs, and the
    // preview goes before the players it drives.
    // What the members announce as they go has no window left to show it.
    disconnect(&m_state, nullptr, this, nullptr);
    // With both sources disconnected, signals raised while encoders are aborted and members torn
    // down no longer reach slots such as applyAvailability.
    disconnect(&m_jobs, nullptr, this, nullptr);
    m_runner->abortAll();
    // An explicit reset destroys the preview here, ahead of the members destroyed after this body,
    // among them the players it drives.
    m_preview.reset();
}

// Each auxiliary window may be null and is wired only when present; the settings dialog's output
// folder changes go straight into the output field.
void MainWindow::attachWindows(const AuxWindows &windows)
{
    m_windows = windows;
    if (m_windows.tips) {
        m_windows.tips->setLangIni(m_state.langIni());
        m_windows.tips->setAppFolder(m_state.appFolder());
        m_windows.tips->setPagesIni(m_state.pagesIni());
    }
    // The settings dialog is given *m_prompts by reference, which is why setPrompts attaches it
    // again when the prompts are replaced.
    if (m_windows.settings) {
        m_windows.settings->attach(m_state, m_lists, m_selection, *m_prompts, m_windows.outputFolder);
        connect(m_windows.settings, &SettingsDialog::outputDirChanged, m_outputField, &QLineEdit::setText);
        // A tips request from the settings dialog starts the pages timer, which in turn shows the
        // tips window if one was attached.
        connect(m_windows.settings, &SettingsDialog::tipsRequested, m_pagesTimer.get(), &PagesTimer::start);
    }
    if (m_windows.tips)
        connect(m_pagesTimer.get(), &PagesTimer::showTips, m_windows.tips, &QWidget::show);
}

void MainWindow::setUrlOpener(std::unique_ptr<UrlOpener> opener)
{
    // The old opener is released together with its failure handler, so the handler must be
    // installed again on the new one.
    m_urlOpener = std::move(opener);
    m_urlOpener->onFailure([this](const QUrl &url) { showAddressToOpen(url); });
}

void MainWindow::setPrompts(std::unique_ptr<UserPrompts> prompts)
{
    m_prompts = std::move(prompts);
    if (m_windows.settings)
        m_windows.settings->attach(m_state, m_lists, m_selection, *m_prompts, m_windows.outputFolder);
}

void MainWindow::buildLayout()
{
    resize(900, 600);
    // The controls are plain children: the skin places them, and only when
    // no skin can be used does the built-in layout take them (installBuiltInLayout).
    auto makeButton = [this](const char *name, const QString &caption) {
        // The object names given here are how applyAvailability finds each control through
        // findChild and how the skin places it.
        auto *button = new SkinButton(this);
        button->setObjectName(QLatin1String(name));
        button->setText(caption);
        return button;
    };
    m_addFilesButton = makeButton("bt_open", QStringLiteral("Add Files"));
    m_addFolderButton = makeButton("btn_openfolder", QStringLiteral("Add Folder"));
    m_removeButton = makeButton("bt_remove", QStringLiteral("Remove"));
    m_clearButton = makeButton("bt_clear", QStringLiteral("Clear"));
    m_selectAllButton = makeButton("bt_all", QStringLiteral("Select All"));
    m_unselectAllButton = makeButton("bt_none", QStringLiteral("Unselect All"));
    m_settingsButton = makeButton("bt_set", QStringLiteral("Settings"));
    m_startButton = makeButton("bt_start", QStringLiteral("Convert"));
    m_stopButton = makeButton("Bt_Convertstop", QStringLiteral("Stop"));
    m_websiteButton = makeButton("bt_web", QStringLiteral("Web Site"));
    m_addDiscButton = makeButton("bt_dvdopen", QStringLiteral("Add DVD"));
    m_addIfoButton = makeButton("bt_ifo", QStringLiteral("Add IFO"));
    m_chapterViewButton = makeButton("bt_chapte", QStringLiteral("Chapters"));
    connect(m_addDiscButton, &QAbstractButton::clicked, this, qOverload<>(&MainWindow::addDisc));
    connect(m_addIfoButton, &QAbstractButton::clicked, this, qOverload<>(&MainWindow::addIfoFiles));
    connect(m_chapterViewButton, &QAbstractButton::clicked, this, &MainWindow::toggleChapterView);
    m_audioTracks = new TrackComboBox(this);
    m_audioTracks->setObjectName(QStringLiteral("cb_audio"));
    m_subtitleTracks = new TrackComboBox(this);
    m_subtitleTracks->setObjectName(QStringLiteral("cb_subtitle"));
    // A track choice applies only to the lowest selected row, since selectedRows sorts them: with
    // rows 5 and 2 selected, row 2 gets it.
    connect(m_audioTracks, &QComboBox::activated, this, [this](int item) {
        const QList<int> rows = selectedRows();
        if (!rows.isEmpty())
            m_tracks.chooseAudio(rows.first(), item);
    });
    connect(m_subtitleTracks, &QComboBox::activated, this, [this](int item) {
        const QList<int> rows = selectedRows();
        if (!rows.isEmpty())
            m_tracks.chooseSubtitle(rows.first(), item);
    });
    connect(m_addFilesButton, &QAbstractButton::clicked, this, qOverload<>(&MainWindow::importFiles));
    connect(m_addFolderButton, &QAbstractButton::clicked, this, qOverload<>(&MainWindow::importFolder));
    connect(m_removeButton, &QAbstractButton::clicked, this, &MainWindow::removeSelectedRows);
    connect(m_clearButton, &QAbstractButton::clicked, this, &MainWindow::clearList);
    connect(m_selectAllButton, &QAbstractButton::clicked, this, &MainWindow::selectAllUnlessConverting);
    connect(m_unselectAllButton, &QAbstractButton::clicked, this, &MainWindow::unselectAllUnlessConverting);
    connect(m_settingsButton, &QAbstractButton::clicked, this, &MainWindow::openSettings);
    connect(m_startButton, &QAbstractButton::clicked, this, &MainWindow::startConversion);
    connect(m_stopButton, &QAbstractButton::clicked, this, &MainWindow::stopConversion);
    connect(m_websiteButton, &QAbstractButton::clicked, this, &MainWindow::openWebsite);

    m_profileChooser = new QComboBox(this);
    m_profileChooser->setObjectName(QStringLiteral("cb_profile"));
    m_profileChooser->setMaxVisibleItems(24);
    m_profileName = new QLabel(this);
    m_profileName->setObjectName(QStringLiteral("lb_profile"));
    // Each item carries its profile index as data; indexes without a display name are skipped, so
    // an item's position can differ from its profile index.
    fillProfileChooser();
    // The item's data, not its position, picks the profile.
    connect(m_profileChooser, &QComboBox::activated, this,
            [this](int item) { pickProfile(m_profileChooser->itemData(item).toInt()); });
    // The window owns the list, so it writes the estimated sizes itself.
    connect(&m_selection, &ProfileSelection::bitRateChanged, this,
            [this](int kbps) { refreshOutputSizes(m_jobs, kbps); });
    connect(&m_selection, &ProfileSelection::profilesUnreadable, this, [this](const QString &path) {
        m_prompts->warning(langText(QStringLiteral("MessageDlg"),
                                    QStringLiteral("The program file cannot be found, please install again."))
                           + u'\n' + QDir::toNativeSeparators(path));
    });
    // offerDiscTracks runs after each applied profile, so the track boxes follow the new choice.
    connect(&m_selection, &ProfileSelection::profileApplied, this, &MainWindow::offerDiscTracks);
    connect(&m_selection, &ProfileSelection::profileShown, this, [this](const QString &name, int category) {
        m_profileName->setText(name);
        if (m_skin && m_skin->isSkinned())
            m_skin->picker().showPickedProfile(name, category);
        // findData returns -1 when the applied profile has no item in the box; the box then keeps
        // its previous item.
        const int item = m_profileChooser->findData(m_selection.appliedProfile);
        if (item >= 0)
            m_profileChooser->setCurrentIndex(item);
    });

    m_outputField = new QLineEdit(this);
    m_outputField->setObjectName(QStringLiteral("ed_output"));
    // The window's eventFilter watches this field so a real focus-out commits the typed folder
    // through leaveOutputField.
    m_outputField->installEventFilter(this);

    m_jobView = new QTreeView(this);
    m_jobView->setObjectName(QStringLiteral("lv"));
    m_jobView->setModel(&m_jobs);
    m_jobView->setRootIsDecorated(false);
    m_jobView->setUniformRowHeights(true);
    m_jobView->setAllColumnsShowFocus(true);
    m_jobView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_jobView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_jobView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The headers take no clicks and cannot be reordered, so the model's row and column order
    // always matches what is shown.
    m_jobView->header()->setSectionsClickable(false);
    m_jobView->header()->setSectionsMovable(false);
    m_jobView->setColumnWidth(JobList::Title, 260);
    m_jobView->setContextMenuPolicy(Qt::CustomContextMenu);
    // Which commands can be given follows the list, the selection and the
    // shared state, whoever changes them.
    connect(m_jobView->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MainWindow::applyAvailability);
    // Rows arrive and leave through several paths, so each kind of model change recomputes
    // availability; applyAvailability skips the work when nothing changed.
    connect(&m_jobs, &QAbstractItemModel::rowsInserted, this, &MainWindow::applyAvailability);
    connect(&m_jobs, &QAbstractItemModel::rowsRemoved, this, &MainWindow::applyAvailability);
    connect(&m_jobs, &QAbstractItemModel::modelReset, this, &MainWindow::applyAvailability);
    connect(&m_state, &SharedState::changed, this, &MainWindow::applyAvailability);
    // The lists and times follow the selection however it moves: a click, the
    // arrow keys, a removal.
    connect(m_jobView->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MainWindow::showRowDetails);
    // A click on a row that is already the selection emits no selectionChanged, so clicks are
    // connected as well.
    connect(m_jobView, &QAbstractItemView::clicked, this, &MainWindow::showRowDetails);
    // Every add operation shows the list.
    connect(&m_jobs, &QAbstractItemModel::rowsInserted, m_jobView, &QWidget::show);
    // An emptied list leaves no row whose times and streams could be shown.
    const auto clearWhenEmpty = [this] {
        // Only a list emptied completely clears the details; removing some rows leaves the new
        // selection to showRowDetails.
        if (m_jobs.count() == 0)
            clearRowDetails();
    };
    connect(&m_jobs, &QAbstractItemModel::rowsRemoved, this, clearWhenEmpty);
    connect(&m_jobs, &QAbstractItemModel::modelReset, this, clearWhenEmpty);

    m_listMenu = new QMenu(this);
    m_listMenu->setObjectName(QStringLiteral("zm_pop_edit"));
    auto addItem = [this](const char *name, const QString &caption, void (MainWindow::*slot)()) {
        QAction *action = m_listMenu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        // Each slot is a member function pointer, so the menu item calls the same method as the
        // matching button.
        connect(action, &QAction::triggered, this, slot);
    };
    addItem("Remove1", QStringLiteral("Remove"), &MainWindow::removeSelectedRows);
    addItem("Clear2", QStringLiteral("Clear"), &MainWindow::clearList);
    addItem("Rename1", QStringLiteral("Rename"), &MainWindow::renameCurrentRow);
    m_listMenu->addSeparator();
    addItem("SelectAll1", QStringLiteral("Select All"), &MainWindow::checkAllRows);
    addItem("UnselectAll1", QStringLiteral("Unselect All"), &MainWindow::uncheckAllRows);
    // The position arrives in viewport coordinates, so it is mapped from the viewport, not from
    // the view, before the popup.
    connect(m_jobView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_listMenu->popup(m_jobView->viewport()->mapToGlobal(at)); });
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("mainmenu"));
    buildMenus(m_menuBar);

    // The rename box is a child of the viewport because the row rectangles from visualRect, used
    // to place it, are in viewport coordinates.
    m_renameEdit = new QLineEdit(m_jobView->viewport());
    m_renameEdit->setObjectName(QStringLiteral("edt_tit"));
    m_renameEdit->hide();
    // The filter commits the new title when the box loses focus or Return or Enter is released.
    m_renameEdit->installEventFilter(this);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("pb_convert"));
    // The runner's progress values are taken on a 0 to 9999 scale, so a value of 5000 fills half
    // the bar.
    m_progressBar->setRange(0, 9999);
    m_progressBar->setTextVisible(false);
    m_progressBar->hide();
    m_jobInfo = new QLabel(this);
    m_jobInfo->setObjectName(QStringLiteral("lb_jobinfo"));
    m_jobInfo->hide();
    // The hidden built-in bar is kept up to date even when skinned, while the skin's convertpos
    // object gets the same value.
    connect(m_runner.get(), &ConversionRunner::progressShown, this, [this](int v) {
        m_progressBar->setValue(v);
        if (m_skin && m_skin->isSkinned())
            m_skin->binding().setFillFraction(QStringLiteral("convertpos"), v);
    });
    connect(m_runner.get(), &ConversionRunner::convertInfoVisible, this, [this](bool visible) {
        // When skinned, only the skin's convertinfo group is shown or hidden; the built-in label
        // and bar stay hidden.
        if (m_skin && m_skin->isSkinned()) {
            if (SkinObject *group = m_skin->binding().object(QStringLiteral("convertinfo")))
                group->setVisible(visible);
            return;
        }
        m_jobInfo->setVisible(visible);
        m_progressBar->setVisible(visible);
    });
    connect(m_runner.get(), &ConversionRunner::hintText, this, &MainWindow::showHintText);
    connect(m_runner.get(), &ConversionRunner::jobFailed, this, [this](int row, const QString &reason) {
        // The row's title is read when the signal arrives, so the message names the job by its
        // current title.
        showHintText(failureMessage(m_jobs.cell(row, JobList::Title), reason));
    });
    connect(m_runner.get(), &ConversionRunner::jobInfo, this,
            [this](const QString &name, const QString &size, const QString &path, const QString &used,
                   const QString &rest) {
                // Skinned, each value goes to its own skin text; otherwise all five are joined on
                // the single job info label.
                if (m_skin && m_skin->isSkinned()) {
                    SkinBinding &skin = m_skin->binding();
                    skin.setSkinText(QStringLiteral("filename"), name);
                    skin.setSkinText(QStringLiteral("filesize"), size);
                    skin.setSkinText(QStringLiteral("filepath"), path);
                    skin.setSkinText(QStringLiteral("usedtime"), used);
                    skin.setSkinText(QStringLiteral("resttime"), rest);
                    return;
                }
                m_jobInfo->setText(QStringLiteral("%1   %2   %3   %4 / %5").arg(name, size, path, used, rest));
            });

    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("lb_hint"));
}

// Only called when the skin cannot be bound: the widgets already exist as children, and the layout
// only places them.
void MainWindow::installBuiltInLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(m_menuBar);
    auto *buttons = new QHBoxLayout;
    // The add and edit buttons are placed on the left, and the stretch pushes Settings, Convert
    // and Stop to the right end.
    for (QWidget *button : std::initializer_list<QWidget *>{
             m_addFilesButton, m_addFolderButton, m_addDiscButton, m_addIfoButton, m_removeButton, m_clearButton,
             m_selectAllButton, m_unselectAllButton, m_chapterViewButton})
        buttons->addWidget(button);
    buttons->addStretch(1);
    for (QWidget *button : {static_cast<QWidget *>(m_settingsButton), static_cast<QWidget *>(m_startButton),
                            static_cast<QWidget *>(m_stopButton)})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    auto *profileRow = new QHBoxLayout;
    profileRow->addWidget(m_profileChooser, 1);
    profileRow->addWidget(m_profileName, 1);
    profileRow->addWidget(m_audioTracks);
    profileRow->addWidget(m_subtitleTracks);
    layout->addLayout(profileRow);
    layout->addWidget(m_jobView, 1);

    // The preview: its panel, its buttons with the position and the marks,
    // which the skin would show as its own texts.
    m_previewPanel->setMinimumSize(320, 180);
    layout->addWidget(m_previewPanel, 1);
    auto *previewRow = new QHBoxLayout;
    // Each time label starts at zero and then follows one of the preview controller's time
    // signals.
    const auto timeLabel = [this](const char *name, void (PreviewController::*changed)(const QString &)) {
        auto *label = new QLabel(QStringLiteral("00:00:00"), this);
        label->setObjectName(QLatin1String(name));
        connect(m_preview.get(), changed, label, &QLabel::setText);
        return label;
    };
    // The buttons are kept in their stored order; a time label follows only the buttons named
    // bt_next, bt_begin and bt_end.
    for (QWidget *button : std::as_const(m_previewButtons)) {
        previewRow->addWidget(button);
        if (button->objectName() == QLatin1String("bt_next"))
            previewRow->addWidget(timeLabel("lb_play_time", &PreviewController::playTimeChanged));
        else if (button->objectName() == QLatin1String("bt_begin"))
            previewRow->addWidget(timeLabel("lb_begin_time", &PreviewController::beginTimeChanged));
        else if (button->objectName() == QLatin1String("bt_end"))
            previewRow->addWidget(timeLabel("lb_end_time", &PreviewController::endTimeChanged));
    }
    previewRow->addStretch(1);
    layout->addLayout(previewRow);

    auto *outputRow = new QHBoxLayout;
    outputRow->addWidget(new QLabel(langText(QStringLiteral("Texts"), QStringLiteral("Save to")), this));
    outputRow->addWidget(m_outputField, 1);
    auto *browse = new QPushButton(langText(QStringLiteral("Texts"), QStringLiteral("Browse")), this);
    browse->setObjectName(QStringLiteral("bt_browse"));
    connect(browse, &QAbstractButton::clicked, this, &MainWindow::browseOutputFolder);
    outputRow->addWidget(browse);
    layout->addLayout(outputRow);
    layout->addWidget(m_jobInfo);
    layout->addWidget(m_progressBar);
    layout->addWidget(m_hint);
    // The website button has no place in the built-in layout and stays hidden.
    m_websiteButton->hide();
}

void MainWindow::applySkin()
{
    m_skin = new SkinAssembly(this, m_state.appFolder(), m_state.executableName(), this);
    // On failure m_skin stays set but unskinned, which later code depends on, since firstShow
    // calls m_skin->isSkinned() without a null check.
    if (!m_skin->bindSkinObjects()) {
        showHintText(m_skin->errorText());
        installBuiltInLayout();
        return;
    }
    // The skin draws its own title bar. Changing the flags hides the window,
    // so it is shown again once this first show is through.
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    setWindowFlag(Qt::WindowMaximizeButtonHint, m_skin->isResizable());
    // The queued show runs after the current show has finished, making the window visible again
    // under its new flags.
    QMetaObject::invokeMethod(this, &QWidget::show, Qt::QueuedConnection);
    // The skin draws its own menus, profile name and hint, so the built-in ones are hidden.
    m_menuBar->hide();
    m_profileChooser->hide();
    m_profileName->hide();
    m_hint->hide();
    m_skin->binding().setSkinText(QStringLiteral("modify_time"), m_state.versionStamp());
    m_skin->picker().hidePicker();
    // A press outside the picker closes it, also one on the controls that
    // lie on the skin, which the skin itself never hears of.
    m_jobView->viewport()->installEventFilter(this);
    // Each SkinButton gets the filter so that a press on it hides the profile picker.
    for (SkinButton *button : findChildren<SkinButton *>())
        button->installEventFilter(this);
    connect(&m_skin->view(), &SkinView::clicked, this, &MainWindow::skinObjectClicked);
    connect(&m_skin->view(), &SkinView::mouseDown, this, &MainWindow::skinObjectPressed);
    connect(&m_skin->view(), &SkinView::mouseMoved, this, [this](const QString &object) {
        // Only objects that have a hint line change the hint; moving over others leaves it as it
        // is.
        if (const auto hint = SkinDispatch::hoverHintLine(object))
            showHintLine(*hint);
    });
    // Dragging play_bar seeks as it moves, and releasing it seeks to the bar's final position.
    connect(&m_skin->view(), &SkinView::scrollTracked, this, [this](const QString &object, int position) {
        if (object == QLatin1String("play_bar"))
            m_preview->dragSeekTo(position);
    });
    connect(&m_skin->view(), &SkinView::mouseUp, this, [this](const QString &object) {
        if (object == QLatin1String("play_bar")) {
            if (SkinObject *bar = skinObject(object))
                m_preview->seekTo(bar->position());
        }
    });
    connect(&m_skin->picker(), &PickerVisuals::pictureClicked, this, [this](int control) {
        // Clicks on pictures that map to no profile are ignored, and the picker stays open.
        if (const auto index = profileOfPickerImage(control)) {
            m_skin->picker().hidePicker();
            m_selection.choose(*index);
        }
    });
    connect(&m_skin->picker(), &PickerVisuals::badgeClicked, this, &MainWindow::openProfilePicker);
    m_skin->picker().setLangIni(m_state.langIni());
    connect(&m_skin->picker(), &PickerVisuals::profileFound, this, [this](int index) {
        m_skin->picker().hidePicker();
        m_selection.choose(index);
    });
}

void MainWindow::openProfilePicker()
{
    // The plan depends on the applied profile and the shared state, which is why this method only
    // carries it out.
    const PickerPlan plan = planProfilePicker(m_selection.appliedProfile, m_state);
    // A refused picker warns with the busy hint line; when no hint line is found the warning is
    // empty.
    if (plan.refused) {
        m_prompts->warning(showHintLine(HintLine::ConversionBusy).value_or(QString()));
        return;
    }
    if (!m_skin || !m_skin->isSkinned() || plan.noPicker)
        return;
    PickerVisuals &picker = m_skin->picker();
    picker.beginHighlight(m_selection.appliedProfile);
    // The full picker shows the main panel with the remembered category restored and highlighted;
    // otherwise only the one panel named in the plan appears.
    if (plan.fullPicker) {
        if (plan.restoreCategory > 0)
            picker.restoreCategory(plan.restoreCategory);
        if (QWidget *main = findChild<QWidget *>(QStringLiteral("pl_main")))
            main->show();
        if (m_state.chosenCategory() > 0)
            picker.highlightCategory(m_state.chosenCategory());
    } else if (!plan.panelAlone.isEmpty()) {
        if (QWidget *panel = findChild<QWidget *>(plan.panelAlone))
            panel->show();
    }
}

void MainWindow::skinObjectClicked(const QString &object)
{
    // The flags are a snapshot at click time: previewing, converting, titles-only view, a visible
    // wait window and the edition name.
    const SkinClickAction action =
        SkinDispatch::clickAction(object,
                                  {m_state.previewing(), m_state.converting(), m_titles.titlesOnly,
                                   m_windows.wait && m_windows.wait->isVisible(), m_state.executableName()},
                                  m_state.skinIni());
    if (action.hidePreviewPanel)
        m_previewPanel->hide();
    // While the wait window is up, a click only brings it forward; no other command in the action
    // runs.
    if (action.raiseWaitWindow) {
        m_windows.wait->raise();
        m_windows.wait->activateWindow();
        return;
    }
    // The commands run in the order the action lists them, before any menu or warning.
    for (const SkinCommand command : action.commands)
        runSkinCommand(command);
    if (action.menu) {
        // A menu is found by its object name, so a skin can open menus, such as pop_dvd, that are
        // not in the menu bar.
        if (auto *menu = findChild<QMenu *>(action.menu->menu))
            // Asked of the window system: a maximised frameless window's
            // geometry() can still hold its normal place.
            menu->popup(mapToGlobal(action.menu->offset));
    }
    if (action.warningHint)
        m_prompts->warning(showHintLine(*action.warningHint).value_or(QString()));
}

void MainWindow::runSkinCommand(SkinCommand command)
{
    switch (command) {
    case SkinCommand::StopPreview: m_preview->stop(); break;
    case SkinCommand::CloseMainWindow: close(); break;
    case SkinCommand::OpenProfilePicker: openProfilePicker(); break;
    case SkinCommand::ImportFiles: importFiles(); break;
    case SkinCommand::ToggleTitleView: toggleChapterView(); break;
    case SkinCommand::AddIfoFiles: addIfoFiles(); break;
    case SkinCommand::AddDisc: addDisc(); break;
    case SkinCommand::ImportFolder: importFolder(); break;
    case SkinCommand::StartConversion: startConversion(); break;
    case SkinCommand::RemoveSelected: removeSelectedRows(); break;
    case SkinCommand::ClearList: clearList(); break;
    case SkinCommand::StopConversion: stopConversion(); break;
    case SkinCommand::BrowseOutputFolder: browseOutputFolder(); break;
    case SkinCommand::OpenOutputFolder: m_systemActions.openFolder(m_state.outputFolder()); break;
    case SkinCommand::PausePreview: m_preview->togglePause(); break;
    case SkinCommand::StepBack: m_preview->stepBack(); break;
    case SkinCommand::StepForward: m_preview->stepForward(); break;
    case SkinCommand::MinimizeWindow: showMinimized(); break;
    // XOR toggles only the maximized bit and keeps the other state bits, such as minimized.
    case SkinCommand::ToggleMaximized: setWindowState(windowState() ^ Qt::WindowMaximized); break;
    }
}

void MainWindow::skinObjectPressed(const QString &object)
{
    // The press action depends on whether a conversion runs and whether the output field has the
    // focus.
    const SkinDispatch::SkinPressAction action =
        SkinDispatch::pressAction(object, m_state.converting(), m_outputField->hasFocus());
    if (action.hidePicker)
        m_skin->picker().hidePicker();
    // A press on the skin never moves the focus away from the output field, so the field is left
    // here explicitly.
    if (action.leaveOutputField)
        leaveOutputField();
    if (action.beginSeekDrag)
        m_preview->beginSeekDrag();
}

void MainWindow::leaveOutputField()
{
    // The skin's mouse-down and the box's focus-out both leave it, the one
    // while the other's message is up.
    if (m_leavingOutputField)
        return;
    // The guard stops a second call that arrives while the first one's message box is up.
    m_leavingOutputField = true;
    QString folder = m_state.outputFolder();
    // acceptOutputFolder may change folder through its reference; the text it returns is what the
    // field shows, and folder is then stored in the state.
    m_outputField->setText(acceptOutputFolder(m_outputField->text(), folder, *m_prompts));
    m_state.setOutputFolder(folder);
    m_leavingOutputField = false;
}

void MainWindow::browseOutputFolder()
{
    // Without an output folder window, Browse does nothing.
    if (!m_windows.outputFolder)
        return;
    const QString chosen = m_windows.outputFolder->choose(
        showHintLine(HintLine::ChooseOutputFolder).value_or(QString()), m_state.outputFolder());
    // An empty choice, such as a cancelled dialog, leaves the folder unchanged.
    if (chosen.isEmpty())
        return;
    QString folder = m_state.outputFolder();
    m_outputField->setText(acceptOutputFolder(chosen, folder, *m_prompts));
    m_state.setOutputFolder(folder);
}

void MainWindow::buildMenus(QMenuBar *bar)
{
    struct Item {
        const char *name;
        const char *caption;
        std::function<void()> action;
    };
    const auto fillMenu = [this](QMenu *menu, const char *name, const QList<Item> &items) {
        menu->setObjectName(QLatin1String(name));
        for (const Item &item : items) {
            // An item with a null name stands for a separator, as used in the lists below.
            if (!item.name) {
                menu->addSeparator();
                continue;
            }
            QAction *action = menu->addAction(QString::fromUtf8(item.caption));
            action->setObjectName(QLatin1String(item.name));
            // Each action calls a copy of its item's function, so the item lists can be
            // temporaries.
            connect(action, &QAction::triggered, this, item.action);
        }
    };
    const auto addMenu = [&](const char *name, const char *caption, const QList<Item> &items) {
        fillMenu(bar->addMenu(QString::fromUtf8(caption)), name, items);
    };
    addMenu("zm_popup_file", "File",
            {{"AddVideoFiles1", "Add Video Files", [this] { importFiles(); }},
             {"AddVideoFolder1", "Add Video Folder", [this] { importFolder(); }},
             {"AddFiles2", "Add DVD Disc", [this] { addDisc(); }},
             {"AddIFOFiles1", "Add IFO Files", [this] { addIfoFiles(); }},
             {"TitlesChapters1", "Titles/Chapters", [this] { toggleChapterView(); }},
             {"AddFolder2", "Remove", [this] { removeSelectedRows(); }},
             {"Clear3", "Clear", [this] { clearList(); }},
             {nullptr, nullptr, {}},
             {"RunBackground1", "Run Background", [this] { m_tray->hideToTray(); }},
             {nullptr, nullptr, {}},
             {"Exit2", "Exit", [this] { close(); }}});
    // The Edit menu is the list's context menu itself, so both share the same actions and the same
    // availability.
    bar->addMenu(m_listMenu)->setText(QStringLiteral("Edit"));
    addMenu("zm_pop_actions", "Actions",
            {{"Convert2", "Convert", [this] { startConversion(); }}, {"Stop2", "Stop", [this] { stopConversion(); }}});
    addMenu("zm_pop_tools", "Tools", {{"Settings1", "Settings", [this] { openSettings(); }}});

    // The disc menu opens from the skin only; its select items also set the
    // remembered ticks of the view on show.
    fillMenu(new QMenu(this), "pop_dvd",
             {{"MenuItem3", "Add DVD", [this] { addDisc(); }},
              {"MenuItem8", "Add IFO", [this] { addIfoFiles(); }},
              {nullptr, nullptr, {}},
              {"MenuItem10", "Select All", [this] { checkAllRemembered(true); }},
              {"MenuItem11", "Unselect ALL", [this] { checkAllRemembered(false); }},
              {nullptr, nullptr, {}},
              {"MenuItem13", "Convert", [this] { startConversion(); }},
              {"MenuItem14", "Stop", [this] { stopConversion(); }},
              {nullptr, nullptr, {}},
              {"MenuItem16", "Exit", [this] { close(); }}});
    // Help items open their pages through the window's methods, like the other menus' items.
    addMenu("zm_pop_help", "Help",
            {{"Help1", "Help", [this] { openHelpPage(); }},
             {nullptr, nullptr, {}},
             {"FeedbackandSupport1", "Feedback and Support", [this] { openSupportPage(); }},
             {nullptr, nullptr, {}},
             {"AboutVexlora1", "About Vexlora", [this] { openAboutPage(); }}});
}

void MainWindow::fillProfileChooser()
{
    // Profile indexes run from 1 up to and including kLastProfile.
    for (int index = 1; index <= kLastProfile; ++index) {
        if (const auto name = profileDisplayName(index))
            m_profileChooser->addItem(*name, index);
    }
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // An empty executable name means firstShow has not run yet; it sets the name before applySkin
    // queues the next show, so it runs once.
    if (m_state.executableName().isEmpty())
        firstShow();
}

void MainWindow::firstShow()
{
    // The texts are applied before the skin is built, and the returned edition flag later picks
    // which add button gets the focus.
    m_videoEdition = applyUiTexts(m_state.langIni(),
                                  {{this, m_windows.settings, m_windows.outputFolder},
                                   &m_lists,
                                   [this](const QStringList &captions) { m_jobs.setColumnCaptions(captions); }});
    // Any auxiliary window that was not attached is null in this list.
    for (QWidget *window :
         std::initializer_list<QWidget *>{this, m_windows.settings, m_windows.outputFolder, m_windows.sendLog})
        translateWindowTexts(window, m_state.langIni());
    // Preview key names are set before the edition and skin are chosen.
    namePreviewKeys();
    // The name the program was started by picks the edition.
    m_state.setExecutableName(m_executableName);
    // The skin depends on the executable name, which was set on the line above.
    applySkin();
    int editionCategory = m_state.chosenCategory();
    // The edition can change the chosen category through its reference, and the result is written
    // back.
    editionDefaults(m_state.executableName(), editionCategory);
    m_state.setChosenCategory(editionCategory);
    if (m_skin->isSkinned()) {
        std::unique_ptr<IniFile> skinIni;
        // loadSkinLayout hands the loaded ini back through skinIni, which is stored even when
        // loading failed.
        const bool loaded = m_skin->loadSkinLayout(skinIni, m_state.langIni());
        m_state.setSkinIni(std::move(skinIni));
        if (!loaded)
            m_prompts->information(langText(QStringLiteral("MessageDlg"),
                                            QStringLiteral("The program file cannot be found, please install again.")));
    }
    // An unskinned window, or a skin layout that left no ini, falls back to the shipped Skin.ini.
    if (!m_state.skinIni())
        m_state.setSkinIni(
            IniFile::openShipped(m_state.appFolder() + QLatin1String("/Skin.ini"), AppFolders::settingsFolder()));
    if (m_windows.wait) {
        m_windows.wait->setLangIni(m_state.langIni());
        m_windows.wait->setAppFolder(m_state.appFolder());
        m_windows.wait->setSkinIni(m_state.skinIni());
    }

    if (m_skin->isSkinned())
        m_skin->loadStartPictures();
    // Settings are created only now that the executable name is known; closing before the first
    // show finds m_settings null.
    m_settings = std::make_unique<PersistedSettings>(AppFolders::settingsFolder(), m_state.executableName());
    m_settings->loadSettings(m_state, m_selection);
    // The window place comes from the settings just loaded.
    m_skin->keepWindowPlace(m_state.settingsIni());

    m_outputField->setText(m_state.outputFolder());
    m_jobView->hide();
    (m_videoEdition ? m_addFilesButton : m_addDiscButton)->setFocus();
    // The skin's objects are in place now: each is given its state.
    m_availabilityShown = false;
    // Forced to apply in full, even when the computed table equals the one shown before the skin
    // existed.
    applyAvailability();
    m_progressBar->setValue(0);
    // Queued behind the window's own showing, which the skin's frameless
    // look may have asked for again.
    restoreQueue();
    // Each set-aside file gets its own warning, then the list is emptied so none is reported
    // twice.
    for (const QString &path : std::as_const(m_setAside))
        m_prompts->warning(langText(QStringLiteral("MessageDlg"),
                                    QStringLiteral("A file of the program could not be used and was set aside:"))
                           + u'\n' + QDir::toNativeSeparators(path));
    m_setAside.clear();
    // Queued, so the tips window opens after the main window has shown.
    if (m_state.showTips() && m_windows.tips)
        QMetaObject::invokeMethod(m_windows.tips, &QWidget::show, Qt::QueuedConnection);
}

void MainWindow::afterFirstPaint()
{
    emit firstPainted();
    // The network (its TLS library, name lookups) is the slowest part of the
    // usage report, and nothing on the window waits for it.
    m_usagePing =
        std::make_unique<UsagePing>(UsagePing::Setup{AppFolders::markersFolder(), m_state.executableName(),
                                                     m_state.langIni(), m_state.skinIni(), m_urlOpener.get()});
    // The usage report is built here rather than in the constructor, after the first paint.
    m_usagePing->startupOnlineTasks();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing ends the running encoders: the user is asked as Stop asks, and
    // may keep converting.
    if (m_state.converting() && !m_runner->stop()) {
        // A refused Stop keeps the window open and the conversion running.
        event->ignore();
        return;
    }
    // Saving and stopping happen only once the close is certain.
    stopAndSaveOnClose();
    event->accept();
}

void MainWindow::stopAndSaveOnClose()
{
    // Nothing may keep the window from closing, so a failure while saving is
    // swallowed here. Running encoders are stopped: their jobs could not be
    // shown or finished once the window is gone.
    bool saved = true;
    // The save's result is kept only when saveSettings returns normally.
    try {
        if (m_settings)
            saved = m_settings->saveSettings(m_state);
    } catch (...) {
    }
    if (m_settings)
        reportSave(saved, m_settings->settingsPath());
    // The preview is stopped before the encoders are aborted.
    m_preview->stop();
    m_runner->abortAll();
}

std::optional<QString> MainWindow::showHintLine(int n)
{
    // While converting, only the busy line is shown; other lines return nullopt, which callers
    // turn into an empty text with value_or.
    if (m_state.converting() && n != HintLine::ConversionBusy)
        return std::nullopt;
    // The hint file is read again at each call.
    auto line = hintLine(m_state.appFolder() + QLatin1String("/language.info"), n);
    if (line)
        showHintText(*line);
    return line;
}

void MainWindow::showHintText(const QString &text)
{
    m_hint->setText(text);
    // The built-in label always takes the text; the skin's hint object gets it too when skinned.
    if (m_skin && m_skin->isSkinned())
        m_skin->binding().setSkinText(QStringLiteral("hint"), text);
}

bool MainWindow::refusedWhileBusy(BusyCommand command)
{
    // The free function of the same name decides; this wrapper passes the window's prompts and
    // hint line.
    return tw::refusedWhileBusy(m_state, command, *m_prompts, [this](int line) { return showHintLine(line); });
}

QList<int> MainWindow::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_jobView->selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection model returns rows in selection order, so they are sorted; callers rely on the
    // first entry being the lowest row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void MainWindow::removeSelectedRows()
{
    if (refusedWhileBusy(BusyCommand::EditList))
        return;
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // removeRows returns the row to select next, or a negative value when no row is left, in which
    // case the list is hidden.
    const int select = m_jobs.removeRows(rows);
    if (select >= 0) {
        const QModelIndex at = m_jobs.index(select, 0);
        // Making that row current and selected moves the details and track boxes to it through
        // selectionChanged.
        m_jobView->selectionModel()->setCurrentIndex(at,
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_jobView->setFocus();
    } else {
        m_jobView->hide();
    }
}

bool MainWindow::confirmClearing()
{
    // The question is the hint line text; it is empty while converting, but the busy check in
    // clearList runs first.
    const bool clear = m_prompts->confirm(showHintLine(HintLine::ClearQuestion).value_or(QString()));
    // The question is answered: the hint line no longer asks it.
    showHintLine(HintLine::Ready);
    return clear;
}

void MainWindow::clearList()
{
    if (refusedWhileBusy(BusyCommand::EditList))
        return;
    // An empty list is left alone without asking.
    if (m_jobs.count() == 0)
        return;
    if (confirmClearing()) {
        m_jobs.clear();
        m_jobView->hide();
    }
}

void MainWindow::renameCurrentRow()
{
    if (selectedRows().isEmpty())
        return;
    const QModelIndex current = m_jobView->currentIndex();
    // Rows can be selected with no current index, and then no row is known to edit.
    if (!current.isValid()) {
        m_prompts->information(m_state.langIni()->readString(QStringLiteral("MessageDlg"),
                                                             QStringLiteral("Please select one file."),
                                                             QStringLiteral("Please select one file.")));
        return;
    }
    const QRect rowRect = m_jobView->visualRect(m_jobs.index(current.row(), JobList::Title));
    // The box spans the title column at a fixed height of 18, one pixel above the row so it covers
    // the row's text.
    m_renameEdit->setGeometry(0, rowRect.top() - 1, m_jobView->columnWidth(JobList::Title), 18);
    m_renameEdit->setText(m_jobs.cell(current.row(), JobList::Title));
    // The row is kept so finishRename writes to it even if the current index moves meanwhile.
    m_renameRow = current.row();
    m_renameEdit->show();
    m_renameEdit->setFocus();
}

void MainWindow::finishRename()
{
    if (m_renameRow < 0)
        return;
    const int row = m_renameRow;
    // The row is cleared before hide(), because hiding the focused box sends a focus-out that
    // calls this method again; the -1 guard makes that call return.
    m_renameRow = -1;
    m_renameEdit->hide();
    const QString text = m_renameEdit->text();
    // An empty title is ignored, and so is a row that no longer exists because the list got
    // shorter during the edit.
    if (!text.isEmpty() && row < m_jobs.count())
        m_jobs.setCell(row, JobList::Title, text);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // These presses are filtered only once a skin is bound, which is when the viewport and skin
    // buttons get the filter.
    if (event->type() == QEvent::MouseButtonPress
        && (watched == m_jobView->viewport() || qobject_cast<SkinButton *>(watched)))
        m_skin->picker().hidePicker();
    if (watched == m_outputField && event->type() == QEvent::FocusOut) {
        // A message box or another window taking the focus does not leave the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Only a real move of the focus commits the folder, not a popup or a change of the active
        // window.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            leaveOutputField();
    }
    if (watched == m_renameEdit) {
        if (event->type() == QEvent::FocusOut) {
            finishRename();
        } else if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Release rather than press is used, so the key press does not reach the view once the
            // box is hidden.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                finishRename();
        }
    }
    // Every event is passed on; the filter watches but never consumes.
    return QWidget::eventFilter(watched, event);
}

void MainWindow::checkAllRemembered(bool checked)
{
    m_jobs.setAllChecked(checked);
    // The remembered ticks of the current title view are set too, so they agree with the list when
    // the view is shown again.
    QList<bool> &remembered = m_titles.currentChecks();
    for (bool &tick : remembered)
        tick = checked;
}

void MainWindow::checkAllRows()
{
    m_jobs.setAllChecked(true);
}

void MainWindow::uncheckAllRows()
{
    m_jobs.setAllChecked(false);
}

void MainWindow::selectAllUnlessConverting()
{
    if (!m_state.converting())
        checkAllRows();
}

void MainWindow::unselectAllUnlessConverting()
{
    if (!m_state.converting())
        uncheckAllRows();
}

void MainWindow::applyAvailability()
{
    // Availability depends on the shared state, the row count and whether any row is selected.
    Availability now = computeAvailability(m_state, m_jobs.count(), !selectedRows().isEmpty());
    // Rows arrive one by one while files are added, and the table changes
    // far less often than that.
    if (m_availabilityShown && now == m_availability)
        return;
    m_availabilityShown = true;
    m_availability = std::move(now);
    // A command name is first looked up as a widget, then as a menu action; a drawn skin object of
    // the same name is set as well.
    for (const Availability::Command &command : m_availability.commands) {
        if (auto *widget = findChild<QWidget *>(command.name)) {
            widget->setEnabled(command.enabled);
            if (command.visible)
                widget->setVisible(*command.visible);
        } else if (auto *action = findChild<QAction *>(command.name)) {
            // Missing names are skipped, so a command without a control here changes nothing.
            action->setEnabled(command.enabled);
            if (command.visible)
                action->setVisible(*command.visible);
        }
        // A command may have a widget or menu item and a drawn skin object
        // of the same name; both show whether it can be used.
        if (SkinObject *object = skinObject(command.name))
            object->setEnabled(command.enabled);
    }
    // The profile box is not part of the table; it is locked for as long as a conversion runs.
    m_profileChooser->setEnabled(!m_state.converting());
}

}  // namespace tw
