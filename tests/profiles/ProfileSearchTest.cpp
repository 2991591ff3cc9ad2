// SPDX-License-Identifier: GPL-2.0-or-later
#include "profiles/ProfileSearch.h"
#include "TestSupport.h"
#include "profiles/ProfileCatalog.h"
#include "profiles/ProfilesPop.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// Keeps the indexes in result order, so an exact comparison checks the ranking as well as the
// membership.
QList<int> indexes(const QList<FoundProfile> &found)
{
    QList<int> list;
    for (const FoundProfile &f : found)
        list.append(f.index);
    return list;
}

// Searches the shipped profiles.pop. The translator looks up "section/key" in the hash and falls
// back to the key itself, so an empty hash leaves every text in English.
ProfileSearch shippedSearch(const QHash<QString, QString> &translations = {})
{
    return ProfileSearch(profilesPopPath(test::appFolder()),
                         [translations](const QString &section, const QString &key) {
                             return translations.value(section + u'/' + key, key);
                         });
}

}  // namespace

// When a case has a non-empty exactly list, the whole ordered result must equal it. The contains
// and excludes lists only check membership. This lets the blank query and the unmatched query show
// that they do not return profile 135.
TEST(ProfileSearch, FindsByNameExtensionDeviceAndCodec)
{
    const ProfileSearch search = shippedSearch();
    const struct {
        const char *query;
        QList<int> exactly;  // empty: see contains
        QList<int> contains;
        QList<int> excludes;
    } cases[] = {
        // Codecs, however they are written; only the options name x265.
        {"hevc", {135}, {}, {}},
        {"x265", {135}, {}, {}},
        {"H.265", {135}, {}, {}},
        {"h265", {135}, {}, {}},
        {"av1", {136, 137}, {}, {}},
        {"webm", {137, 138}, {}, {}},
        {"VP9 opus", {138}, {}, {}},
        {"opus", {}, {136, 137, 138, 140}, {135, 139}},
        {"flac", {141}, {}, {}},
        // Profiles without a picture are found like any other.
        {"aiff", {22}, {}, {}},
        {"ac3 dolby", {}, {16}, {27}},
        {"m4a", {23}, {}, {}},
        {"MP2", {}, {24}, {27}},
        // Device and category words, across profiles that do not name them.
        {"xbox 360 wmv", {60, 61}, {}, {}},
        {"current", {135, 136, 137, 138, 139, 140, 141}, {}, {}},
        {"ipod mpeg-4", {}, {27, 28, 29, 31}, {33, 41}},
        // Frame sizes, with an x or a multiplication sign.
        {"320x240", {}, {4, 5}, {22, 135}},
        {"320\327240 mpeg-4", {}, {4, 5, 27}, {17, 22}},
        {"ipod 320x240 avc", {}, {28}, {27, 29}},
        {"  ", {}, {}, {135}},
        {"nothing-like-this", {}, {}, {135}},
    };
    for (const auto &c : cases) {
        const QList<int> found = indexes(search.find(QString::fromLatin1(c.query)));
        if (!c.exactly.isEmpty()) {
            EXPECT_EQ(found, c.exactly) << c.query;
        }
        for (int k : c.contains)
            EXPECT_TRUE(found.contains(k)) << c.query << " " << k;
        for (int k : c.excludes)
            EXPECT_FALSE(found.contains(k)) << c.query << " " << k;
    }
}

// Even though a codec word like "mp3" also matches profiles with other extensions, the profile
// whose extension is that word must rank first.
TEST(ProfileSearch, TheProfilesOfANamedExtensionComeFirst)
{
    const ProfileSearch search = shippedSearch();
    // MP3 sound is also in the Flash videos, AC3 in the AVIs, and so on.
    const struct {
        const char *query;
        int first;
    } cases[] = {{"mp3", 17}, {"ac3", 16}, {"aac", 15}, {"ipod mp3", 33}, {"avi", 2}};
    for (const auto &c : cases) {
        const QList<FoundProfile> found = search.find(QString::fromLatin1(c.query));
        ASSERT_FALSE(found.isEmpty()) << c.query;
        EXPECT_EQ(found.first().index, c.first) << c.query;
    }
}

// Every named profile must turn up when its own full display name is searched, with a category
// above zero and a non-empty category title.
TEST(ProfileSearch, ReachesEveryNamedProfileAndTellsItsCategory)
{
    const ProfileSearch search = shippedSearch();
    for (int k = 1; k <= kLastProfile; ++k) {
        const auto name = profileDisplayName(k);
        if (!name)
            continue;
        const QList<FoundProfile> found = search.find(*name);
        const auto it = std::find_if(found.begin(), found.end(), [k](const FoundProfile &f) { return f.index == k; });
        ASSERT_NE(it, found.end()) << k;
        EXPECT_GT(it->category, 0) << k;
        EXPECT_FALSE(it->categoryTitle.isEmpty()) << k;
    }
    const QList<FoundProfile> flac = search.find(QStringLiteral("flac"));
    ASSERT_EQ(flac.size(), 1);
    EXPECT_EQ(flac.front().category, 14);
    EXPECT_EQ(flac.front().categoryTitle, QStringLiteral("Current Formats"));
    // categoryOfProfile gives 0 for an index with no profile, such as the picker's arrow number
    // 134.
    EXPECT_EQ(categoryOfProfile(16), 2);  // AC-3: an audio format without a picture
    EXPECT_EQ(categoryOfProfile(27), 3);  // on pl_ipod, outside the picker's opening ranges
    EXPECT_EQ(categoryOfProfile(102), 1);  // a container sub-menu of general video
    EXPECT_EQ(categoryOfProfile(134), 0);
}

// Translations are keyed "Profiles/<English name>" for names and "Texts/<title>" for category
// titles. Results show the translated texts.
TEST(ProfileSearch, ShowsAndFindsTheTranslatedNames)
{
    const ProfileSearch search = shippedSearch({
        {"Profiles/FLAC - Free Lossless Audio(*.flac)", QString::fromUtf8("FLAC - Verlustfreies Audio(*.flac)")},
        {"Texts/Current Formats", QStringLiteral("Aktuelle Formate")},
    });
    const QList<FoundProfile> found = search.find(QStringLiteral("verlustfrei"));
    ASSERT_EQ(indexes(found), QList<int>{141});
    EXPECT_EQ(found.front().name, QStringLiteral("FLAC - Verlustfreies Audio(*.flac)"));
    EXPECT_EQ(found.front().categoryTitle, QStringLiteral("Aktuelle Formate"));
    // The English words still find it.
    EXPECT_EQ(indexes(search.find(QStringLiteral("lossless aktuelle"))), QList<int>{141});
}

TEST(ProfileSearch, WithoutProfilesPopTheNamesAreStillSearched)
{
    // When profiles.pop cannot be read, names are still searched. Words that appear only in the
    // options, such as x265, then find nothing.
    const ProfileSearch search(QStringLiteral("/nonexistent/profiles.pop"),
                               [](const QString &, const QString &key) { return key; });
    EXPECT_EQ(indexes(search.find(QStringLiteral("aiff"))), QList<int>{22});
    EXPECT_TRUE(search.find(QStringLiteral("x265")).isEmpty());
}
