// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "UrlOpener.h"

namespace tw {

// Opens addresses in the user's default browser. Returns at once; the
// browser's own start-up never holds up the program.
class DesktopUrlOpener : public UrlOpener {
public:
    bool openUrl(const QUrl &url) override;
};

}  // namespace tw
