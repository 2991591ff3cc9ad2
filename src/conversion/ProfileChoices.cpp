// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProfileChoices.h"

#include "jobs/SharedState.h"
#include "profiles/ProfileSelection.h"
#include "profiles/SettingsLists.h"

namespace tw {

// Reads the state, the applied profile and the lists as they are at the moment of the call;
// nothing is kept.
EncoderChoices currentChoices(const SharedState &state, const ProfileSelection &selection, const SettingsLists &lists)
{
    EncoderChoices c;
    c.profile = state.chosenProfile();
    c.extension = selection.extension();
    c.videoRates = QStringList(selection.videoRates.begin(), selection.videoRates.end());
    c.profileBitRate = selection.profileBitRate();
    c.sizeText = lists.frameSize.text();
    c.sizeEnabled = lists.frameSize.enabled;
    // A selected index below zero becomes 0 for the two qualities and the channel; the format
    // options are computed from the clamped video quality.
    c.videoQuality = std::max(0, lists.videoQuality.selected);
    c.formatOptions = selection.formatOptions(c.videoQuality);
    c.audioQuality = std::max(0, lists.audioQuality.selected);
    c.channel = std::max(0, lists.channel.selected);
    return c;
}

}  // namespace tw
