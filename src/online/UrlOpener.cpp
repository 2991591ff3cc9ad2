#include "UrlOpener.h"

namespace tw {

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

bool openWebPage(UrlOpener &opener, const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::TolerantMode);
    if (!isWebAddress(url))
        return false;
    return opener.openUrl(url);
}

}  // namespace tw
