// SPDX-License-Identifier: GPL-2.0-or-later
#include "TestSupport.h"
#include "jobs/JobList.h"
#include "jobs/SharedState.h"
#include "platform/IniFile.h"
#include "profiles/ProfileCatalog.h"
#include "profiles/ProfileSelection.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// Builds a job row with only its title set; the other fields keep their defaults, which is enough
// for the estimate test to append a job.
JobList::Row titled(const char *title)
{
    JobList::Row row;
    row.title = QString::fromLatin1(title);
    return row;
}

}  // namespace

namespace {

// Runs the selection on the shipped profiles.pop and a fresh choices file.
class Selection : public ::testing::Test {
protected:
    // Every fixture gets a fresh temporary folder, so choices stored by one test never reach
    // another.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        state.setAppFolder(test::appFolder());
        // The shipped profiles.pop must exist; if it is missing, every click would fail on the
        // file rather than on the assertion under test.
        ASSERT_TRUE(QFile::exists(state.appFolder() + QLatin1String("/profiles.pop")));
        // The file name matches what choicesFileName gives for the "tarnwick" executable in the
        // settings tests.
        choices = std::make_unique<IniFile>(dir.filePath(QStringLiteral("pro tarnwick.ini")));
        selection.setChoicesIni(choices.get());
        // Set by hand to the value that PersistedSettings::loadSettings leaves after a start,
        // because no settings are loaded here.
        selection.settingsLoaded = true;
        // As the window does: the list's owner writes the sizes.
        QObject::connect(&selection, &ProfileSelection::bitRateChanged, &selection,
                         [this](int kbps) { refreshOutputSizes(jobs, kbps); });
    }

    // A click on the profile's picture.
    void click(int k) { ASSERT_TRUE(selection.choose(k)); }

    // Points the selection at a profiles file written for one test. The QFile closes and flushes
    // when pop leaves scope at the end of this call, so the text is on disk before the test
    // applies a profile.
    void writePop(const QByteArray &text)
    {
        QFile pop(dir.filePath(QStringLiteral("profiles.pop")));
        ASSERT_TRUE(pop.open(QIODevice::WriteOnly));
        pop.write(text);
        selection.setProfilesPopPath(pop.fileName());
    }

    QTemporaryDir dir;
    SharedState state;
    SettingsLists lists;
    JobList jobs;
    // Takes references to state and lists, which are declared above it and are therefore
    // constructed first.
    ProfileSelection selection{state, lists};
    // Owns the choices file; the selection is given only its raw pointer in SetUp.
    std::unique_ptr<IniFile> choices;
};

}  // namespace

// With no section for profile 7 in the empty choices file, each list takes its default index:
// frame size 1, video and audio quality step 2, and Stereo, the second of two channel entries.
TEST_F(Selection, DefaultsWhenNothingIsStored)
{
    click(7);
    EXPECT_EQ(selection.profileName, QStringLiteral("WMV-Windows Media Video(*.wmv)"));
    EXPECT_EQ(lists.frameSize.selected, 1);
    EXPECT_EQ(lists.videoQuality.selected, 2);
    EXPECT_EQ(lists.audioQuality.selected, 2);
    EXPECT_EQ(lists.channel.entries, (QStringList{"Mono", "Stereo"}));
    EXPECT_EQ(lists.channel.selected, 1);
    EXPECT_TRUE(selection.formatopt.contains(QLatin1String("wmv2")));
    EXPECT_EQ(selection.appliedProfile, 7);
}

