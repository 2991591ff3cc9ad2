// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace tw {

// Hands an address to the desktop (the user's browser). Behind an interface
// so that tests see what would open without a browser starting.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the address cannot be handed on at all; one handed on may
    // still fail later, as the handler given to onFailure() hears.
    virtual bool openUrl(const QUrl &url) = 0;
    void onFailure(std::function<void(const QUrl &)> handler) { m_failed = std::move(handler); }

protected:
    void reportFailure(const QUrl &url) const
    {
        if (m_failed)
            m_failed(url);
    }

private:
    std::function<void(const QUrl &)> m_failed;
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
