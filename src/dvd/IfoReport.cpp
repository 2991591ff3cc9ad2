// SPDX-License-Identifier: GPL-2.0-or-later
#include "IfoReport.h"

#include <QList>

namespace tw {

namespace {

// The first line must equal this exactly, so a report with any other header or version is rejected
// whole.
constexpr QByteArrayView kHeader = "tarnwick-ifo 2";
// Caps that parse() checks, so a report from the child cannot grow any list without bound.
// kMaxChains also bounds a title's chain index, and kMaxCells bounds both a chain's announced cell
// count and each chapter cell number.
constexpr int kMaxAudio = 8;
constexpr int kMaxSubpictures = 32;
constexpr int kMaxChains = 65535;
constexpr int kMaxCells = 255;
constexpr int kMaxTitles = 99;
constexpr qsizetype kMaxTextBytes = 200;

// Gives the four parts in the order length() reads them back: h m s hundredths.
QByteArray lengthFields(const IfoLength &l)
{
    return QByteArray::number(l.hours) + ' ' + QByteArray::number(l.minutes) + ' ' + QByteArray::number(l.seconds) + ' '
        + QByteArray::number(l.hundredths);
}

// A plain decimal without sign or leading zeros, at most `max`.
std::optional<std::uint32_t> number(QByteArrayView field, std::uint32_t max)
{
    // At most ten digits keeps the value below 10^10, which the 64-bit accumulator holds, so the
    // comparison with max sees the true value. "0" passes but "07" is rejected, matching what
    // QByteArray::number writes.
    if (field.isEmpty() || field.size() > 10 || (field.size() > 1 && field.front() == '0'))
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > max)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Reads the four fields starting at `from`; the caller must already know that from + 3 is inside
// the list. Each part accepts 0..99 on its own, so 75 minutes passes.
std::optional<IfoLength> length(const QList<QByteArrayView> &fields, qsizetype from)
{
    IfoLength l;
    const auto h = number(fields.at(from), 99), m = number(fields.at(from + 1), 99),
               s = number(fields.at(from + 2), 99), hundredths = number(fields.at(from + 3), 99);
    if (!h || !m || !s || !hundredths)
        return std::nullopt;
    l.hundredths = static_cast<std::uint8_t>(*hundredths);
    l.hours = static_cast<std::uint8_t>(*h);
    l.minutes = static_cast<std::uint8_t>(*m);
    l.seconds = static_cast<std::uint8_t>(*s);
    return l;
}

// Exactly six lowercase hex digits, as the writer's rightJustified output gives: "00ff80" gives
// 0x00ff80, while "00FF80" and "ff80" are rejected.
std::optional<std::uint32_t> colour(QByteArrayView field)
{
    if (field.size() != 6)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : field) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

// UTF-8 words without control characters, separated by single blanks.
bool plainText(QByteArrayView text)
{
    // Since the first byte is never a blank, the doubled-blank test below never reaches
    // text.at(-1).
    if (text.isEmpty() || text.size() > kMaxTextBytes || text.front() == ' ' || text.back() == ' '
        || !text.isValidUtf8())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text.at(i));
        if (c < ' ' || c == 0x7f || (c == ' ' && text.at(i - 1) == ' '))
            return false;
    }
    return true;
}

// Cuts at every blank, so doubled or trailing blanks give empty fields, which number() then
// rejects. For example "1  2" gives "1", "" and "2", and an empty line gives one empty field.
QList<QByteArrayView> split(QByteArrayView line)
{
    QList<QByteArrayView> fields;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line.at(i) == ' ') {
            fields.append(line.sliced(start, i - start));
            start = i + 1;
        }
    }
    return fields;
}

// Consumes the report one line at a time from m_rest. m_needPalette stays set from a chain line
// until that chain's palette line.
class Parser {
public:
    explicit Parser(QByteArrayView report) : m_rest(report) { }

