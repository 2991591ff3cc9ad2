// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProfileChoices.h"

#include "jobs/SharedState.h"
#include "profiles/ProfileSelection.h"
#include "profiles/SettingsLists.h"

namespace tw {

EncoderChoices currentChoices(const SharedState &state, const ProfileSelection &selection, const SettingsLists &lists)
{
    EncoderChoices c;
    c.profile = state.CurProfile;
    c.extension = selection.extension();
    c.videoRates = QStringList(selection.videoRates.begin(), selection.videoRates.end());
    c.profileBitRate = selection.ProfileBitRate();
    c.sizeText = lists.cb_size.text();
    c.sizeEnabled = lists.cb_size.enabled;
    c.videoQuality = std::max(0, lists.cb_videobitrate.selected);
    c.formatOptions = selection.formatOptions(c.videoQuality);
    c.audioQuality = std::max(0, lists.cb_audiobitrate.selected);
    c.channel = std::max(0, lists.cb_channel.selected);
    return c;
}

}  // namespace tw
