// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QTranslator>
#include <memory>

namespace tw {

class IniFile;

// The language of lug.ini: [Language] Code, a code such as "de" or "pt_BR";
// "en" when the file names none.
QString uiLanguageCode(const IniFile *langIni);

// Qt's own words (the buttons of message boxes, the file dialogs) in the
// language of lug.ini, from Qt's translations in `folder`. Nothing for
// English, or when Qt has no translation of that language; the caller
// installs what it gets and keeps it while windows are shown.
std::unique_ptr<QTranslator> loadQtTranslations(const IniFile *langIni, const QString &folder);

}  // namespace tw
