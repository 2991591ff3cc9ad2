// SPDX-License-Identifier: GPL-2.0-or-later
#include "SkinTexts.h"

#include "SkinForm.h"
#include "platform/IniFile.h"

namespace tw {

QString ownText(const IniFile *langIni, const QString &words)
{
    if (!langIni || words.isEmpty())
        return words;
    const QString text = langIni->readString(QStringLiteral("Texts"), words, QString());
    // Keys match in any letter case, so one key serves "Unselect All" and
    // "Unselect ALL"; a value that differs only in case leaves either as it is.
    return text.isEmpty() || text.compare(words, Qt::CaseInsensitive) == 0 ? words : text;
}

void translateSkinTexts(SkinForm &form, const IniFile *langIni)
{
    for (const auto &object : form.objects()) {
        const QString words = object->definition().text;
        if (!words.isEmpty())
            object->setText(ownText(langIni, words));
    }
}

}  // namespace tw