// Each row gives a profile and the crf that formatOptions appends at quality steps 2, 0 and 4. For
// 135, step 2 ends " -crf 28 ", step 0 ends " -crf 22 " and step 4 ends " -crf 34 ". Step 0 always
// has the lowest crf of the three.
TEST_F(Selection, CurrentFormatsChooseAConstantQualityPerStep)
{
    const struct {
        int k;
        const char *crfAtNormal;
        const char *crfAtHighest;
        const char *crfAtLowest;
    } cases[] = {{135, "28", "22", "34"},
                 {136, "35", "25", "46"},
                 {137, "35", "25", "46"},
                 {138, "32", "24", "40"},
                 {139, "20", "16", "26"}};
    for (const auto &c : cases) {
        click(c.k);
        EXPECT_EQ(lists.frameSize.text(), QStringLiteral("1280x720")) << c.k;
        EXPECT_EQ(lists.videoQuality.selected, 2) << c.k;
        // The base options switch off the target bit rate, so the appended crf alone sets the
        // quality.
        EXPECT_TRUE(selection.formatopt.contains(QLatin1String("-b:v 0"))) << c.k;
        EXPECT_TRUE(selection.formatOptions(2).endsWith(QStringLiteral(" -crf %1 ").arg(QLatin1String(c.crfAtNormal))))
            << c.k;
        EXPECT_TRUE(selection.formatOptions(0).endsWith(QStringLiteral(" -crf %1 ").arg(QLatin1String(c.crfAtHighest))))
            << c.k;
        EXPECT_TRUE(selection.formatOptions(4).endsWith(QStringLiteral(" -crf %1 ").arg(QLatin1String(c.crfAtLowest))))
            << c.k;
    }
    // The other profiles' options stay as profiles.pop gives them.
    click(125);
    // Profile 125 is outside the table, and formatOptions returns the base options with no crf
    // added.
    EXPECT_EQ(selection.formatOptions(2), selection.formatopt);
    click(140);
    EXPECT_FALSE(lists.frameSize.enabled);
    EXPECT_EQ(lists.videoQuality.text(), QStringLiteral("No Video"));
    // With "No Video" selected, the step passed in adds nothing either.
    EXPECT_EQ(selection.formatOptions(lists.videoQuality.selected), selection.formatopt);
}

// Each profile keeps its own size, quality and channel choices in its own section of the choices
// file. Leaving a profile writes them, and coming back reads them.
TEST_F(Selection, CurrentFormatsKeepTheirOwnChoices)
{
    click(138);
    lists.frameSize.select(3);
    lists.videoQuality.select(0);
    click(141);
    EXPECT_EQ(lists.channel.entries, (QStringList{"Mono", "Stereo"}));
    lists.audioQuality.select(0);
    click(136);
    // The channel list is rebuilt on every click, so its size follows the profile just applied.
    EXPECT_EQ(lists.channel.entries.size(), 3);  // Matroska carries six channels
    click(138);
    EXPECT_EQ(lists.frameSize.text(), QStringLiteral("1920x1080"));
    EXPECT_EQ(lists.videoQuality.selected, 0);
    // Step 0 on profile 138 matches the table above: crf 24.
    EXPECT_TRUE(selection.formatOptions(lists.videoQuality.selected).endsWith(QLatin1String(" -crf 24 ")));
    click(141);
    EXPECT_EQ(lists.audioQuality.selected, 0);
    // -9 is only a fallback that no real choice equals, so a missing key fails the check.
    EXPECT_EQ(choices->readInt(QStringLiteral("138"), QStringLiteral("size"), -9), 3);
}

// Leaving profile 27 writes its four list choices under section "27", and returning to it selects
// them again.
TEST_F(Selection, ChoicesComeBackAfterVisitingAnotherProfile)
{
    click(27);
    lists.frameSize.select(2);
    lists.videoQuality.select(0);
    lists.audioQuality.select(4);
    lists.channel.select(0);
    click(125);
    EXPECT_EQ(choices->readInt(QStringLiteral("27"), QStringLiteral("video bitrate"), -9), 0);
    click(27);
    EXPECT_EQ(lists.frameSize.selected, 2);
    EXPECT_EQ(lists.videoQuality.selected, 0);
    EXPECT_EQ(lists.audioQuality.selected, 4);
    EXPECT_EQ(lists.channel.selected, 0);

    // A typed size is no choice: nothing is stored for the profile left.
    lists.frameSize.selected = -1;
    lists.frameSize.editText = QStringLiteral("300x200");
    lists.audioQuality.select(1);
    click(125);
    EXPECT_EQ(choices->readInt(QStringLiteral("27"), QStringLiteral("audio bitrate"), -9), 4);
}

