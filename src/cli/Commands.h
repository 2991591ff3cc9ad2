// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QStringList>

namespace tw::cli {

// Exit statuses besides 128 + a signal's number.
enum Exit : int { kSuccess = 0, kFailure = 1, kUsage = 2 };

// Each command takes the arguments after its name and returns the exit status.
int profilesCommand(const QStringList &arguments);
int listCommand(const QStringList &arguments);
int convertCommand(const QStringList &arguments);

// The overview printed by "tarnwick-cli --help".
QString overviewHelp();

}  // namespace tw::cli
