// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace tw {

class IniFile;
class SkinForm;

// The program's or a skin's own words in the language of lug.ini: section
// [Texts] keyed by the (English) words themselves, as most texts of lug.ini
// are keyed, else the words as they are. One key serves every window and
// every skin.
QString ownText(const IniFile *langIni, const QString &words);

// Gives every object of the form that has words of its own the words of the
// language.
void translateSkinTexts(SkinForm &form, const IniFile *langIni);

}  // namespace tw
