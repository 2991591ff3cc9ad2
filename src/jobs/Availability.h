// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace tw {

class SharedState;

// What decides which commands the user may give.
struct AvailabilityState {
    int rowCount = 0;
    bool rowSelected = false;
    bool fileMode = true;
    bool previewing = false;
    bool converting = false;
    // Files are being read into the list.
    bool readingFiles = false;
    // A conversion was stopped and its encoders are still closing their
    // outputs: the list and Convert wait for them, and Stop has nothing left
    // to do.
    bool stopping = false;
    // A disc or IFO files are being read: only the stop button keeps its
    // state.
    bool readingDisc = false;
};

// Every command button, menu item and track list of the main window, by the
// object name the window gives it.
struct Availability {
    struct Command {
        QString name;
        bool enabled = true;
        // Set only for the controls whose visibility changes with the state.
        std::optional<bool> visible;
        bool operator==(const Command &) const = default;
    };
    std::vector<Command> commands;

    bool operator==(const Availability &) const = default;

    // False for a name that is not a command.
    bool isEnabled(const QString &name) const;
    std::optional<bool> isVisible(const QString &name) const;
    const Command *find(const QString &name) const;
};

// The one rule for all of them: the list's state (empty, rows, a row
// selected), then a running preview, then a running conversion, each
// overriding what the one before set; while files are read, the commands
// that need every row's length or would put a disc in their place are off.
Availability computeAvailability(const AvailabilityState &state);
// The same for the shared state and the list as they are now.
Availability computeAvailability(const SharedState &state, int rowCount, bool rowSelected);

}  // namespace tw
