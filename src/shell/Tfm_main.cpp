/*
 * Builds the main window and runs its job-list commands. The constructor creates the runner, media
 * probe and importer from the shared state. buildLayout then makes the buttons, menus, profile
 * chooser, job view, inline title editor, progress bar and hint label, and connects them to
 * handlers and runner signals. The first show runs FormShow, which opens the skin file, starts the
 * usage ping and restores persisted settings; closing saves them and aborts encoders. List
 * commands check the converting, previewing and importing flags, and ApplyAvailability works out
 * from those flags and the row count which buttons and menu actions can be used.
 */
#include "Tfm_main.h"

#include "MessageBoxPrompts.h"
#include "online/DesktopUrlOpener.h"
#include "online/UsagePing.h"
#include "platform/AppFolders.h"
#include "presentation/HintFile.h"
#include "presentation/TForm1.h"
#include "profiles/ProfileCatalog.h"
#include "profiles/ProfilePicker.h"
#include "settings/SettingsFiles.h"
#include "settings/Tfm_set.h"
#include "sources/FileImport.h"
#include "sources/MediaProbe.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tw {

// The profile selection is constructed from m_state, m_lists and m_jobs, so it works on the same
// state and job list that the runner and importer below receive.
Tfm_main::Tfm_main(const QString &executablePath, const QString &logFolder, QWidget *parent)
    : QWidget(parent),
      m_selection(m_state, m_lists, m_jobs),
      m_prompts(std::make_unique<MessageBoxPrompts>(this)),
      m_urlOpener(std::make_unique<DesktopUrlOpener>())
{
    setObjectName(QStringLiteral("Tfm_main"));
    setWindowTitle(QStringLiteral("Tarnwick"));
    // Runs before everything below, which builds file paths from m_state.AppFolder.
    FormCreate(m_state, executablePath, logFolder);
    m_selection.setProfilesPopPath(m_state.AppFolder + QLatin1String("/profiles.pop"));
    m_runner = std::make_unique<ConversionRunner>(m_state, m_jobs, *this);
    m_probe = std::make_unique<MediaProbe>(m_state.AppFolder + QLatin1String("/register.dat"), m_state.AppFolder);
    // The size estimate ignores its first argument and calls back into m_selection on each use, so
    // it reflects the profile applied when a file is imported, not the one applied at
    // construction.
    m_importer = std::make_unique<FileImporter>(m_state, m_jobs, *m_probe, [this](int, int seconds) {
        return FormatSizeMB(m_selection.ProfileBitRate(), seconds);
    });
    // Comes last because buildLayout connects to m_runner's signals, so the runner must already
    // exist.
    buildLayout();
}

Tfm_main::~Tfm_main()
{
    // Encoders must not outlive the window that shows their jobs.
    m_runner->abortAll();
}

// The windows are kept as plain pointers; only the settings window is attached here, and a null
// one is skipped.
void Tfm_main::attachWindows(const AuxWindows &windows)
{
    m_windows = windows;
    if (m_windows.set)
        m_windows.set->attach(m_state, m_lists, m_selection, *m_prompts, m_windows.dir);
}

// The usage ping takes the opener's raw pointer in FormShow, so only an opener set before the
// first show reaches it.
void Tfm_main::setUrlOpener(std::unique_ptr<UrlOpener> opener)
{
    m_urlOpener = std::move(opener);
}

void Tfm_main::setPrompts(std::unique_ptr<UserPrompts> prompts)
{
    // The settings window is attached again so that it gets the new prompts object instead of the
    // one this assignment destroys.
    m_prompts = std::move(prompts);
    if (m_windows.set)
        m_windows.set->attach(m_state, m_lists, m_selection, *m_prompts, m_windows.dir);
}

