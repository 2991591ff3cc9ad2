// SPDX-License-Identifier: GPL-2.0-or-later
#include "PersistedSettings.h"

#include "OutputFolder.h"
#include "jobs/SharedState.h"
#include "platform/SafeSave.h"
#include "profiles/ProfileCatalog.h"
#include "profiles/ProfilePicker.h"
#include "profiles/ProfileSelection.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>

namespace tw {

namespace {

// loadSettings and saveSettings share these group names, so each value is read back from the group
// it was written to. ThCount names both the group and its key.
const QString kProfiles = QStringLiteral("profiles");
const QString kPlane = QStringLiteral("plane");
const QString kLoad = QStringLiteral("Load");
const QString kThCount = QStringLiteral("ThCount");

}  // namespace

// The ".exe" suffix is dropped in any letter case, then whatever follows the last remaining dot.
// "Tarnwick.EXE" gives "Tarnwick.ini", and "tarnwick.bin.exe" gives "tarnwick.ini".
QString settingsFileName(const QString &exeName)
{
    QString base = exeName;
    if (base.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        base.chop(4);
    const qsizetype dot = base.lastIndexOf(u'.');
    if (dot >= 0)
        base.truncate(dot);
    return base + QLatin1String(".ini");
}

QString choicesFileName(const QString &exeName)
{
    // Both names come from the same rules and both files live in m_folder, so the two files always
    // pair up.
    return QLatin1String("pro ") + settingsFileName(exeName);
}

QStringList setAsideOversizedSettings(const QString &folder)
{
    QStringList setAside;
    const QDir dir(folder);
    // Hidden INI files are checked too. A file is moved only when SafeSave::tooLarge reports it.
    for (const QString &name : dir.entryList({QStringLiteral("*.ini")}, QDir::Files | QDir::Hidden)) {
        const QString path = dir.filePath(name);
        if (!SafeSave::tooLarge(path))
            continue;
        const QString aside = SafeSave::setAside(path);
        // If setAside gives no new path, the file's own path is listed instead, so each oversized
        // file yields exactly one entry.
        setAside.append(aside.isEmpty() ? path : aside);
    }
    return setAside;
}

QString defaultOutputDir()
{
    // The trailing slash survives absoluteOutputFolder, which keeps a slash that the text ends
    // with.
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + QLatin1String("/Tarnwick/");
}

PersistedSettings::PersistedSettings(QString folder, QString exeName)
    : m_folder(std::move(folder)),
      m_exeName(std::move(exeName))
{
}

QString PersistedSettings::settingsPath() const
{
    return m_folder + u'/' + settingsFileName(m_exeName);
}

bool PersistedSettings::loadSettings(SharedState &state, ProfileSelection &selection)
{
    // settingsLoaded stays false until every value below has been read. The choices file is handed
    // over before applyProfile, so the profile being applied can store and restore its list
    // choices.
    selection.settingsLoaded = false;
    m_choices = std::make_unique<IniFile>(m_folder + u'/' + choicesFileName(m_exeName));
    selection.setChoicesIni(m_choices.get());
    // From here on the state owns the settings file. ini refers to that same object, which
    // saveSettings later writes through.
    state.setSettingsIni(std::make_unique<IniFile>(settingsPath()));
    const IniFile &ini = *state.settingsIni();

    m_planeVideo = ini.readBool(kPlane, QStringLiteral("video"), true);
    m_planeAudio = ini.readBool(kPlane, QStringLiteral("audio"), true);
    state.setOutputFolder(
        absoluteOutputFolder(ini.readString(QStringLiteral("output"), QStringLiteral("path"), defaultOutputDir())));
    m_loadMain = ini.readBool(kLoad, QStringLiteral("Main"), true);

    // The key names keep their stored spelling, and saveSettings writes the same ones. A missing
    // key gives category 1, and -1 is mapped to 1 as well.
    state.setChosenCategory(ini.readInt(kProfiles, QStringLiteral("selcetindex"), 1));
    if (state.chosenCategory() == -1)
        state.setChosenCategory(1);
    // editionCategory is passed to editionDefaults as a variable and then stored back. Whatever
    // category it holds afterwards replaces the saved one.
    int editionCategory = state.chosenCategory();
    const int editionDefault = editionDefaults(state.executableName(), editionCategory);
    state.setChosenCategory(editionCategory);
    // A saved profile takes precedence over the edition's default. A stored -1 falls back to 103.
    state.setChosenProfile(ini.readInt(kProfiles, QStringLiteral("selcetsubindex"), editionDefault));
    if (state.chosenProfile() == -1)
        state.setChosenProfile(103);
    // An index that names no profile would leave the format box empty and be
    // saved again at close, and one that the edition does not offer could
    // never be chosen again: the edition's default profile takes its place.
    if (!editionOffers(state.executableName(), state.chosenProfile())) {
        // The category restarts at 1 and then takes whatever editionDefaults leaves in it, so the
        // profile and category are replaced together.
        int category = 1;
        state.setChosenProfile(editionDefaults(state.executableName(), category));
        state.setChosenCategory(category);
    }
    // A missing profiles.pop must not cost the user the rest of the settings,
    // which would otherwise be overwritten with zeros at close.
    const bool applied = selection.applyProfile(state.chosenProfile());

    // The defaults are completion 0 and highest slot 3. A stored slot outside 0..10 is clamped: 25
    // becomes 10, and -2 becomes 0.
    state.setCompletionChoice(ini.readInt(kProfiles, QStringLiteral("FinishSelcet"), 0));
    state.setHighestSlot(std::clamp(ini.readInt(kThCount, kThCount, 3), 0, 10));
    selection.settingsLoaded = true;
    return applied;
}

bool PersistedSettings::saveSettings(const SharedState &state)
{
    // If loadSettings never ran, nothing is written and the call still counts as success.
    if (!state.settingsIni())
        return true;
    IniFile &ini = *state.settingsIni();
    // The writes below are batched and reach the file only once, at commit. The commit's result is
    // what this method returns.
    IniFile::Batch batch(ini);
    ini.writeString(QStringLiteral("output"), QStringLiteral("path"), state.outputFolder());
    // A profile or category of -1 is not written, so the file keeps its previous value.
    if (state.chosenProfile() != -1)
        ini.writeInt(kProfiles, QStringLiteral("selcetsubindex"), state.chosenProfile());
    if (state.chosenCategory() != -1)
        ini.writeInt(kProfiles, QStringLiteral("selcetindex"), state.chosenCategory());
    ini.writeInt(kProfiles, QStringLiteral("FinishSelcet"), state.completionChoice());
    // The three switches are written back as they were read, as 1 or 0; nothing here changes them.
    ini.writeInt(kPlane, QStringLiteral("video"), m_planeVideo ? 1 : 0);
    ini.writeInt(kPlane, QStringLiteral("audio"), m_planeAudio ? 1 : 0);
    ini.writeInt(kLoad, QStringLiteral("Main"), m_loadMain ? 1 : 0);
    ini.writeInt(kThCount, kThCount, state.highestSlot());
    return batch.commit();
}

}  // namespace tw
