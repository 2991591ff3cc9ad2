#include "OutputFolderDialog.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tw {

OutputFolderDialog::OutputFolderDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OutputFolderDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(360, 420);

    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("ShellTreeView1"));
    m_tree->setHeaderHidden(true);
    // A right click selects the folder under the pointer, as a left click does.
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const QModelIndex index = m_tree->indexAt(at);
        if (index.isValid())
            m_tree->setCurrentIndex(index);
    });

    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("btn_ok"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btn_cancel"));
    connect(ok, &QPushButton::clicked, this, &OutputFolderDialog::acceptFolder);
    connect(cancel, &QPushButton::clicked, this, &OutputFolderDialog::cancelFolder);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);
}

QFileSystemModel &OutputFolderDialog::model()
{
    // The folders' model is made when the tree is first needed: the dialog is
    // created at the program's start, and the model's first look at the file
    // system and the icon theme would only hold up the main window's first paint.
    if (!m_model) {
        m_model = new QFileSystemModel(this);
        m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
        m_tree->setModel(m_model);
        for (int column = 1; column < m_model->columnCount(); ++column)
            m_tree->hideColumn(column);
    }
    return *m_model;
}

void OutputFolderDialog::showEvent(QShowEvent *event)
{
    if (!m_watching) {
        m_watching = true;
        model().setRootPath(QString());
        if (!m_tree->currentIndex().isValid())
            selectFolder(QDir::homePath());
    }
    QDialog::showEvent(event);
}

QString OutputFolderDialog::choose(const QString &caption)
{
    setWindowTitle(caption);
    exec();
    return m_result;
}

void OutputFolderDialog::selectFolder(const QString &path)
{
    const QModelIndex index = path.isEmpty() ? QModelIndex() : model().index(path);
    m_tree->setCurrentIndex(index);
    if (index.isValid())
        m_tree->scrollTo(index);
}

void OutputFolderDialog::acceptFolder()
{
    const QModelIndex current = m_tree->currentIndex();
    m_result = current.isValid() ? m_model->filePath(current) : QString();
    if (!m_result.isEmpty())
        accept();
}

void OutputFolderDialog::cancelFolder()
{
    m_result.clear();
    reject();
}

}  // namespace tw
