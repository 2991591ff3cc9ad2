// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace tw {

class IniFile;

// A colour value of Skin.ini: a name of the classic named set ("clBlack",
// "clBtnFace", ...; letter case does not matter) or a number, decimal or
// hexadecimal with "$" or "0x", whose low three bytes are red, green and blue
// from the lowest byte up ("$00F7E1D0" is red D0, green E1, blue F7).
// Nothing for any other text.
std::optional<QColor> parseSkinColor(const QString &text);

// The colour of a key (the default text when it is missing); nothing when the
// value names no colour, so the caller keeps what it has.
std::optional<QColor> readSkinColor(const IniFile &ini, const QString &section, const QString &key,
                                    const QString &defaultText);

}  // namespace tw
