// SPDX-License-Identifier: GPL-2.0-or-later
#include "DiscPathDialog.h"

#include "sources/DroppedPaths.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace tw {

DiscPathDialog::DiscPathDialog(Purpose purpose, const QString &caption, QWidget *parent)
    : QFileDialog(parent, caption),
      m_purpose(purpose)
{
    setObjectName(purpose == Purpose::Disc ? QStringLiteral("DiscDialog") : QStringLiteral("IfoDialog"));
    // Only Qt's own dialog asks this class whether a choice is taken; a
    // desktop's dialog would refuse a folder here and a path inside an image.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(purpose == Purpose::Disc ? QFileDialog::ExistingFile : QFileDialog::ExistingFiles);
    setNameFilter(purpose == Purpose::Disc ? QStringLiteral("DVD (*.iso *.ISO *.ifo *.IFO)")
                                           : QStringLiteral("IFO Files (*.ifo *.IFO *.iso *.ISO)"));
    // Qt's dialog knows no files inside an image and turns Open off for a
    // typed "film.iso/VIDEO_TS/VTS_01_0.IFO"; this runs after it.
    auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *buttons = findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    if (name && buttons) {
        connect(name, &QLineEdit::textChanged, this, [this, buttons](const QString &text) {
            const QString path = directory().absoluteFilePath(text);
            QPushButton *open = buttons->button(QDialogButtonBox::Open);
            if (open && !QFileInfo::exists(path) && classifySourcePath(path) == SourceKind::IfoFile)
                open->setEnabled(true);
        });
    }
}

void DiscPathDialog::accept()
{
    const QStringList paths = selectedFiles();
    if (m_purpose == Purpose::Disc && paths.size() == 1) {
        const QString &path = paths.first();
        switch (classifySourcePath(path)) {
        case SourceKind::Disc:
            m_chosen = {path};
            QDialog::accept();
            return;
        case SourceKind::IfoFile:
            m_chosen = {QFileInfo(path).isFile() ? QFileInfo(path).absolutePath() : discImageAbove(path)};
            QDialog::accept();
            return;
        default: break;
        }
    }
    if (m_purpose == Purpose::IfoFiles && !paths.isEmpty()) {
        const bool allDiscParts = std::all_of(paths.cbegin(), paths.cend(), [](const QString &path) {
            const SourceKind kind = classifySourcePath(path);
            return kind == SourceKind::IfoFile || (kind == SourceKind::Disc && QFileInfo(path).isFile());
        });
        if (allDiscParts) {
            m_chosen = paths;
            QDialog::accept();
            return;
        }
    }
    // Qt's own rules for the rest: a folder is opened, a missing file named.
    m_chosen = selectedFiles();
    QFileDialog::accept();
}

}  // namespace tw
