// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace tw {

class UserPrompts;

// The kept list and the settings are saved after every change: a disk that
// stays full must not bring a message with each save. A failure is said once,
// and again only after a save has worked in between.
class SaveFailureNotice {
public:
    void saved(bool ok, const QString &text, UserPrompts &prompts);

private:
    bool m_said = false;
};

}  // namespace tw