void Tfm_main::buildLayout()
{
    resize(900, 600);
    auto *layout = new QVBoxLayout(this);
    auto *menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);

    auto *buttons = new QHBoxLayout;
    auto makeButton = [&](const char *name, const QString &caption) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        buttons->addWidget(button);
        return button;
    };
    m_bt_open = makeButton("bt_open", QStringLiteral("Add Files"));
    m_btn_openfolder = makeButton("btn_openfolder", QStringLiteral("Add Folder"));
    m_bt_remove = makeButton("bt_remove", QStringLiteral("Remove"));
    m_bt_clear = makeButton("bt_clear", QStringLiteral("Clear"));
    m_bt_all = makeButton("bt_all", QStringLiteral("Select All"));
    m_bt_none = makeButton("bt_none", QStringLiteral("Unselect All"));
    // The stretch pushes Settings, Convert and Stop to the right end of the row.
    buttons->addStretch(1);
    m_bt_set = makeButton("bt_set", QStringLiteral("Settings"));
    m_bt_start = makeButton("bt_start", QStringLiteral("Convert"));
    m_Bt_Convertstop = makeButton("Bt_Convertstop", QStringLiteral("Stop"));
    layout->addLayout(buttons);
    // qOverload<> selects the no-argument ImportFiles and ImportFolder overloads for the clicked
    // connections.
    connect(m_bt_open, &QPushButton::clicked, this, qOverload<>(&Tfm_main::ImportFiles));
    connect(m_btn_openfolder, &QPushButton::clicked, this, qOverload<>(&Tfm_main::ImportFolder));
    connect(m_bt_remove, &QPushButton::clicked, this, &Tfm_main::Remove);
    connect(m_bt_clear, &QPushButton::clicked, this, &Tfm_main::Clear);
    connect(m_bt_all, &QPushButton::clicked, this, &Tfm_main::bt_allClick);
    connect(m_bt_none, &QPushButton::clicked, this, &Tfm_main::bt_noneClick);
    connect(m_bt_set, &QPushButton::clicked, this, &Tfm_main::Settings1Click);
    connect(m_bt_start, &QPushButton::clicked, this, &Tfm_main::bt_startClick);
    connect(m_Bt_Convertstop, &QPushButton::clicked, this, &Tfm_main::Bt_ConvertstopClick);

    auto *profileRow = new QHBoxLayout;
    m_profileChooser = new QComboBox(this);
    m_profileChooser->setObjectName(QStringLiteral("profiles"));
    m_profileChooser->setMaxVisibleItems(24);
    m_profileName = new QLabel(this);
    m_profileName->setObjectName(QStringLiteral("profilestext"));
    profileRow->addWidget(m_profileChooser, 1);
    profileRow->addWidget(m_profileName, 1);
    layout->addLayout(profileRow);
    // Each item's data is the profile number, not its row: profiles without a display name are
    // skipped, so if profile 2 has none, row 1 holds profile 3.
    fillProfileChooser();
    connect(m_profileChooser, &QComboBox::activated, this,
            [this](int item) { pickProfile(m_profileChooser->itemData(item).toInt()); });
    // When the selection shows a profile, the label takes its name and the chooser moves to the
    // row whose data is AppliedProfile; if no row has it, the chooser stays where it is.
    connect(&m_selection, &ProfileSelection::profileShown, this, [this](const QString &name, int) {
        m_profileName->setText(name);
        const int item = m_profileChooser->findData(m_selection.AppliedProfile);
        if (item >= 0)
            m_profileChooser->setCurrentIndex(item);
    });

    m_lv = new QTreeView(this);
    m_lv->setObjectName(QStringLiteral("lv"));
    m_lv->setModel(&m_jobs);
    m_lv->setRootIsDecorated(false);
    m_lv->setUniformRowHeights(true);
    m_lv->setAllColumnsShowFocus(true);
    m_lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Header sections can be neither clicked nor dragged, so the column numbers used below, such
    // as JobList::Title, stay in place.
    m_lv->header()->setSectionsClickable(false);
    m_lv->header()->setSectionsMovable(false);
    m_lv->setColumnWidth(JobList::Title, 260);
    m_lv->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_lv, 1);
    // Availability is worked out again on every change of the selected rows.
    connect(m_lv->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ApplyAvailability(); });
    // Every add operation shows the list.
    connect(&m_jobs, &QAbstractItemModel::rowsInserted, this, [this] {
        m_lv->show();
        ApplyAvailability();
    });

    // This popup is both the job list's context menu and, through buildMenus, the Edit menu of the
    // menu bar, so its actions exist only once.
    m_zm_pop_edit = new QMenu(this);
    m_zm_pop_edit->setObjectName(QStringLiteral("zm_pop_edit"));
    auto addItem = [this](const char *name, const QString &caption, void (Tfm_main::*slot)()) {
        QAction *action = m_zm_pop_edit->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
    };
    addItem("Remove1", QStringLiteral("Remove"), &Tfm_main::Remove);
    addItem("Clear2", QStringLiteral("Clear"), &Tfm_main::Clear);
    addItem("Rename1", QStringLiteral("Rename"), &Tfm_main::Rename);
    m_zm_pop_edit->addSeparator();
    addItem("SelectAll1", QStringLiteral("Select All"), &Tfm_main::SelectAll);
    addItem("UnselectAll1", QStringLiteral("Unselect All"), &Tfm_main::UnselectAll);
    // The request position is in viewport coordinates, which is why it is mapped to the screen
    // through the viewport.
    connect(m_lv, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_zm_pop_edit->popup(m_lv->viewport()->mapToGlobal(at)); });
    // Must follow the creation of m_zm_pop_edit, which buildMenus adds to the bar.
    buildMenus(menuBar);

    // The editor is a child of the viewport, so geometry taken from visualRect, which is in
    // viewport coordinates, lands on the row. The filter sends its focus loss and Enter key to
    // eventFilter.
    m_edt_tit = new QLineEdit(m_lv->viewport());
    m_edt_tit->setObjectName(QStringLiteral("edt_tit"));
    m_edt_tit->hide();
    m_edt_tit->installEventFilter(this);

    m_convertpos = new QProgressBar(this);
    m_convertpos->setObjectName(QStringLiteral("convertpos"));
    // The runner's progressShown values fill the bar on a 0 to 9999 scale, so 5000 shows about
    // half.
    m_convertpos->setRange(0, 9999);
    m_convertpos->setTextVisible(false);
    m_convertpos->hide();
    m_jobInfo = new QLabel(this);
    m_jobInfo->setObjectName(QStringLiteral("convertinfo"));
    m_jobInfo->hide();
    layout->addWidget(m_jobInfo);
    layout->addWidget(m_convertpos);
    connect(m_runner.get(), &ConversionRunner::progressShown, m_convertpos, &QProgressBar::setValue);
    // One signal shows or hides the info line and the bar together.
    connect(m_runner.get(), &ConversionRunner::convertInfoVisible, this, [this](bool visible) {
        m_jobInfo->setVisible(visible);
        m_convertpos->setVisible(visible);
    });
    connect(m_runner.get(), &ConversionRunner::hintText, this, &Tfm_main::showHintText);
    connect(m_runner.get(), &ConversionRunner::jobInfo, this,
            [this](const QString &name, const QString &size, const QString &path, const QString &used,
                   const QString &rest) {
                // The five fields are joined with three spaces each, and the last two are
                // separated by a slash.
                m_jobInfo->setText(QStringLiteral("%1   %2   %3   %4 / %5").arg(name, size, path, used, rest));
            });

    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("hint"));
    layout->addWidget(m_hint);
}

