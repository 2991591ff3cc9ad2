// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/IniFile.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace tw {

class ProfileSelection;
class SharedState;

// The settings file ("tarnwick.ini") and the choices file ("pro tarnwick.ini")
// take their names from the executable's, so a renamed program starts from
// its own defaults.
QString settingsFileName(const QString &exeName);
QString choicesFileName(const QString &exeName);

// Sets aside (SafeSave::setAside) the INI files of folder too large to be the
// program's own, before anything reads them: such a file would cost every
// start its reading and every save its size. Returns their new paths.
QStringList setAsideOversizedSettings(const QString &folder);

// The output folder of a first start: Tarnwick in the user's videos folder.
QString defaultOutputDir();

// The persisted settings: the output folder, category and profile, the
// completion action and the parallelism, plus three switches that are kept
// as they were read.
class PersistedSettings {
public:
    // folder: where the two files live (AppFolders::settingsFolder()).
    PersistedSettings(QString folder, QString exeName);

    // Reads both files into the shared state and applies the saved profile.
    // Returns false when profiles.pop could not be read for it; the other
    // settings are loaded all the same.
    bool loadSettings(SharedState &state, ProfileSelection &selection);
    // Writes the settings file once; false when it could not be written.
    bool saveSettings(const SharedState &state);

    QString settingsPath() const;

private:
    QString m_folder;
    QString m_exeName;
    std::unique_ptr<IniFile> m_choices;
    bool m_planeVideo = true;
    bool m_planeAudio = true;
    bool m_loadMain = true;
};

}  // namespace tw
