// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

class QWidget;

namespace tw {

class IniFile;

// Gives the program's own fixed words in a window (its title, menu items,
// buttons, labels and group titles, those of its children included) the
// words of lug.ini section [Texts], keyed by the English words. Run it after
// the named lookups: a text they have set no longer matches a key. Texts the
// program sets later (names, times, sizes) are not touched.
void translateWindowTexts(QWidget *window, const IniFile *langIni);

}  // namespace tw
