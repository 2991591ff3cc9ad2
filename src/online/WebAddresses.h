// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace tw {

class IniFile;

// Every web address the program knows. The data files (Skin.ini, lug.ini) may
// name their own; the built-in addresses below are used when they do not, and
// this is the one place where those are written down.
namespace WebAddresses {

// Built-in addresses.
QString homePage();
QString helpGuide();
QString supportSite();
QString supportContact();
QString supportPage();
QString companyContact();
QString aboutPage();
QString productPage();
QString logServer();

// The address each feature opens or calls: the key of the data file when it
// is set, else the built-in address. A missing file (nullptr) reads as empty.
QString help(const IniFile *skinIni);  // Skin.ini [webhelp] web
QString support(const IniFile *skinIni);  // Skin.ini [Support] web
QString about(const IniFile *skinIni);  // Skin.ini [About] web
QString website(const IniFile *skinIni);  // Skin.ini [website] web
QString firstRunHelp(const IniFile *skinIni);  // Skin.ini [webhelp] web, home page by default
QString product(const IniFile *skinIni);  // Skin.ini [Tarnwick] Tarnwick
QString logServer(const IniFile *skinIni);  // Skin.ini [PRLOG] web
QString usageReport(const IniFile *langIni);  // lug.ini [First] web

}  // namespace WebAddresses

}  // namespace tw
