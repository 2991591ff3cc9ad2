// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/IniFile.h"

#include <QString>
#include <memory>

namespace tw {

// The state that the main window shares with every subsystem. It lives as
// long as the main window and is read and written on the UI thread only.
struct SharedState {
    bool bConverting = false;
    bool bPreviewing = false;
    bool bFileMode = true;  // the job list holds video files, not DVD titles
    int CurJob = 0;
    // The profile the user last chose (and the one saved at close), even when
    // its lines could not be applied: ProfileSelection::AppliedProfile is the
    // one whose lists are in place.
    int ChosenProfile = -1;
    int CurCategory = -1;
    QString OutputDir;
    int ThCount = 0;  // highest parallel encoder slot, 0..10
    int FinishSelcet = 0;  // 0 nothing, 1 open the output folder, 2 power off
    QString VerStamp;
    QString ExeName;  // empty until the first show has run
    QString LogPath;
    bool bShowLogDlg = false;
    bool bShowPages = true;  // show the tips window at start-up

    // The program's folder: where the encoders and data files lie, and the
    // working folder of every encoder run.
    QString AppFolder;

    std::unique_ptr<IniFile> LangIni;
    std::unique_ptr<IniFile> PagesIni;
    std::unique_ptr<IniFile> SkinIni;
    std::unique_ptr<IniFile> SettingsIni;
};

// What the main window does when it is created, before any window is shown:
// the initial values, the version stamp of the executable, the two text INI
// files of the app folder, the tips switches and an empty conversion log in
// the state folder.
void setUpSharedState(SharedState &state, const QString &executablePath, const QString &logFolder);

}  // namespace tw