// Builds the File, Edit, Actions, Tools and Help menus from item tables; an item with a null name
// becomes a separator.
void Tfm_main::buildMenus(QMenuBar *bar)
{
    struct Item {
        const char *name;
        const char *caption;
        std::function<void()> action;
    };
    const auto addMenu = [&](const char *name, const char *caption, const QList<Item> &items) {
        QMenu *menu = bar->addMenu(QString::fromUtf8(caption));
        menu->setObjectName(QLatin1String(name));
        for (const Item &item : items) {
            if (!item.name) {
                menu->addSeparator();
                continue;
            }
            QAction *action = menu->addAction(QString::fromUtf8(item.caption));
            action->setObjectName(QLatin1String(item.name));
            // The std::function is connected with this as context, so the connection ends when the
            // window is destroyed.
            connect(action, &QAction::triggered, this, item.action);
        }
        return menu;
    };
    QMenu *file = addMenu("zm_popup_file", "File",
        {{"AddVideoFiles1", "Add Video Files", [this] { ImportFiles(); }},
         {"AddVideoFolder1", "Add Video Folder", [this] { ImportFolder(); }},
         {"AddFolder2", "Remove", [this] { Remove(); }},
         {"Clear3", "Clear", [this] { Clear(); }},
         {nullptr, nullptr, {}},
         {"Exit2", "Exit", [this] { close(); }}});
    // The lookup by object name works because addAction makes each action a child of its menu. The
    // actions are kept so that ApplyAvailability can enable them together with the matching
    // buttons.
    m_addActions = {file->findChild<QAction *>("AddVideoFiles1"), file->findChild<QAction *>("AddVideoFolder1")};
    // The Edit menu is the context popup itself, so the two share their items and the items'
    // enabled states.
    bar->addMenu(m_zm_pop_edit)->setText(QStringLiteral("Edit"));
    QMenu *actions = addMenu("zm_pop_actions", "Actions",
        {{"Convert2", "Convert", [this] { bt_startClick(); }},
         {"Stop2", "Stop", [this] { Bt_ConvertstopClick(); }}});
    m_convertActions = {actions->findChild<QAction *>("Convert2")};
    m_stopActions = {actions->findChild<QAction *>("Stop2")};
    addMenu("zm_pop_tools", "Tools", {{"Settings1", "Settings", [this] { Settings1Click(); }}});
    addMenu("zm_pop_help", "Help",
        {{"Help1", "Help", [this] { Help1Click(); }},
         {nullptr, nullptr, {}},
         {"FeedbackandSupport1", "Feedback and Support", [this] { FeedbackandSupport1Click(); }},
         {nullptr, nullptr, {}},
         {"AboutVexlora1", "About Vexlora", [this] { AboutVexlora1Click(); }}});
}