    std::optional<IfoContents> parse()
    {
        // The size cap is checked before any line is scanned.
        if (m_rest.size() > kMaxIfoReportBytes || nextLine() != kHeader)
            return std::nullopt;
        IfoContents contents;
        bool video = false;
        // Cell lines the latest chain line announced that have not yet been read; it must be zero
        // at "end".
        int cellsLeft = 0;
        for (;;) {
            const std::optional<QByteArrayView> line = nextLine();
            if (!line)
                return std::nullopt;
            if (*line == "end")
                break;
            // A line with no blank, or one that starts with a blank, has no keyword followed by
            // fields.
            const qsizetype blank = line->indexOf(' ');
            if (blank <= 0)
                return std::nullopt;
            const QByteArrayView key = line->first(blank), text = line->sliced(blank + 1);
            // A title's numbers may run longer than a text; title() reads each.
            if (key != "title" && !plainText(text))
                return std::nullopt;
            // A chain's palette comes right after it, then its cells.
            if ((m_needPalette && key != "palette") || (cellsLeft > 0 && !m_needPalette && key != "cell"))
                return std::nullopt;
            // Enforces the record order: video comes first and only once, audio comes after it and
            // before any subpicture or chain, and subpictures come before the chains.
            if (key == "video" && !video && contents.chains.isEmpty()) {
                contents.videoDesc = QString::fromUtf8(text);
                video = true;
            } else if (key == "audio" && video && contents.chains.isEmpty() && contents.subPicDescs.isEmpty()) {
                if (contents.audioDescs.size() == kMaxAudio)
                    return std::nullopt;
                contents.audioDescs.append(QString::fromUtf8(text));
            } else if (key == "subpicture" && video && contents.chains.isEmpty()) {
                if (contents.subPicDescs.size() == kMaxSubpictures)
                    return std::nullopt;
                contents.subPicDescs.append(QString::fromUtf8(text));
            } else if (key == "title") {
                // A title line skips plainText, so its size is bounded by title()'s field limit
                // instead.
                if (contents.titles.size() == kMaxTitles || !title(text, contents))
                    return std::nullopt;
            } else if (key == "chain") {
                // Chains are refused once a title has been read, so each title's chain index is
                // checked against the complete chain list.
                if (!video || !contents.titles.isEmpty() || contents.chains.size() == kMaxChains
                    || !chain(text, contents, cellsLeft))
                    return std::nullopt;
            } else if (key == "palette") {
                if (!m_needPalette || !palette(text, contents.chains.last()))
                    return std::nullopt;
            } else if (key == "cell") {
                if (cellsLeft == 0 || !cell(text, contents.chains.last()))
                    return std::nullopt;
                --cellsLeft;
            } else {
                return std::nullopt;
            }
        }
        // Bytes after the "end" line also reject the report.
        if (!video || cellsLeft != 0 || m_needPalette || !m_rest.isEmpty())
            return std::nullopt;
        return contents;
    }

private:
    // A final line without '\n' is never returned, so a report cut off before its newline fails.
    std::optional<QByteArrayView> nextLine()
    {
        const qsizetype end = m_rest.indexOf('\n');
        if (end < 0)
            return std::nullopt;
        const QByteArrayView line = m_rest.first(end);
        m_rest = m_rest.sliced(end + 1);
        return line;
    }

    // The palette and cells are filled in by the lines that follow; this only records how many
    // cell lines to expect.
    bool chain(QByteArrayView text, IfoContents &contents, int &cellsLeft)
    {
        const QList<QByteArrayView> fields = split(text);
        if (fields.size() != 6)
            return false;
        const std::optional<IfoLength> l = length(fields, 0);
        const std::optional<std::uint32_t> cells = number(fields.at(4), kMaxCells);
        // The scrambled flag accepts only "0" or "1".
        const std::optional<std::uint32_t> scrambled = number(fields.at(5), 1);
        if (!l || !cells || !scrambled)
            return false;
        IfoChain chain;
        chain.length = *l;
        chain.scrambled = *scrambled == 1;
        contents.chains.append(chain);
        cellsLeft = static_cast<int>(*cells);
        m_needPalette = true;
        return true;
    }

