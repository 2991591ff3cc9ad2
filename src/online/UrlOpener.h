// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace tw {

// Hands an address to the desktop (the user's browser). Behind an interface
// so that tests see what would open without a browser starting.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool openUrl(const QUrl &url) = 0;
};

// True for an absolute http or https address with a host: the only kind the
// program hands to the browser or calls itself. The addresses come from data
// files that anyone can edit, and a file:// or other scheme would let such an
// edit open or run something on this computer.
bool isWebAddress(const QUrl &url);

// The address as a URL when it is a web address.
std::optional<QUrl> webAddress(const QString &address);

// Opens a web page; anything that is not a web address is left alone.
bool openWebPage(UrlOpener &opener, const QString &address);

}  // namespace tw
