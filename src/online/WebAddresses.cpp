// SPDX-License-Identifier: GPL-2.0-or-later
#include "WebAddresses.h"

#include "platform/IniFile.h"

namespace tw::WebAddresses {

namespace {

// A null ini gives the fallback. Otherwise the fallback is handed to readString as its default
// value.
QString lookup(const IniFile *ini, const char *section, const char *key, const QString &fallback)
{
    if (!ini)
        return fallback;
    return ini->readString(QLatin1String(section), QLatin1String(key), fallback);
}

// Skin.ini [version] version: which of the two built-in pages the feedback
// and about links fall back to.
bool contactPagesEdition(const IniFile *skinIni)
{
    // No Skin.ini counts as true. Otherwise readBool is given true as its default.
    return !skinIni || skinIni->readBool(QStringLiteral("version"), QStringLiteral("version"), true);
}

}  // namespace

// These are fixed built-in addresses. The lookups below fall back to them, and homePage serves
// both the first-run help and the usage report.
QString homePage()
{
    return QStringLiteral("https://www.tarnwick.example/");
}
QString helpGuide()
{
    return QStringLiteral("https://help.tarnwick.example/Guide/index.html");
}
QString supportSite()
{
    return QStringLiteral("https://support.tarnwick.example/");
}
QString supportContact()
{
    return QStringLiteral("https://support.tarnwick.example/contactus.html");
}
QString supportPage()
{
    return QStringLiteral("https://support.tarnwick.example/support.html");
}
QString companyContact()
{
    return QStringLiteral("https://www.tarnwick.example/contactus.html");
}
QString aboutPage()
{
    return QStringLiteral("https://www.tarnwick.example/about.html");
}
QString productPage()
{
    return QStringLiteral("https://www.tarnwick.example/download.html");
}
QString logServer()
{
    return QStringLiteral("https://logs.tarnwick.example");
}

// help and firstRunHelp read the same key, [webhelp] web. Without that key, help falls back to the
// guide and the first-run page falls back to the home page.
QString help(const IniFile *skinIni)
{
    return lookup(skinIni, "webhelp", "web", helpGuide());
}

QString support(const IniFile *skinIni)
{
    // For example, a Skin.ini with no [Support] web and [version] version false gives supportPage.
    return lookup(skinIni, "Support", "web", contactPagesEdition(skinIni) ? supportContact() : supportPage());
}

QString about(const IniFile *skinIni)
{
    return lookup(skinIni, "About", "web", contactPagesEdition(skinIni) ? companyContact() : aboutPage());
}

QString website(const IniFile *skinIni)
{
    return lookup(skinIni, "website", "web", supportSite());
}

QString firstRunHelp(const IniFile *skinIni)
{
    return lookup(skinIni, "webhelp", "web", homePage());
}

QString product(const IniFile *skinIni)
{
    return lookup(skinIni, "Tarnwick", "Tarnwick", productPage());
}

// This reads Skin.ini [PRLOG] web and falls back to the built-in log server above. SendLogWindow
// starts from the built-in one until setServerAddress is called.
QString logServer(const IniFile *skinIni)
{
    return lookup(skinIni, "PRLOG", "web", logServer());
}

// This reads lug.ini [First] web. UsagePing appends "&time=" and the install time to whatever this
// returns.
QString usageReport(const IniFile *langIni)
{
    return lookup(langIni, "First", "web", homePage());
}

}  // namespace tw::WebAddresses