    bool palette(QByteArrayView text, IfoChain &chain)
    {
        const QList<QByteArrayView> fields = split(text);
        if (fields.size() != 16)
            return false;
        for (int i = 0; i < 16; ++i) {
            const std::optional<std::uint32_t> rgb = colour(fields.at(i));
            if (!rgb)
                return false;
            chain.paletteRgb[static_cast<std::size_t>(i)] = *rgb;
        }
        m_needPalette = false;
        return true;
    }

    static bool title(QByteArrayView text, IfoContents &contents)
    {
        const QList<QByteArrayView> fields = split(text);
        // At least one chapter cell, and at most one per cell of a chain.
        if (fields.size() < 3 || fields.size() > 2 + kMaxCells)
            return false;
        const std::optional<std::uint32_t> titleNumber = number(fields.at(0), kMaxTitles);
        const std::optional<std::uint32_t> chain = number(fields.at(1), kMaxChains);
        if (!titleNumber || *titleNumber == 0 || !chain || *chain >= static_cast<std::uint32_t>(contents.chains.size()))
            return false;
        IfoTitle title;
        title.number = static_cast<int>(*titleNumber);
        title.chain = static_cast<int>(*chain);
        // Chapter cells must lie inside the chain and rise strictly: with 8 cells, "0 3 7" passes,
        // while "0 3 3" or "0 8" is rejected.
        const qsizetype cells = contents.chains.at(title.chain).cells.size();
        for (qsizetype i = 2; i < fields.size(); ++i) {
            const std::optional<std::uint32_t> cell = number(fields.at(i), kMaxCells);
            if (!cell || *cell >= static_cast<std::uint32_t>(cells)
                || (!title.chapterCells.isEmpty() && static_cast<int>(*cell) <= title.chapterCells.last()))
                return false;
            title.chapterCells.append(static_cast<int>(*cell));
        }
        contents.titles.append(title);
        return true;
    }

    static bool cell(QByteArrayView text, IfoChain &chain)
    {
        const QList<QByteArrayView> fields = split(text);
        if (fields.size() != 6)
            return false;
        // Sector numbers may use the full 32-bit range.
        const std::optional<std::uint32_t> first = number(fields.at(0), UINT32_MAX),
                                           last = number(fields.at(1), UINT32_MAX);
        const std::optional<IfoLength> l = length(fields, 2);
        if (!first || !last || !l)
            return false;
        chain.cells.append({*first, *last, *l});
        return true;
    }

    QByteArrayView m_rest;
    bool m_needPalette = false;
};

}  // namespace

// Writes the records in exactly the order parse() requires, so a report written here reads back.
QByteArray writeIfoReport(const IfoContents &contents)
{
    QByteArray out = kHeader.toByteArray() + '\n';
    out += "video " + contents.videoDesc.toUtf8() + '\n';
    for (const QString &audio : contents.audioDescs)
        out += "audio " + audio.toUtf8() + '\n';
    for (const QString &sub : contents.subPicDescs)
        out += "subpicture " + sub.toUtf8() + '\n';
    for (const IfoChain &chain : contents.chains) {
        // The cell count comes from cells.size(), so the number of cell lines below always matches
        // it.
        out += "chain " + lengthFields(chain.length) + ' ' + QByteArray::number(chain.cells.size()) + ' '
            + (chain.scrambled ? '1' : '0') + '\n';
        out += "palette";
        for (const std::uint32_t rgb : chain.paletteRgb)
            out += ' ' + QByteArray::number(rgb, 16).rightJustified(6, '0');
        out += '\n';
        for (const IfoCell &cell : chain.cells)
            out += "cell " + QByteArray::number(cell.firstSector) + ' ' + QByteArray::number(cell.lastSector) + ' '
                + lengthFields(cell.length) + '\n';
    }
    for (const IfoTitle &title : contents.titles) {
        out += "title " + QByteArray::number(title.number) + ' ' + QByteArray::number(title.chain);
        for (const int cell : title.chapterCells)
            out += ' ' + QByteArray::number(cell);
        out += '\n';
    }
    // parse() also requires that nothing follows this line.
    out += "end\n";
    return out;
}

std::optional<IfoContents> parseIfoReport(QByteArrayView report)
{
    // A fresh Parser per call, so no cursor or palette flag carries over between reports.
    return Parser(report).parse();
}

}  // namespace tw
