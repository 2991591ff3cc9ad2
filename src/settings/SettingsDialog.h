// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tw {

class ProfileSelection;
class SettingsLists;
class OutputFolderDialog;
class UserPrompts;
class SharedState;

// The settings dialog: the four format lists of the applied profile, the
// number of parallel encoders, the action after a conversion, and the two
// tips and log switches of pages.ini.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget *parent = nullptr);

    // What the dialog works on; set once before it is first shown.
    void attach(SharedState &state, SettingsLists &lists, ProfileSelection &selection, UserPrompts &prompts,
                OutputFolderDialog *dir);

    QComboBox *frameSize() const { return m_size; }
    QComboBox *videoQuality() const { return m_video; }
    QComboBox *audioQuality() const { return m_audio; }
    QComboBox *channel() const { return m_channel; }
    QComboBox *threadsBox() const { return m_threads; }
    QLineEdit *outputField() const { return m_output; }
    QCheckBox *tipsBox() const { return m_tipsBox; }
    QCheckBox *playHintBox() const { return m_playHintBox; }
    int finishChoice() const;
    void setFinishChoice(int item);

    void acceptChoices();
    void cancelChoices();
    void browseOutputFolder();
    void openOutputFolder();
    void checkFrameSize();

signals:
    // tipsBox was switched on: the main window starts its tips timer.
    void tipsRequested();
    // Browse chose a new output folder; the main window's edit shows it too.
    void outputDirChanged(const QString &folder);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadFromSettings();
    void tipsSwitchPressed();
    void playHintSwitchPressed();
    void showLists();
    void takeChoice(QComboBox *box, int index);

    SharedState *m_state = nullptr;
    SettingsLists *m_lists = nullptr;
    ProfileSelection *m_selection = nullptr;
    UserPrompts *m_prompts = nullptr;
    OutputFolderDialog *m_outputFolderDialog = nullptr;
    bool m_showing = false;  // the boxes are being filled from the lists

    QComboBox *m_size = nullptr;
    QComboBox *m_video = nullptr;
    QComboBox *m_audio = nullptr;
    QComboBox *m_channel = nullptr;
    QComboBox *m_threads = nullptr;
    QButtonGroup *m_finish = nullptr;
    QLineEdit *m_output = nullptr;
    QCheckBox *m_tipsBox = nullptr;
    QCheckBox *m_playHintBox = nullptr;
};

}  // namespace tw
