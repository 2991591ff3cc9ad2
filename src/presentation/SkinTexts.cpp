/*
 * Looks up the words of skin objects in the language ini and writes them into a form's objects. It
 * always starts from each definition's own text, never the current text, so calling it again
 * re-translates from the source words instead of translating a translation.
 */
#include "SkinTexts.h"

#include "SkinForm.h"
#include "platform/IniFile.h"

namespace tw {

QString skinText(const IniFile *langIni, const QString &skinWords)
{
    if (!langIni || skinWords.isEmpty())
        return skinWords;
    const QString text = langIni->readString(QStringLiteral("Skin"), skinWords, QString());
    return text.isEmpty() ? skinWords : text;
}

void translateSkinTexts(SkinForm &form, const IniFile *langIni)
{
    for (const auto &object : form.objects()) {
        const QString words = object->definition().text;
        if (!words.isEmpty())
            object->setText(skinText(langIni, words));
    }
}

}  // namespace tw
