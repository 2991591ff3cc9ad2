#include "Tfm_main.h"

#include "MessageBoxPrompts.h"
#include "presentation/HintFile.h"
#include "presentation/TForm1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tw {

Tfm_main::Tfm_main(const QString &executablePath, const QString &logFolder, QWidget *parent)
    : QWidget(parent), m_prompts(std::make_unique<MessageBoxPrompts>(this))
{
    setObjectName(QStringLiteral("Tfm_main"));
    setWindowTitle(QStringLiteral("Tarnwick"));
    FormCreate(m_state, executablePath, logFolder);
    buildLayout();
}

Tfm_main::~Tfm_main() = default;

void Tfm_main::attachWindows(const AuxWindows &windows)
{
    m_windows = windows;
}

void Tfm_main::setPrompts(std::unique_ptr<UserPrompts> prompts)
{
    m_prompts = std::move(prompts);
}

void Tfm_main::buildLayout()
{
    resize(820, 520);
    auto *layout = new QVBoxLayout(this);

    auto *buttons = new QHBoxLayout;
    auto makeButton = [&](const char *name, const QString &caption) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        buttons->addWidget(button);
        return button;
    };
    m_bt_remove = makeButton("bt_remove", QStringLiteral("Remove"));
    m_bt_clear = makeButton("bt_clear", QStringLiteral("Clear"));
    m_bt_all = makeButton("bt_all", QStringLiteral("Select All"));
    m_bt_none = makeButton("bt_none", QStringLiteral("Unselect All"));
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_bt_remove, &QPushButton::clicked, this, &Tfm_main::Remove);
    connect(m_bt_clear, &QPushButton::clicked, this, &Tfm_main::Clear);
    connect(m_bt_all, &QPushButton::clicked, this, &Tfm_main::bt_allClick);
    connect(m_bt_none, &QPushButton::clicked, this, &Tfm_main::bt_noneClick);

    m_lv = new QTreeView(this);
    m_lv->setObjectName(QStringLiteral("lv"));
    m_lv->setModel(&m_jobs);
    m_lv->setRootIsDecorated(false);
    m_lv->setUniformRowHeights(true);
    m_lv->setAllColumnsShowFocus(true);
    m_lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lv->header()->setSectionsClickable(false);
    m_lv->header()->setSectionsMovable(false);
    m_lv->setColumnWidth(JobList::Title, 260);
    m_lv->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_lv, 1);
    connect(m_lv->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ApplyAvailability(); });
    // Every add operation shows the list.
    connect(&m_jobs, &QAbstractItemModel::rowsInserted, this, [this] {
        m_lv->show();
        ApplyAvailability();
    });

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
    connect(m_lv, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_zm_pop_edit->popup(m_lv->viewport()->mapToGlobal(at)); });

    m_edt_tit = new QLineEdit(m_lv->viewport());
    m_edt_tit->setObjectName(QStringLiteral("edt_tit"));
    m_edt_tit->hide();
    m_edt_tit->installEventFilter(this);

    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("hint"));
    layout->addWidget(m_hint);
}

void Tfm_main::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_state.ExeName.isEmpty())
        FormShow();
}

void Tfm_main::FormShow()
{
    // The later steps of the first show belong to the subsystems that own
    // them; each runs here, in this order, as it is built: the UI texts, the
    // skin and its binding with the version stamp, the hidden picker, the
    // edition's category, the skin layout, the start-up online tasks, the
    // picker pictures, the persisted settings, and the reset preview and
    // progress displays with the file dialog's filter.
    m_state.ExeName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    m_lv->hide();
    ApplyAvailability();
    if (m_state.bShowPages && m_windows.tips)
        m_windows.tips->show();
}

void Tfm_main::closeEvent(QCloseEvent *event)
{
    FormCloseQuery();
    event->accept();
}

void Tfm_main::FormCloseQuery()
{
    // Nothing may keep the window from closing, so whatever a subsystem
    // throws while saving is swallowed here.
    try {
        emit closing();
    } catch (...) {
    }
}

std::optional<QString> Tfm_main::ShowHintLine(int n)
{
    if (m_state.bConverting && n != 26)
        return std::nullopt;
    auto line = hintLine(m_state.AppFolder + QLatin1String("/language.info"), n);
    if (line)
        m_hint->setText(*line);
    return line;
}

bool Tfm_main::refusedWhileBusy()
{
    const int hint = m_state.bPreviewing ? 27 : m_state.bConverting ? 26 : 0;
    if (hint == 0)
        return false;
    m_prompts->warning(ShowHintLine(hint).value_or(QString()));
    return true;
}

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
    const int select = m_jobs.removeRows(rows);
    if (select >= 0) {
        const QModelIndex at = m_jobs.index(select, 0);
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
    if (m_prompts->confirm(ShowHintLine(29).value_or(QString()))) {
        m_jobs.clear();
        m_lv->hide();
    }
    ApplyAvailability();
}

void Tfm_main::Rename()
{
    if (selectedRows().isEmpty())
        return;
    const QModelIndex current = m_lv->currentIndex();
    if (!current.isValid()) {
        m_prompts->information(m_state.LangIni->readString(
            QStringLiteral("MessageDlg"), QStringLiteral("Please select one file."),
            QStringLiteral("Please select one file.")));
        return;
    }
    const QRect rowRect = m_lv->visualRect(m_jobs.index(current.row(), JobList::Title));
    m_edt_tit->setGeometry(0, rowRect.top() - 1, m_lv->columnWidth(JobList::Title), 18);
    m_edt_tit->setText(m_jobs.cell(current.row(), JobList::Title));
    m_renameRow = current.row();
    m_edt_tit->show();
    m_edt_tit->setFocus();
}

void Tfm_main::edt_titExit()
{
    if (m_renameRow < 0)
        return;
    const int row = m_renameRow;
    m_renameRow = -1;
    m_edt_tit->hide();
    const QString text = m_edt_tit->text();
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
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                edt_titExit();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tfm_main::SelectAll()
{
    m_jobs.setAllChecked(true);
}

void Tfm_main::UnselectAll()
{
    m_jobs.setAllChecked(false);
}

void Tfm_main::bt_allClick()
{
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
    // The full table of which command is available when comes with the
    // menus; until then the list commands follow the list's own state.
    const bool hasRows = m_jobs.count() > 0;
    const bool idle = !m_state.bConverting && !m_state.bPreviewing;
    m_bt_remove->setEnabled(hasRows && idle);
    m_bt_clear->setEnabled(hasRows && idle);
    m_bt_all->setEnabled(hasRows);
    m_bt_none->setEnabled(hasRows);
}

}  // namespace tw
