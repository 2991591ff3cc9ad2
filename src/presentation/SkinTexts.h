#pragma once

#include <QString>

namespace tw {

class IniFile;
class SkinForm;

// The words of a skin in the language of lug.ini: section [Skin] keyed by
// the skin's own (English) words, as every other text of lug.ini is keyed,
// else the skin's words. The same key serves every window's skin.
QString skinText(const IniFile *langIni, const QString &skinWords);

// Gives every object of the form that has words of its own the words of the
// language.
void translateSkinTexts(SkinForm &form, const IniFile *langIni);

}  // namespace tw