// An audio profile disables the size and quality boxes. It adds a sixth quality entry, "No Video",
// selects it and stores "*" as the first video rate.
TEST_F(Selection, AudioProfilesHaveNoVideoUntilAVideoProfileIsApplied)
{
    click(17);
    EXPECT_FALSE(lists.frameSize.enabled);
    EXPECT_FALSE(lists.videoQuality.enabled);
    EXPECT_EQ(lists.videoQuality.entries.size(), 6);
    EXPECT_EQ(lists.videoQuality.text(), QStringLiteral("No Video"));
    EXPECT_EQ(selection.videoRates[0], QStringLiteral("*"));
    // The quality list still has six entries afterwards, so the "No Video" entry is not added
    // twice.
    click(18);  // a second audio profile adds no second "No Video"
    EXPECT_EQ(lists.videoQuality.entries.size(), 6);
    // A video profile drops the extra entry, returns to five steps with step 2 selected and
    // enables both boxes again. The channel names appear as the profile lists them, including the
    // leading space in " Mono".
    click(125);
    EXPECT_TRUE(lists.frameSize.enabled);
    EXPECT_TRUE(lists.videoQuality.enabled);
    EXPECT_EQ(lists.videoQuality.entries.size(), 5);
    EXPECT_EQ(lists.videoQuality.selected, 2);
    EXPECT_EQ(lists.channel.entries, (QStringList{" Mono", "Stereo", "6 Channel"}));
    click(118);
    EXPECT_EQ(lists.channel.entries.size(), 2);

    // Only the audio keys are stored for an audio-only profile.
    click(17);
    click(27);
    EXPECT_EQ(choices->sectionKeys(QStringLiteral("17")), (QStringList{"audio bitrate", "Channel"}));
}

// Disc profile 114 fills the size list with PAL and NTSC and enables it, even though the audio
// profile before it had disabled it. The quality and channel boxes stay disabled. The bit rate is
// checked against a fixed figure.
TEST_F(Selection, DiscFormatsListPalAndNtscWithTheOtherListsDisabled)
{
    click(17);
    click(114);
    EXPECT_EQ(lists.frameSize.entries, (QStringList{"PAL", "NTSC"}));
    EXPECT_EQ(lists.frameSize.text(), QStringLiteral("PAL"));
    EXPECT_TRUE(lists.frameSize.enabled);  // PAL and NTSC are offered, whatever the audio profile left
    EXPECT_FALSE(lists.videoQuality.enabled);
    EXPECT_FALSE(lists.audioQuality.enabled);
    EXPECT_FALSE(lists.channel.enabled);
    EXPECT_EQ(selection.profileBitRate(), 3222);
}

// Index 134 has no name. Applying it updates appliedProfile but keeps the name of 27, and leaving
// it writes nothing.
TEST_F(Selection, UnnamedIndexKeepsTheNameAndStoresNothing)
{
    click(27);
    click(134);
    EXPECT_EQ(selection.appliedProfile, 134);
    EXPECT_EQ(selection.profileName, *profileDisplayName(27));
    click(52);
    // Profile 52 was only entered and never left, so nothing has been written for it yet.
    EXPECT_TRUE(choices->sectionKeys(QStringLiteral("52")).isEmpty());
    EXPECT_TRUE(choices->sectionKeys(QStringLiteral("134")).isEmpty());

    // Applied before any named profile, the extension is empty.
    SharedState fresh;
    fresh.setAppFolder(test::appFolder());
    fresh.setChosenProfile(134);
    ProfileSelection first{fresh, lists};
    ASSERT_TRUE(first.applyProfile(134));
    EXPECT_EQ(first.extension(), QString());
    EXPECT_EQ(first.formatopt, QString());
}

