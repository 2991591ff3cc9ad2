#pragma once

#include "JobList.h"
#include "SharedState.h"
#include "UserPrompts.h"

#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeView;

namespace tw {

class Tfm_add;
class Tfm_dir;
class Tfm_set;
class Tfrm_log_send;
class TForm1;

// The other windows, created after the main window and handed to it before
// it is first shown.
struct AuxWindows {
    Tfm_dir *dir = nullptr;
    Tfm_set *set = nullptr;
    Tfm_add *add = nullptr;
    Tfrm_log_send *logSend = nullptr;
    TForm1 *tips = nullptr;
};

// The main window. It owns the shared state, the job list and the subsystem
// objects; its handlers keep the names the rest of the program knows them by
// and hand the work to the classes that do it.
class Tfm_main : public QWidget {
    Q_OBJECT
public:
    // logFolder: where the conversion log is created.
    Tfm_main(const QString &executablePath, const QString &logFolder, QWidget *parent = nullptr);
    ~Tfm_main() override;

    void attachWindows(const AuxWindows &windows);
    void setPrompts(std::unique_ptr<UserPrompts> prompts);

    SharedState &state() { return m_state; }
    JobList &jobs() { return m_jobs; }
    QTreeView *lv() const { return m_lv; }
    const AuxWindows &windows() const { return m_windows; }

    // Hint line N of language.info, shown in the hint area and returned; while
    // a conversion runs only the busy warning (26) gets through.
    std::optional<QString> ShowHintLine(int n);

    // The job-list commands.
    void Remove();
    void Clear();
    void Rename();
    void SelectAll();
    void UnselectAll();
    void bt_allClick();
    void bt_noneClick();

    QList<int> selectedRows() const;
    // Re-applies which commands are available after a change of list,
    // selection, preview or conversion state.
    void ApplyAvailability();

signals:
    // Emitted from FormCloseQuery, before the window closes: the subsystems
    // save what they keep and stop what runs.
    void closing();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void FormCloseQuery();
    void buildLayout();
    void edt_titExit();
    bool refusedWhileBusy();

    SharedState m_state;
    JobList m_jobs;
    AuxWindows m_windows;
    std::unique_ptr<UserPrompts> m_prompts;

    QTreeView *m_lv = nullptr;
    QLineEdit *m_edt_tit = nullptr;
    QLabel *m_hint = nullptr;
    QMenu *m_zm_pop_edit = nullptr;
    QPushButton *m_bt_remove = nullptr;
    QPushButton *m_bt_clear = nullptr;
    QPushButton *m_bt_all = nullptr;
    QPushButton *m_bt_none = nullptr;
    int m_renameRow = -1;
};

}  // namespace tw
