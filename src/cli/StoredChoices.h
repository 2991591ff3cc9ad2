// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "conversion/CommandLine.h"
#include "jobs/SharedState.h"
#include "profiles/ProfileSelection.h"
#include "profiles/SettingsLists.h"
#include "settings/PersistedSettings.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace tw::cli {

// What the command line asks for over the profile's stored choices. Qualities
// are the settings lists' indexes (0 highest .. 4 lowest); channels a count.
struct ChoiceOverrides {
    std::optional<QString> size;
    std::optional<int> videoQuality;
    std::optional<int> audioQuality;
    std::optional<int> channels;  // 1, 2 or 6
};

// The window's settings and stored profile choices, read from the same files
// the window keeps (and never written), with a profile applied as the
// window applies it, so that the command lines come out the same. With
// `defaults` none of them is read: everything is as on a first start, so
// that every machine converts alike.
class StoredChoices {
public:
    StoredChoices(const QString &appFolder, bool defaults);

    struct Outcome {
        bool ok = true;
        bool usage = false;  // the request itself was wrong, not the files
        QString message;
    };
    Outcome apply(int profile, const ChoiceOverrides &overrides);

    EncoderChoices choices() const;
    // The window's output folder and its number of encoders at once.
    QString outputFolder() const { return m_state.outputFolder(); }
    int parallelJobs() const { return m_state.highestSlot() + 1; }

private:
    Outcome override(const ChoiceOverrides &overrides);

    // An empty folder read in place of the window's when its files are not wanted.
    std::unique_ptr<QTemporaryDir> m_noSettings;
    SharedState m_state;
    SettingsLists m_lists;
    ProfileSelection m_selection;
    PersistedSettings m_settings;
};

}  // namespace tw::cli
