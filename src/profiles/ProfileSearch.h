// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace tw {

// One named profile as the picker's search finds and lists it.
struct FoundProfile {
    int index = -1;
    QString name;  // as shown: lug.ini [Profiles] where it has the name
    int category = 0;  // the picker category it belongs to, 0 for none
    QString categoryTitle;  // as shown: lug.ini [Texts]
};

// The search over every named profile, those without a picture among them:
// a query matches a profile when each of its words is found in the profile's
// name (English or as shown), its extension, its category or device, a
// codec its options name, or one of its frame sizes. Letter case, blanks and
// punctuation do not count, and "×" reads as "x", so "h265", "H.265" and
// "hevc" find the same profile, and "320×240" those offering 320x240.
class ProfileSearch {
public:
    // section and key of lug.ini; gives the key itself where there is none.
    using Translate = std::function<QString(const QString &section, const QString &key)>;

    // Reads the codecs from each profile's options in profilesPop; without
    // the file the codecs are not searched.
    ProfileSearch(const QString &profilesPop, const Translate &translate);

    // In catalog order, those whose file extension is a word of the query
    // first; nothing for a query without words.
    QList<FoundProfile> find(const QString &query) const;

private:
    struct Entry {
        FoundProfile shown;
        QString words;  // normalised texts, each ended by '|'
        QString extension;  // normalised: "mp3"
    };
    QList<Entry> m_entries;
};

// The category whose panel shows the profile's picture (the general videos
// for the container sub-menus), else the category whose range of the picker
// holds it; 0 for none.
int categoryOfProfile(int index);

// The words a codec option value stands for: "libx265" gives "H.265 HEVC".
QString codecWords(const QString &encoder);

}  // namespace tw
