// SPDX-License-Identifier: GPL-2.0-or-later
#include "DesktopUrlOpener.h"

#include <QDesktopServices>

namespace tw {

bool DesktopUrlOpener::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

}  // namespace tw
