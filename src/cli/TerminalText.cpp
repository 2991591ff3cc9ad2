// SPDX-License-Identifier: GPL-2.0-or-later
#include "TerminalText.h"

#include <QList>

#include <algorithm>
#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tw::cli {

namespace {

// The flush after each write keeps lines in order when standard output and standard error go to
// the same place.
void writeTo(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// A linear search of inclusive code point ranges; a code point in none of them takes one column.
bool isWide(char32_t u)
{
    static constexpr std::pair<char32_t, char32_t> kWide[] = {
        {0x1100, 0x115f}, {0x231a, 0x231b},   {0x2329, 0x232a},   {0x23e9, 0x23ec},   {0x2e80, 0x303e},
        {0x3041, 0x33ff}, {0x3400, 0x4dbf},   {0x4e00, 0x9fff},   {0xa000, 0xa4cf},   {0xa960, 0xa97f},
        {0xac00, 0xd7a3}, {0xf900, 0xfaff},   {0xfe10, 0xfe19},   {0xfe30, 0xfe6f},   {0xff00, 0xff60},
        {0xffe0, 0xffe6}, {0x1f300, 0x1f64f}, {0x1f900, 0x1f9ff}, {0x20000, 0x2fffd}, {0x30000, 0x3fffd},
    };
    for (const auto &[first, last] : kWide) {
        if (u >= first && u <= last)
            return true;
    }
    return false;
}

// Non-spacing and enclosing marks, format characters and U+200B take no column, so "e" followed by
// a combining accent counts as 1.
int columnsOf(char32_t u)
{
    const QChar::Category category = QChar::category(u);
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing || category == QChar::Other_Format
        || u == 0x200b)
        return 0;
    return isWide(u) ? 2 : 1;
}

}  // namespace

int displayColumns(const QString &text)
{
    int columns = 0;
    // toUcs4 joins surrogate pairs, so a character beyond the BMP is counted once.
    for (const char32_t u : text.toUcs4())
        columns += columnsOf(u);
    return columns;
}

// Keeps whole characters within columns minus three, then adds as many dots as the columns left
// allow: "abcdef" in 5 columns keeps "ab" and gives "ab..."; in 2 columns the room is 0 and the
// result is "..".
QString fitColumns(const QString &text, int columns)
{
    if (displayColumns(text) <= columns)
        return text;
    const QString more = QStringLiteral("...");
    const int room = std::max(columns - static_cast<int>(more.size()), 0);
    QList<char32_t> kept;
    int used = 0;
    for (const char32_t u : text.toUcs4()) {
        const int width = columnsOf(u);
        if (used + width > room)
            break;
        used += width;
        kept.append(u);
    }
    return QString::fromUcs4(kept.constData(), kept.size()) + more.left(columns - used);
}

QString printable(const QString &text)
{
    QString safe = text;
    for (QChar &c : safe) {
        const char16_t u = c.unicode();
        // Works on UTF-16 units: C0 controls, DEL and 0x80 to 0x9f become "?", and every other
        // unit stays.
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            c = u'?';
    }
    return safe;
}

void writeOut(const QString &text)
{
    writeTo(stdout, text);
}

void writeErr(const QString &text)
{
    writeTo(stderr, text);
}

void complain(const QString &text)
{
    writeErr(QLatin1String("tarnwick-cli: ") + text + u'\n');
}

bool outputIsTerminal()
{
    return ::isatty(STDOUT_FILENO) == 1;
}

// A failed ioctl (output not a terminal) or a zero width gives 80.
int terminalColumns()
{
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

}  // namespace tw::cli
