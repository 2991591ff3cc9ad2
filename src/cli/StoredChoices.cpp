// SPDX-License-Identifier: GPL-2.0-or-later
#include "StoredChoices.h"

#include "conversion/ProfileChoices.h"
#include "platform/AppFolders.h"
#include "profiles/ProfileCatalog.h"

namespace tw::cli {

namespace {

// The window's settings files are named after its executable, not ours.
const QString kWindowProgram = QStringLiteral("tarnwick");

// Usage errors differ from the other failures only in their second field being true.
StoredChoices::Outcome usageError(const QString &message)
{
    return {false, true, message};
}

}  // namespace

// With defaults, settings are loaded from a new, empty temporary folder instead of the settings
// folder, so the window's stored choices play no part.
StoredChoices::StoredChoices(const QString &appFolder, bool defaults)
    : m_noSettings(defaults ? std::make_unique<QTemporaryDir>() : nullptr),
      m_selection(m_state, m_lists),
      m_settings(defaults ? m_noSettings->path() : AppFolders::settingsFolder(), kWindowProgram)
{
    m_state.setAppFolder(appFolder);
    m_state.setExecutableName(kWindowProgram);
}

StoredChoices::Outcome StoredChoices::apply(int profile, const ChoiceOverrides &overrides)
{
    // The profile number is checked before anything is loaded.
    if (!profileDisplayName(profile))
        return usageError(QStringLiteral("there is no profile %1 (see: tarnwick-cli profiles)").arg(profile));
    // A temporary folder that could not be made is not a usage error; its reason is passed on.
    if (m_noSettings && !m_noSettings->isValid())
        return {false, false, QStringLiteral("no temporary folder can be made: ") + m_noSettings->errorString()};
    m_settings.loadSettings(m_state, m_selection);
    // Applying a profile stores the choices of the one applied before while
    // settings are loaded; the window's stored choices must stay as they are.
    m_selection.settingsLoaded = false;
    // The profile's choices are applied over the loaded settings, and the overrides then go over
    // those.
    m_state.setChosenProfile(profile);
    if (!m_selection.applyProfile(profile))
        return {false, false, QStringLiteral("profiles.pop cannot be read in ") + m_state.appFolder()};
    return override(overrides);
}

StoredChoices::Outcome StoredChoices::override(const ChoiceOverrides &overrides)
{
    const int profile = m_state.chosenProfile();
    // Each override is refused when its list is disabled for the profile. A refusal ends the call,
    // with the earlier overrides already applied.
    if (overrides.size) {
        ChoiceList &size = m_lists.frameSize;
        const QString wanted = *overrides.size;
        if (!size.enabled)
            return usageError(QStringLiteral("profile %1 has no frame size to choose").arg(profile));
        int match = -1;
        // A size matches an entry case-insensitively, either whole or up to its first '(', and the
        // first match wins.
        for (int i = 0; i < size.entries.size() && match < 0; ++i) {
            const QString entry = size.entries.at(i);
            if (entry.compare(wanted, Qt::CaseInsensitive) == 0
                || entry.section(u'(', 0, 0).compare(wanted, Qt::CaseInsensitive) == 0)
                match = i;
        }
        if (match >= 0) {
            size.select(match);
        } else if (isDiscFormat(profile)) {
            return usageError(QStringLiteral("profile %1 takes the frame size %2")
                                  .arg(profile)
                                  .arg(size.entries.join(QLatin1String(" or "))));
        } else if (!isValidFrameSize(wanted)) {
            return usageError(QStringLiteral("the frame size must be given as WIDTHxHEIGHT, for example 640x480"));
        } else {
            size.selected = -1;
            size.editText = wanted;
        }
    }
    if (overrides.videoQuality) {
        if (!m_lists.videoQuality.enabled)
            return usageError(QStringLiteral("profile %1 has no video quality to choose").arg(profile));
        m_lists.videoQuality.select(*overrides.videoQuality);
    }
    if (overrides.audioQuality) {
        if (!m_lists.audioQuality.enabled)
            return usageError(QStringLiteral("profile %1 has no audio quality to choose").arg(profile));
        m_lists.audioQuality.select(*overrides.audioQuality);
    }
    if (overrides.channels) {
        // 1 channel is entry 0, 2 channels is entry 1 and any other count is entry 2; the count is
        // refused when the list has fewer entries.
        const int index = *overrides.channels == 1 ? 0 : *overrides.channels == 2 ? 1 : 2;
        if (!m_lists.channel.enabled || index >= m_lists.channel.entries.size())
            return usageError(
                QStringLiteral("profile %1 cannot have %2 channels").arg(profile).arg(*overrides.channels));
        m_lists.channel.select(index);
    }
    // The bit rate is announced once, after all overrides, so it reflects the final choices.
    m_selection.announceBitRate();
    // A default Outcome is returned when no override was refused.
    return {};
}

EncoderChoices StoredChoices::choices() const
{
    return currentChoices(m_state, m_selection, m_lists);
}

}  // namespace tw::cli
