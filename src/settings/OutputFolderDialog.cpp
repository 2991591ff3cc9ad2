// SPDX-License-Identifier: GPL-2.0-or-later
#include "OutputFolderDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tw {

OutputFolderDialog::OutputFolderDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OutputFolderDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(480, 460);

    // The question can be long: it stands in the dialog, not only in the
    // title bar, which would cut it.
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lb_caption"));
    m_caption->setWordWrap(true);
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("ed_path"));
    connect(m_path, &QLineEdit::textEdited, this, &OutputFolderDialog::pathTyped);
    connect(m_path, &QLineEdit::textChanged, this, &OutputFolderDialog::updateOk);
    connect(m_path, &QLineEdit::returnPressed, this, &OutputFolderDialog::acceptFolder);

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
    ok->setEnabled(false);
    m_ok = ok;
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btn_cancel"));
    connect(ok, &QPushButton::clicked, this, &OutputFolderDialog::acceptFolder);
    connect(cancel, &QPushButton::clicked, this, &OutputFolderDialog::cancelFolder);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_path);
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
        connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex &current) {
                    if (m_followingTypedPath)
                        return;
                    if (current.isValid())
                        m_path->setText(QDir::toNativeSeparators(m_model->filePath(current)));
                    else
                        m_path->clear();
                });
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

QString OutputFolderDialog::choose(const QString &caption, const QString &start)
{
    setWindowTitle(caption);
    m_caption->setText(caption);
    m_caption->setVisible(!caption.isEmpty());
    if (!start.isEmpty() && QFileInfo(start).isDir())
        selectFolder(start);
    exec();
    return m_result;
}

// A path typed or pasted takes the tree to the folder it names.
void OutputFolderDialog::pathTyped(const QString &text)
{
    const QString path = QDir::fromNativeSeparators(text.trimmed());
    if (!path.isEmpty() && QFileInfo(path).isDir()) {
        m_followingTypedPath = true;
        selectFolder(path);
        m_followingTypedPath = false;
    }
}

void OutputFolderDialog::updateOk()
{
    const QString path = m_path->text().trimmed();
    m_ok->setEnabled(!path.isEmpty() && QFileInfo(QDir::fromNativeSeparators(path)).isDir());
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
    const QString path = QDir::fromNativeSeparators(m_path->text().trimmed());
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return;
    m_result = QDir(path).absolutePath();
    accept();
}

void OutputFolderDialog::cancelFolder()
{
    m_result.clear();
    reject();
}

}  // namespace tw
