// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "CommandLine.h"

namespace tw {

class ProfileSelection;
class SettingsLists;
class SharedState;

// The choices the next command line takes: the current profile as applied,
// and what the settings lists select.
EncoderChoices currentChoices(const SharedState &state, const ProfileSelection &selection, const SettingsLists &lists);

}  // namespace tw