// Adds profiles 1 to kLastProfile in order, skipping any without a display name.
void Tfm_main::fillProfileChooser()
{
    for (int index = 1; index <= kLastProfile; ++index) {
        if (const auto name = profileDisplayName(index))
            m_profileChooser->addItem(*name, index);
    }
}

void Tfm_main::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // ExeName is empty only until FormShow sets it, so FormShow runs on the first show and not on
    // later ones.
    if (m_state.ExeName.isEmpty())
        FormShow();
}

void Tfm_main::FormShow()
{
    m_state.ExeName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Skin.ini is opened only if no skin file is loaded yet.
    if (!m_state.SkinIni)
        m_state.SkinIni = std::make_unique<IniFile>(m_state.AppFolder + QLatin1String("/Skin.ini"));
    EditionDefaults(m_state.ExeName, m_state.CurCategory);

    // The ping gets raw pointers to the language file, the skin file and the URL opener; this
    // window keeps owning them.
    m_usagePing = std::make_unique<UsagePing>(UsagePing::Setup{AppFolders::markersFolder(), m_state.ExeName,
                                                               m_state.LangIni.get(), m_state.SkinIni.get(),
                                                               m_urlOpener.get()});
    m_usagePing->StartupOnlineTasks();

    m_settings = std::make_unique<PersistedSettings>(AppFolders::settingsFolder(), m_state.ExeName);
    // The choices file goes to the selection before LoadSettings, which restores into that same
    // selection.
    m_selection.setChoicesIni(m_settings->choicesIni());
    m_settings->LoadSettings(m_state, m_selection);

    // The list stays hidden until a row is inserted, which shows it again.
    m_lv->hide();
    m_bt_open->setFocus();
    ApplyAvailability();
    m_convertpos->setValue(0);
    // The tips window opens only when bShowPages is set and a tips window has been attached.
    if (m_state.bShowPages && m_windows.tips)
        m_windows.tips->show();
}

void Tfm_main::closeEvent(QCloseEvent *event)
{
    FormCloseQuery();
    // The close is always accepted, whatever the save did.
    event->accept();
}

void Tfm_main::FormCloseQuery()
{
    // Nothing may keep the window from closing, so a failure while saving is
    // swallowed here. Running encoders are stopped: their jobs could not be
    // shown or finished once the window is gone.
    try {
        if (m_settings)
            m_settings->SaveSettings(m_state);
    } catch (...) {
    }
    m_runner->abortAll();
}

std::optional<QString> Tfm_main::ShowHintLine(int n)
{
    // During a conversion only hint 26 gets through; any other number returns nullopt and leaves
    // the hint area unchanged.
    if (m_state.bConverting && n != 26)
        return std::nullopt;
    auto line = hintLine(m_state.AppFolder + QLatin1String("/language.info"), n);
    // A line that is not found leaves the current hint text as it is.
    if (line)
        showHintText(*line);
    return line;
}

void Tfm_main::showHintText(const QString &text)
{
    m_hint->setText(text);
}

bool Tfm_main::refusedWhileBusy()
{
    // Previewing is checked first, so its hint 27 wins over the converting hint 26; 0 means
    // neither is running.
    const int hint = m_state.bPreviewing ? 27 : m_state.bConverting ? 26 : 0;
    if (hint == 0)
        return false;
    // The user sees the hint text as a warning, and the calling command then returns without
    // acting.
    m_prompts->warning(ShowHintLine(hint).value_or(QString()));
    return true;
}

