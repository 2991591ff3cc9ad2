// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "BitRates.h"
#include "SettingsLists.h"

#include <QObject>
#include <QString>

namespace tw {

class IniFile;
class SharedState;

// Turns a profile index into the state the command line reads: the display
// name and extension, the four settings lists, the video rates and the
// format options; and keeps each profile's list choices in the choices file.
class ProfileSelection : public QObject {
    Q_OBJECT
public:
    ProfileSelection(SharedState &state, SettingsLists &lists, QObject *parent = nullptr);

    // The choices file; until it is set nothing is stored or restored.
    void setChoicesIni(IniFile *choices) { m_choices = choices; }
    // Where profiles.pop is read; by default the one in the app folder.
    void setProfilesPopPath(const QString &path) { m_popPath = path; }

    // False when profiles.pop cannot be read: the name is then shown and the
    // choices of the profile being left are stored, but the lists keep their
    // contents and the profile does not become the applied one.
    bool applyProfile(int k);
    // A profile chosen by the user (a click in the picker, a search result,
    // the profile list): it becomes the current profile, which the command
    // line, the estimates and the saved settings read, and the badge shows
    // its category. Pointing at a picture changes neither.
    bool choose(int k);
    void saveProfileChoices(int k);
    void restoreProfileChoices(int k);
    // Tells the list's owner that the estimated sizes may have changed.
    void announceBitRate() { emit bitRateChanged(profileBitRate()); }

    // kbit/s of a job under the current profile and choices; the same for
    // every job, since no rule looks at the source's own values.
    int profileBitRate() const;
    QString extension() const;

    int appliedProfile = -1;
    QString profileName;
    VideoRates videoRates;
    bool settingsLoaded = false;
    // Line 4 of the applied profile's group: the formatopt of the next record.
    QString formatopt;
    // formatopt for a video-quality choice (0 highest .. 4 lowest): a profile
    // with quality steps gets the constant-quality value of that step, which
    // its line 3 lists, so the encoder's own rate control decides the size.
    QString formatOptions(int videoQuality) const;

signals:
    // Profile k is the applied one now, its options and lists in place.
    void profileApplied(int k);
    // showPickedProfile: the applied profile's name with the badge of a category.
    void profileShown(const QString &name, int category);
    // The kbit/s every job is now estimated at (a profile applied, choices settled).
    void bitRateChanged(int kbps);
    // profiles.pop could not be read at this path: the lists keep what they had.
    void profilesUnreadable(const QString &path);

private:
    void fillFrameSizes(const QString &line, int k);
    void fillChannels();
    QString uiText(const char *section, const QString &key) const;

    SharedState &m_state;
    SettingsLists &m_lists;
    IniFile *m_choices = nullptr;
    QString m_popPath;
};

}  // namespace tw
