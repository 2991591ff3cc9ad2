// SPDX-License-Identifier: GPL-2.0-or-later
#include "DiscTags.h"

#include "dvd/DvdAddress.h"
#include "dvd/StreamDescription.h"

#include <QLocale>
#include <QStringList>

namespace tw::disc {

QList<ChapterMark> chapterMarks(const IfoChain &chain, std::uint32_t firstSector, std::uint32_t lastSector,
                                double intoCell)
{
    QList<ChapterMark> marks;
    qsizetype cell = 0;
    // Skips the cells that end before the range's first sector, so the first cell left is the one
    // that holds it.
    while (cell < chain.cells.size() && chain.cells.at(cell).lastSector < firstSector)
        ++cell;
    // Starting at minus intoCell measures every end from the range's first picture: a 10 s cell
    // entered 3 s in gives a first mark from 0 to 7.
    double at = -intoCell;
    for (; cell < chain.cells.size() && chain.cells.at(cell).firstSector <= lastSector; ++cell) {
        const double end = at + chain.cells.at(cell).length.exactSeconds();
        // A cell ending at or before 0 s, or one with no length, adds no mark.
        if (end > 0 && end > at)
            marks.append({std::max(0.0, at), end});
        at = end;
    }
    // A single mark means the range lies within one cell, so it gets no chapters.
    if (marks.size() < 2)
        return {};
    return marks;
}

QByteArray chapterMetadata(const QList<ChapterMark> &marks)
{
    QByteArray text = ";FFMETADATA1\n";
    for (qsizetype i = 0; i < marks.size(); ++i) {
        // Times become whole milliseconds under TIMEBASE 1/1000, so 7.25 s gives 7250. Titles are
        // numbered from 1 and padded to two digits, as in Chapter 01.
        text += "[CHAPTER]\nTIMEBASE=1/1000\nSTART=" + QByteArray::number(qRound64(marks.at(i).start * 1000))
            + "\nEND=" + QByteArray::number(qRound64(marks.at(i).end * 1000)) + "\ntitle=Chapter "
            + QByteArray::number(i + 1).rightJustified(2, '0') + '\n';
    }
    return text;
}

bool holdsChapters(const QString &format)
{
    static const QStringList formats{QStringLiteral("mp4"), QStringLiteral("m4v"),      QStringLiteral("mov"),
                                     QStringLiteral("mkv"), QStringLiteral("matroska"), QStringLiteral("webm"),
                                     QStringLiteral("3gp"), QStringLiteral("3g2"),      QStringLiteral("ipod"),
                                     QStringLiteral("psp")};
    return formats.contains(format);
}

QString languageCode(const QString &description)
{
    const QString name = description.section(u' ', 0, 0);
    for (int value = QLocale::AnyLanguage + 1; value <= QLocale::LastLanguage; ++value) {
        const auto language = static_cast<QLocale::Language>(value);
        // Qt's language names are compared, with their spaces removed, against the description's
        // first word; the first language that matches wins.
        if (QLocale::languageToString(language).remove(u' ') == name)
            return QLocale::languageToCode(language, QLocale::ISO639Part2);
    }
    return {};
}

QString streamTitle(const QString &description)
{
    QStringList words;
    for (const QString &word : description.split(u' ', Qt::SkipEmptyParts)) {
        // The stream id in parentheses ends the title, and words ending in Hz (the rate) are
        // dropped.
        if (word.startsWith(u'('))
            break;
        if (!word.endsWith(QLatin1String("Hz")))
            words.append(word);
    }
    return words.join(u' ');
}

QString descriptionOf(const QStringList &descriptions, int id)
{
    for (const QString &description : descriptions) {
        if (id >= 0 && dvdStreamId(trackId(description)) == id)
            return description;
    }
    return {};
}

}  // namespace tw::disc
