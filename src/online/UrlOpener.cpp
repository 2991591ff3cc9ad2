// SPDX-License-Identifier: GPL-2.0-or-later
#include "UrlOpener.h"

namespace tw {

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

std::optional<QUrl> webAddress(const QString &address)
{
    // Blanks around the address are dropped, and tolerant parsing accepts unencoded characters
    // from hand-edited files.
    const QUrl url(address.trimmed(), QUrl::TolerantMode);
    return isWebAddress(url) ? std::optional<QUrl>(url) : std::nullopt;
}

bool openWebPage(UrlOpener &opener, const QString &address)
{
    const auto url = webAddress(address);
    // The opener is never called for an address that is rejected.
    return url && opener.openUrl(*url);
}

}  // namespace tw
