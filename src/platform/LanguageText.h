// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace tw {

class IniFile;

// The text of a key of the language file (lug.ini) in the language shown; a
// missing file, section or key gives the default, or the key itself, which
// is the English text.
QString uiText(const IniFile *langIni, const QString &section, const QString &key, const QString &defaultText);
inline QString uiText(const IniFile *langIni, const QString &section, const QString &key)
{
    return uiText(langIni, section, key, key);
}

}  // namespace tw
