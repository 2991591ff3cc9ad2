// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/IniFile.h"

#include <QObject>
#include <QString>
#include <memory>

namespace tw {

// The state that the main window shares with every subsystem. It lives as
// long as the main window and is read and written on the UI thread only.
// Every change of a value is announced, so that what depends on it (which
// commands are available) follows by itself, whoever made the change.
class SharedState : public QObject {
    Q_OBJECT
public:
    explicit SharedState(QObject *parent = nullptr);
    ~SharedState() override;

    bool converting() const { return m_converting; }
    void setConverting(bool converting) { assign(m_converting, converting); }
    bool previewing() const { return m_previewing; }
    void setPreviewing(bool previewing) { assign(m_previewing, previewing); }
    // The job list holds video files, not DVD titles.
    bool fileMode() const { return m_fileMode; }
    void setFileMode(bool fileMode) { assign(m_fileMode, fileMode); }
    // Files are being read into the list.
    bool readingFiles() const { return m_readingFiles; }
    void setReadingFiles(bool reading) { assign(m_readingFiles, reading); }
    // A disc or IFO files are being read (the wait window is up).
    bool readingDisc() const { return m_readingDisc; }
    void setReadingDisc(bool reading) { assign(m_readingDisc, reading); }
    // A conversion was stopped and its encoders are still closing their
    // outputs.
    bool stopping() const { return m_stopping; }
    void setStopping(bool stopping) { assign(m_stopping, stopping); }

    // The disc run's current row, one past the list when the batch stopped.
    int currentJob() const { return m_currentJob; }
    void setCurrentJob(int row) { assign(m_currentJob, row); }
    // The profile the user last chose (and the one saved at close), even when
    // its lines could not be applied: ProfileSelection::appliedProfile is the
    // one whose lists are in place.
    int chosenProfile() const { return m_chosenProfile; }
    void setChosenProfile(int profile) { assign(m_chosenProfile, profile); }
    int chosenCategory() const { return m_chosenCategory; }
    void setChosenCategory(int category) { assign(m_chosenCategory, category); }
    const QString &outputFolder() const { return m_outputFolder; }
    void setOutputFolder(const QString &folder) { assign(m_outputFolder, folder); }
    // The highest parallel encoder slot, 0..10.
    int highestSlot() const { return m_highestSlot; }
    void setHighestSlot(int slot) { assign(m_highestSlot, slot); }
    // 0 nothing, 1 open the output folder, 2 power off.
    int completionChoice() const { return m_completionChoice; }
    void setCompletionChoice(int choice) { assign(m_completionChoice, choice); }
    const QString &versionStamp() const { return m_versionStamp; }
    void setVersionStamp(const QString &stamp) { assign(m_versionStamp, stamp); }
    // Empty until the first show has run.
    const QString &executableName() const { return m_executableName; }
    void setExecutableName(const QString &name) { assign(m_executableName, name); }
    const QString &logPath() const { return m_logPath; }
    void setLogPath(const QString &path) { assign(m_logPath, path); }
    bool showLogWindow() const { return m_showLogWindow; }
    void setShowLogWindow(bool show) { assign(m_showLogWindow, show); }
    // Show the tips window at start-up.
    bool showTips() const { return m_showTips; }
    void setShowTips(bool show) { assign(m_showTips, show); }
    // The program's folder: where the encoders and data files lie, and the
    // working folder of every encoder run.
    const QString &appFolder() const { return m_appFolder; }
    void setAppFolder(const QString &folder) { assign(m_appFolder, folder); }

    // The open INI files; null until opened.
    IniFile *langIni() const { return m_langIni.get(); }
    void setLangIni(std::unique_ptr<IniFile> ini) { m_langIni = std::move(ini); }
    IniFile *pagesIni() const { return m_pagesIni.get(); }
    void setPagesIni(std::unique_ptr<IniFile> ini) { m_pagesIni = std::move(ini); }
    IniFile *skinIni() const { return m_skinIni.get(); }
    void setSkinIni(std::unique_ptr<IniFile> ini) { m_skinIni = std::move(ini); }
    IniFile *settingsIni() const { return m_settingsIni.get(); }
    void setSettingsIni(std::unique_ptr<IniFile> ini) { m_settingsIni = std::move(ini); }

signals:
    // A value above has changed.
    void changed();

private:
    template <typename T> void assign(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
    }

    bool m_converting = false;
    bool m_previewing = false;
    bool m_fileMode = true;
    bool m_readingFiles = false;
    bool m_readingDisc = false;
    bool m_stopping = false;
    int m_currentJob = 0;
    int m_chosenProfile = -1;
    int m_chosenCategory = -1;
    QString m_outputFolder;
    int m_highestSlot = 0;
    int m_completionChoice = 0;
    QString m_versionStamp;
    QString m_executableName;
    QString m_logPath;
    bool m_showLogWindow = false;
    bool m_showTips = true;
    QString m_appFolder;
    std::unique_ptr<IniFile> m_langIni;
    std::unique_ptr<IniFile> m_pagesIni;
    std::unique_ptr<IniFile> m_skinIni;
    std::unique_ptr<IniFile> m_settingsIni;
};

// What the main window does when it is created, before any window is shown:
// the initial values, the version stamp of the executable, the two text INI
// files of the app folder, the tips switches and an empty conversion log in
// the state folder.
void setUpSharedState(SharedState &state, const QString &executablePath, const QString &logFolder);

}  // namespace tw
