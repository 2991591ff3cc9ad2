// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QDialog>

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QTreeView;
class QPushButton;

namespace tw {

// The output-folder dialog: the question asked, a field with the folder's
// path, which can be typed or pasted, and a tree of folders. Its result is
// the folder chosen with "Ok", which is on only while the field names a
// folder; empty after "Cancel"; closing it any other way leaves the result
// of the previous use.
class OutputFolderDialog : public QDialog {
    Q_OBJECT
public:
    explicit OutputFolderDialog(QWidget *parent = nullptr);

    // Sets the caption, shows the dialog modally at `start` (where it was
    // last when that is empty or gone) and returns the result.
    QString choose(const QString &caption, const QString &start = {});
    const QString &chosenFolder() const { return m_result; }

    QTreeView *folderTree() const { return m_tree; }
    QLineEdit *pathField() const { return m_path; }
    // Selects a folder in the tree, as a click on it would.
    void selectFolder(const QString &path);

    void acceptFolder();
    void cancelFolder();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QFileSystemModel &model();
    void pathTyped(const QString &text);
    void updateOk();

    QFileSystemModel *m_model = nullptr;
    QLabel *m_caption = nullptr;
    QLineEdit *m_path = nullptr;
    QPushButton *m_ok = nullptr;
    QTreeView *m_tree = nullptr;
    QString m_result;
    bool m_watching = false;
    // The tree follows a typed path; the path is then left as typed.
    bool m_followingTypedPath = false;
};

}  // namespace tw
