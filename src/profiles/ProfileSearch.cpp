// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProfileSearch.h"

#include "ProfileCatalog.h"
#include "ProfileTokens.h"
#include "ProfilesPop.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace tw {

namespace {

// Case-folds the text, turns × into x and keeps only letters and digits: "H.265" gives "h265" and
// "320×240" gives "320x240".
QString normalised(const QString &text)
{
    QString out;
    for (const QChar c : text.toCaseFolded()) {
        // "320×240" is how a frame size is often written and read.
        if (c == QChar(0x00d7))
            out += u'x';
        else if (c.isLetterOrNumber())
            out += c;
    }
    return out;
}

// The encoders and disc targets that an option fragment names.
QStringList encodersIn(const QString &fragment)
{
    // Captures the value after -vcodec, -acodec, -c:v, -c:a or -target when the option starts the
    // fragment or follows a blank: "-vcodec libx264 -acodec aac" gives libx264 and aac.
    static const QRegularExpression option(QStringLiteral("(?:^|\\s)-(?:vcodec|acodec|c:v|c:a|target)\\s+(\\S+)"));
    QStringList encoders;
    for (auto it = option.globalMatch(fragment); it.hasNext();)
        encoders.append(it.next().captured(1));
    return encoders;
}

}  // namespace

QString codecWords(const QString &encoder)
{
    static const QHash<QString, QString> words = {
        {"libx264", "H.264 AVC"},
        {"libx265", "H.265 HEVC"},
        {"libsvtav1", "AV1"},
        {"libvpx-vp9", "VP9"},
        {"libvpx", "VP8"},
        {"mpeg4", "MPEG-4"},
        {"libxvid", "XviD MPEG-4"},
        {"msmpeg4", "MS-MPEG4"},
        {"msmpeg4v2", "MS-MPEG4"},
        {"wmv1", "WMV"},
        {"wmv2", "WMV"},
        {"rv10", "RealVideo"},
        {"rv20", "RealVideo"},
        {"flv", "Sorenson Flash"},
        {"h263", "H.263"},
        {"mpeg1video", "MPEG-1"},
        {"mpeg2video", "MPEG-2"},
        {"aac", "AAC"},
        {"libmp3lame", "MP3"},
        {"mp2", "MP2"},
        {"libtwolame", "MP2"},
        {"ac3", "AC-3 Dolby"},
        {"libvorbis", "Vorbis"},
        {"libopus", "Opus"},
        {"flac", "FLAC lossless"},
        {"wmav1", "WMA"},
        {"wmav2", "WMA"},
        {"libopencore_amrnb", "AMR"},
        {"real_144", "RealAudio"},
        {"vcd", "MPEG-1 MP2"},
        {"svcd", "MPEG-2 MP2"},
        {"dvd", "MPEG-2 AC-3"},
    };
    // Every pcm_ encoder reads as PCM; an encoder missing from the table gives an empty string,
    // which adds no search words.
    if (encoder.startsWith(QLatin1String("pcm_")))
        return QStringLiteral("PCM");
    return words.value(encoder);
}

int categoryOfProfile(int index)
{
    if (!profileDisplayName(index))
        return 0;
    // First looks for the panel whose image applies the index; a category-0 panel counts as the
    // general videos (1).
    for (int image = 1; image <= kPickerImages; ++image) {
        if (profileOfPickerImage(image) != index)
            continue;
        if (const PickerPanel *panel = panelOfPickerImage(image))
            return panel->category > 0 ? panel->category : 1;
    }
    if (isCurrentFormat(index))
        return 14;
    if (isAudioFormat(index))
        return 2;
    // General entries without a picture, such as 12 or 13, fall into the general videos.
    if ((index >= 1 && index <= 18) || index > 101)
        return 1;
    // As a last resort, takes the category panel whose image range holds the index number itself.
    for (const PickerPanel &panel : kPickerPanels) {
        if (panel.category > 0 && index >= panel.firstImage && index <= panel.lastImage)
            return panel.category;
    }
    return 0;
}

ProfileSearch::ProfileSearch(const QString &profilesPop, const Translate &translate)
{
    // Maps each category to its English title; the category-0 panels have none.
    QHash<int, QString> titles;
    for (const PickerPanel &panel : kPickerPanels) {
        if (panel.category > 0)
            titles.insert(panel.category, QString::fromLatin1(panel.title));
    }
    for (int k = 1; k <= kLastProfile; ++k) {
        const auto name = profileDisplayName(k);
        if (!name)
            continue;
        Entry entry;
        entry.shown.index = k;
        entry.shown.name = translate(QStringLiteral("Profiles"), *name);
        entry.shown.category = categoryOfProfile(k);
        const QString title = titles.value(entry.shown.category);
        entry.shown.categoryTitle = title.isEmpty() ? QString() : translate(QStringLiteral("Texts"), title);

        // Both the English and the shown texts go into the words, so a query in either language
        // matches.
        QStringList texts{*name, entry.shown.name, profileExtension(*name), title, entry.shown.categoryTitle};
        if (const auto lines = readProfileLines(profilesPop, k)) {
            for (const QString &encoder : encodersIn(lines->formatOpt.value_or(QString())))
                texts << encoder << codecWords(encoder);
            texts += profileLineTokens(lines->frameSizes.value_or(QString()));
        }
        entry.extension = normalised(profileExtension(*name));
        // Each text is split at blanks, and each word is normalised and ended with '|'. Since a
        // normalised term holds no '|', a term matches only inside one word, but as a substring:
        // "mp" finds "mp4".
        for (const QString &text : std::as_const(texts)) {
            for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
                entry.words += normalised(word) + u'|';
        }
        m_entries.append(entry);
    }
}

QList<FoundProfile> ProfileSearch::find(const QString &query) const
{
    QStringList terms;
    for (const QString &word : query.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        // Words that normalise to nothing, such as a lone "-", are dropped.
        if (const QString term = normalised(word); !term.isEmpty())
            terms.append(term);
    }
    QList<FoundProfile> found;
    if (terms.isEmpty())
        return found;
    // Someone who types "mp3" most likely wants an MP3 file, not one of the
    // videos whose sound is MP3: the profiles of a named extension lead.
    QList<FoundProfile> others;
    for (const Entry &entry : m_entries) {
        const bool all =
            std::all_of(terms.begin(), terms.end(), [&](const QString &term) { return entry.words.contains(term); });
        if (all)
            (terms.contains(entry.extension) ? found : others).append(entry.shown);
    }
    return found + others;
}

}  // namespace tw
