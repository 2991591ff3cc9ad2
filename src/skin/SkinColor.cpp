// SPDX-License-Identifier: GPL-2.0-or-later
#include "SkinColor.h"

#include "platform/IniFile.h"

#include <array>

namespace tw {

namespace {

// One entry of the name table: a name as Skin.ini writes it, and its colour as 0xRRGGBB with red
// in the high byte, the reverse of the order that numeric values use.
struct NamedColor {
    const char *name;
    QRgb rgb;
};

// The basic colours, and the system colours with the values of the classic
// desktop theme, so a skin looks the same whatever theme the desktop uses.
constexpr std::array kNamedColors{
    NamedColor{"clBlack", 0x000000},
    NamedColor{"clMaroon", 0x800000},
    NamedColor{"clGreen", 0x008000},
    NamedColor{"clOlive", 0x808000},
    NamedColor{"clNavy", 0x000080},
    NamedColor{"clPurple", 0x800080},
    NamedColor{"clTeal", 0x008080},
    NamedColor{"clGray", 0x808080},
    NamedColor{"clSilver", 0xC0C0C0},
    NamedColor{"clRed", 0xFF0000},
    NamedColor{"clLime", 0x00FF00},
    NamedColor{"clYellow", 0xFFFF00},
    NamedColor{"clBlue", 0x0000FF},
    NamedColor{"clFuchsia", 0xFF00FF},
    NamedColor{"clAqua", 0x00FFFF},
    NamedColor{"clWhite", 0xFFFFFF},
    NamedColor{"clLtGray", 0xC0C0C0},
    NamedColor{"clDkGray", 0x808080},
    NamedColor{"clMoneyGreen", 0xC0DCC0},
    NamedColor{"clSkyBlue", 0xA6CAF0},
    NamedColor{"clCream", 0xFFFBF0},
    NamedColor{"clMedGray", 0xA0A0A4},
    NamedColor{"clScrollBar", 0xC8C8C8},
    NamedColor{"clBackground", 0x000000},
    NamedColor{"clActiveCaption", 0x99B4D1},
    NamedColor{"clInactiveCaption", 0xBFCDDB},
    NamedColor{"clMenu", 0xF0F0F0},
    NamedColor{"clWindow", 0xFFFFFF},
    NamedColor{"clWindowFrame", 0x646464},
    NamedColor{"clMenuText", 0x000000},
    NamedColor{"clWindowText", 0x000000},
    NamedColor{"clCaptionText", 0x000000},
    NamedColor{"clActiveBorder", 0xB4B4B4},
    NamedColor{"clInactiveBorder", 0xF4F7FC},
    NamedColor{"clAppWorkSpace", 0xABABAB},
    NamedColor{"clHighlight", 0x3399FF},
    NamedColor{"clHighlightText", 0xFFFFFF},
    NamedColor{"clBtnFace", 0xF0F0F0},
    NamedColor{"clBtnShadow", 0xA0A0A0},
    NamedColor{"clGrayText", 0x6D6D6D},
    NamedColor{"clBtnText", 0x000000},
    NamedColor{"clInactiveCaptionText", 0x000000},
    NamedColor{"clBtnHighlight", 0xFFFFFF},
    NamedColor{"cl3DDkShadow", 0x696969},
    NamedColor{"cl3DLight", 0xE3E3E3},
    NamedColor{"clInfoText", 0x000000},
    NamedColor{"clInfoBk", 0xFFFFE1},
    NamedColor{"clHotLight", 0x0066CC},
    NamedColor{"clGradientActiveCaption", 0xB9D1EA},
    NamedColor{"clGradientInactiveCaption", 0xD7E4F2},
    NamedColor{"clMenuHighlight", 0x3399FF},
    NamedColor{"clMenuBar", 0xF0F0F0},
};

}  // namespace

std::optional<QColor> parseSkinColor(const QString &text)
{
    // Blanks around the value are dropped before both the name lookup and the number parse.
    const QString t = text.trimmed();
    // Names are tried first, one by one, with letter case ignored, so "CLBLACK" matches clBlack.
    for (const NamedColor &named : kNamedColors) {
        if (t.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return QColor::fromRgb(named.rgb);
    }
    // Text that is neither a name nor a number gives nothing, and readSkinColor passes that on
    // unchanged.
    const std::optional<int> number = IniFile::parseInt(t);
    if (!number)
        return std::nullopt;
    // Only the low three bytes are read, red lowest: decimal 255 gives red 255, green 0, blue 0.
    // The top byte is dropped, and so are the sign bits of a negative number.
    const auto bgr = static_cast<quint32>(*number);
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

std::optional<QColor> readSkinColor(const IniFile &ini, const QString &section, const QString &key,
                                    const QString &defaultText)
{
    // A missing key falls back to the default text, which goes through the same parse, so a
    // default that names no colour also gives nothing.
    return parseSkinColor(ini.readString(section, key, defaultText));
}

}  // namespace tw