// Returns the numbers of the fully selected rows in ascending order; the selection model lists
// them in the order they were selected.
QList<int> Tfm_main::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_lv->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void Tfm_main::Remove()
{
    if (refusedWhileBusy())
        return;
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // removeRows reports the row to select next; a negative value hides the list instead.
    const int select = m_jobs.removeRows(rows);
    if (select >= 0) {
        const QModelIndex at = m_jobs.index(select, 0);
        // The reported row becomes the current row and the only selected one.
        m_lv->selectionModel()->setCurrentIndex(
            at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ApplyAvailability();
        m_lv->setFocus();
    } else {
        m_lv->hide();
        ApplyAvailability();
    }
}

void Tfm_main::Clear()
{
    if (refusedWhileBusy())
        return;
    if (m_jobs.count() == 0)
        return;
    // Hint 29 is the confirmation text, and a missing line gives an empty question. Availability
    // is applied again whether or not the user agreed.
    if (m_prompts->confirm(ShowHintLine(29).value_or(QString()))) {
        m_jobs.clear();
        m_lv->hide();
    }
    ApplyAvailability();
}

void Tfm_main::Rename()
{
    // Nothing happens without a selection; the row edited is the current row, which need not be
    // among the selected ones.
    if (selectedRows().isEmpty())
        return;
    const QModelIndex current = m_lv->currentIndex();
    if (!current.isValid()) {
        m_prompts->information(m_state.LangIni->readString(
            QStringLiteral("MessageDlg"), QStringLiteral("Please select one file."),
            QStringLiteral("Please select one file.")));
        return;
    }
    // The Title cell of the current row gives the top edge. The editor is 18 pixels tall, starts
    // one pixel above that edge at the left side and is as wide as the Title column.
    const QRect rowRect = m_lv->visualRect(m_jobs.index(current.row(), JobList::Title));
    m_edt_tit->setGeometry(0, rowRect.top() - 1, m_lv->columnWidth(JobList::Title), 18);
    m_edt_tit->setText(m_jobs.cell(current.row(), JobList::Title));
    // Tells edt_titExit which row to write; it goes back to -1 afterwards, so later exits do
    // nothing.
    m_renameRow = current.row();
    m_edt_tit->show();
    m_edt_tit->setFocus();
}

void Tfm_main::edt_titExit()
{
    if (m_renameRow < 0)
        return;
    const int row = m_renameRow;
    // Reset before the hide: hiding the focused editor sends a FocusOut, which comes back into
    // this method through eventFilter, and the -1 makes that second call return at once.
    m_renameRow = -1;
    m_edt_tit->hide();
    const QString text = m_edt_tit->text();
    // An empty text keeps the old title, and the bound check drops the edit if the row no longer
    // exists.
    if (!text.isEmpty() && row < m_jobs.count())
        m_jobs.setCell(row, JobList::Title, text);
}

bool Tfm_main::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edt_tit) {
        if (event->type() == QEvent::FocusOut) {
            edt_titExit();
        } else if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Return and Enter commit on key release; the editor still receives the event, since
            // it is passed on below.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                edt_titExit();
        }
    }
    // The event is never consumed here.
    return QWidget::eventFilter(watched, event);
}

void Tfm_main::SelectAll()
{
    // Changes the check state of every job, not the view's row selection.
    m_jobs.setAllChecked(true);
}

void Tfm_main::UnselectAll()
{
    m_jobs.setAllChecked(false);
}

void Tfm_main::bt_allClick()
{
    // Ignored while a conversion runs, when ApplyAvailability has also disabled the button.
    if (!m_state.bConverting)
        SelectAll();
}

void Tfm_main::bt_noneClick()
{
    if (!m_state.bConverting)
        UnselectAll();
}

void Tfm_main::ApplyAvailability()
{
    const bool hasRows = m_jobs.count() > 0;
    const bool converting = m_state.bConverting;
    // Idle means no conversion, no preview and no import. For example, during a preview with rows
    // listed, Remove, Clear and Convert are off, while Select All, Unselect All, Settings and the
    // profile chooser stay on.
    const bool idle = !converting && !m_state.bPreviewing && !m_importing;
    m_bt_open->setEnabled(idle);
    m_btn_openfolder->setEnabled(idle);
    for (QAction *action : std::as_const(m_addActions))
        action->setEnabled(idle);
    m_bt_remove->setEnabled(hasRows && idle);
    m_bt_clear->setEnabled(hasRows && idle);
    m_bt_all->setEnabled(hasRows && !converting);
    m_bt_none->setEnabled(hasRows && !converting);
    m_bt_set->setEnabled(!converting);
    m_profileChooser->setEnabled(!converting);
    // Start and Stop share their place: only one of them is shown.
    m_bt_start->setVisible(!converting);
    // Convert needs rows and an idle window; while a conversion runs it is hidden rather than only
    // disabled.
    m_bt_start->setEnabled(hasRows && idle);
    m_Bt_Convertstop->setVisible(converting);
    for (QAction *action : std::as_const(m_convertActions))
        action->setEnabled(hasRows && idle);
    for (QAction *action : std::as_const(m_stopActions))
        action->setEnabled(converting);
}

}  // namespace tw
