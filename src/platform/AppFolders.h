// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace tw {

// Where the program keeps what it writes, after the XDG base-directory rules:
// settings in $XDG_CONFIG_HOME/tarnwick, the first-run marker files in
// $XDG_DATA_HOME/tarnwick, the conversion log in $XDG_STATE_HOME/tarnwick.
// Each folder is created on first use, readable by its owner only.
namespace AppFolders {

QString settingsFolder();
QString markersFolder();
QString stateFolder();

// The folder of the running program: the app folder with the encoders and
// every data file.
QString appFolder();

// Makes sure a folder exists with mode 0700; false when it cannot be made.
bool ensurePrivateFolder(const QString &path);

}  // namespace AppFolders

}  // namespace tw
