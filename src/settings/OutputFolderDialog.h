#pragma once

#include <QDialog>

class QFileSystemModel;
class QTreeView;
class QPushButton;

namespace tw {

// The output-folder dialog: a tree of folders. Its result is the folder
// chosen with "Ok", empty after "Cancel"; closing it any other way leaves
// the result of the previous use.
class OutputFolderDialog : public QDialog {
    Q_OBJECT
public:
    explicit OutputFolderDialog(QWidget *parent = nullptr);

    // Sets the caption, shows the dialog modally and returns the result.
    QString choose(const QString &caption);
    const QString &chosenFolder() const { return m_result; }

    QTreeView *ShellTreeView1() const { return m_tree; }
    // Selects a folder in the tree, as a click on it would.
    void selectFolder(const QString &path);

    void acceptFolder();
    void cancelFolder();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QFileSystemModel &model();

    QFileSystemModel *m_model = nullptr;
    QTreeView *m_tree = nullptr;
    QString m_result;
    bool m_watching = false;
};

}  // namespace tw
