// SPDX-License-Identifier: GPL-2.0-or-later
#include "QtTranslations.h"

#include "platform/IniFile.h"

namespace tw {

QString uiLanguageCode(const IniFile *langIni)
{
    const QString english = QStringLiteral("en");
    if (!langIni)
        return english;
    // Blanks around the code are trimmed, so a blank Code also falls back to "en".
    const QString code = langIni->readString(QStringLiteral("Language"), QStringLiteral("Code"), english).trimmed();
    return code.isEmpty() ? english : code;
}

std::unique_ptr<QTranslator> loadQtTranslations(const IniFile *langIni, const QString &folder)
{
    const QString code = uiLanguageCode(langIni);
    // English needs no translator, since Qt's own words are already English.
    if (code == QLatin1String("en"))
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    // QTranslator::load tries "qtbase_pt_BR", then "qtbase_pt".
    if (!translator->load(QStringLiteral("qtbase_") + code, folder))
        return nullptr;
    return translator;
}

}  // namespace tw