TEST_F(Selection, SizesAndRatesFromTheFileAndTheEstimateFollows)
{
    // Each profile takes four lines: a label, frame sizes, video rates and options. Profile 1's
    // size line drops the trailing one-character token "a", and its rates, ascending in the file,
    // are held highest first.
    writePop("label\n320x240 640x480 a\n300 500 800 1000 1500\n -f mp4 \n"
             "label\n 320x240\n*\n\n");
    SourceInfo info;
    info.duration = QStringLiteral("00:01:00");
    // A one-minute job gives the estimate something to fill. Its OutputSize cell is rewritten
    // through the bitRateChanged connection made in SetUp.
    jobs.append(titled("clip"), info, JobSpan{});

    state.setChosenProfile(1);
    ASSERT_TRUE(selection.applyProfile(1));
    EXPECT_EQ(lists.frameSize.entries, (QStringList{"320x240", "640x480"}));
    EXPECT_EQ(selection.videoRates, (VideoRates{"1500", "1000", "800", "500", "300"}));
    EXPECT_EQ(selection.formatopt, QStringLiteral(" -f mp4 "));
    // 60 is the job's one-minute duration in seconds.
    EXPECT_EQ(jobs.cell(0, JobList::OutputSize), formatSizeMb(selection.profileBitRate(), 60));

    // A frame-size line with a leading space lists nothing: "No Video".
    state.setChosenProfile(2);
    ASSERT_TRUE(selection.applyProfile(2));
    EXPECT_EQ(lists.frameSize.entries, (QStringList{"No Video"}));
    EXPECT_FALSE(lists.frameSize.enabled);
    EXPECT_EQ(lists.videoQuality.entries.last(), QStringLiteral("No Video"));
}

// When the profiles file is missing, applyProfile fails after the name has already changed. The
// lists and appliedProfile stay as profile 27 left them.
TEST_F(Selection, MissingFileLeavesTheListsAsTheyWere)
{
    click(27);
    const QStringList sizes = lists.frameSize.entries;
    selection.setProfilesPopPath(dir.filePath(QStringLiteral("missing.pop")));
    state.setChosenProfile(7);
    EXPECT_FALSE(selection.applyProfile(7));
    EXPECT_EQ(selection.profileName, *profileDisplayName(7));
    EXPECT_EQ(lists.frameSize.entries, sizes);
    EXPECT_EQ(selection.appliedProfile, 27);
}

// Each row pairs a profile with the category expected in the shared state and in the profileShown
// signal. The lambda keeps the category from the latest emission.
TEST_F(Selection, AChoiceMakesTheProfileCurrentWithTheBadgeOfItsCategory)
{
    const struct {
        int profile, category;
    } cases[] = {{8, 1}, {15, 2}, {17, 2}, {27, 3}, {53, 7}, {69, 9}, {110, 1}, {114, 1}, {127, 1}, {137, 14}};
    int shownCategory = -1;
    QObject::connect(&selection, &ProfileSelection::profileShown,
                     [&](const QString &, int category) { shownCategory = category; });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.profile);
        click(c.profile);
        EXPECT_EQ(state.chosenProfile(), c.profile);
        EXPECT_EQ(state.chosenCategory(), c.category);
        EXPECT_EQ(shownCategory, c.category);
        EXPECT_EQ(selection.appliedProfile, c.profile);
    }
}

// For each disc profile in turn, audio profile 17 first turns the size box off. The disc profile
// must then bring back PAL and NTSC with the box enabled and remove the "No Video" step that 17
// added.
TEST_F(Selection, DiscFormatsOfferPalAndNtscWhateverCameBefore)
{
    for (const int disc : {112, 113, 114}) {
        SCOPED_TRACE(disc);
        click(17);  // an audio profile turns the size box off
        ASSERT_FALSE(lists.frameSize.enabled);
        click(disc);
        EXPECT_EQ(lists.frameSize.entries, (QStringList{"PAL", "NTSC"}));
        EXPECT_TRUE(lists.frameSize.enabled);
        EXPECT_EQ(lists.videoQuality.entries.size(), 5);  // no "No Video" left over
        EXPECT_FALSE(lists.videoQuality.enabled);
    }
}
