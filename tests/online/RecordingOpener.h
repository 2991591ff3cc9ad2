// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "online/UrlOpener.h"

#include <QList>

namespace tw::test {

// Stands in for the desktop: remembers what would have opened in the browser.
class RecordingOpener : public UrlOpener {
public:
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

}  // namespace tw::test
