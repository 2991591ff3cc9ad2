// SPDX-License-Identifier: GPL-2.0-or-later
#include "LanguageText.h"

#include "IniFile.h"

namespace tw {

// A null language file gives the default text, so code without a loaded language still gets the
// English text.
QString uiText(const IniFile *langIni, const QString &section, const QString &key, const QString &defaultText)
{
    return langIni ? langIni->readString(section, key, defaultText) : defaultText;
}

}  // namespace tw
