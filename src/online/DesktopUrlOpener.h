// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "UrlOpener.h"

#include <QObject>

namespace tw {

// Opens addresses in the user's default browser through the desktop's
// opener, xdg-open. Returns at once; the browser's own start-up never holds
// up the program. xdg-open that finds no browser to start says so only by
// its exit code, which is reported as a failure when it comes.
class DesktopUrlOpener : public UrlOpener {
public:
    // A run still going (xdg-open waiting on the browser it started) is
    // ended without being taken for a failure.
    ~DesktopUrlOpener() override;
    bool openUrl(const QUrl &url) override;

private:
    QObject m_runs;  // owns the xdg-open runs still going
};

}  // namespace tw
