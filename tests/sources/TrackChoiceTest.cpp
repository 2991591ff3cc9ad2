// SPDX-License-Identifier: GPL-2.0-or-later
#include "sources/TrackChoice.h"
#include "DvdFixtures.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace tw::test;

TEST(TrackText, IdAndLabel)
{
    struct Case {
        const char *description;
        const char *id;
        const char *label;
    } cases[] = {
        {"English AC3 2ch 48000Hz (0x80)", "0x80", "English AC3 2ch 48000Hz "},
        {"German MPEG1 2ch 48000Hz (0xC0)", "0xC0", "German MPEG1 2ch 48000Hz "},
        {"English (0x20)", "0x20", "English "},
        {"no id at all", "0", ""},
        {"", "0", ""},
        {"(x)", "(x", ""},
        {"odd) (0x81)", "odd", "odd) "},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(trackId(QString::fromUtf8(c.description)), QString::fromUtf8(c.id)) << c.description;
        EXPECT_EQ(trackLabel(QString::fromUtf8(c.description)), QString::fromUtf8(c.label)) << c.description;
    }
}

namespace {

struct Tracks : ::testing::Test {
    JobList jobs;
    SharedState state;
    FakeIfoFiles fakes;
    TitleReader reader{jobs, state, fakes.opener()};
    TrackChoice choice{jobs, state, reader};

    void SetUp() override
    {
        // Three audio and two subpicture streams, then a title set with one
        // audio stream and none.
        fakes.files[QStringLiteral("VTS_01_0.IFO")] = fakeIfo(
            {fakeChain(20, {{0, 3000, 20}}), fakeChain(20, {{4000, 8000, 20}}), fakeChain(20, {{9000, 12000, 20}})}, 3,
            2);
        fakes.files[QStringLiteral("VTS_02_0.IFO")] = fakeIfo({fakeChain(20, {{0, 3000, 20}})}, 1, 0);
        reader.addIfoFiles({QStringLiteral("VTS_01_0.IFO"), QStringLiteral("VTS_02_0.IFO")});
        ASSERT_EQ(jobs.count(), 4);
    }
};

}  // namespace

TEST_F(Tracks, ListsTheStreamsOfTheRowsIfo)
{
    const std::optional<TrackChoice::Lists> first = choice.showRowTracks(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->audioItems,
              (QStringList{"English AC3 6ch 48000Hz ", "German AC3 6ch 48000Hz ", "French AC3 6ch 48000Hz "}));
    EXPECT_EQ(first->audioIndex, 0);
    EXPECT_EQ(first->subtitleItems, (QStringList{"No Subtitle", "English ", "German "}));
    EXPECT_EQ(first->subtitleIndex, 0);
    EXPECT_EQ(choice.trackTexts[2], "French AC3 6ch 48000Hz (0x82)");
    EXPECT_EQ(choice.trackTexts[100], "");
    EXPECT_EQ(choice.trackTexts[102], "German (0x21)");

    const std::optional<TrackChoice::Lists> other = choice.showRowTracks(3);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->audioItems, QStringList{"English AC3 6ch 48000Hz "});
    EXPECT_EQ(other->subtitleItems, QStringList{"No Subtitle"});

    EXPECT_FALSE(choice.showRowTracks(4));
}

TEST_F(Tracks, AChoiceIsRememberedPerRowAndWritesTheIds)
{
    choice.showRowTracks(2);
    choice.chooseAudio(2, 1);
    choice.chooseSubtitle(2, 2);
    EXPECT_EQ(jobs.convertInfos()[2].audioid, "0x81");
    EXPECT_EQ(jobs.convertInfos()[2].subid, "0x21");
    EXPECT_EQ(jobs.convertInfos()[1].audioid, "0x80");

    EXPECT_EQ(choice.rowClicked(0).tracks->audioIndex, 0);
    const TrackChoice::Click back = choice.rowClicked(2);
    EXPECT_EQ(back.tracks->audioIndex, 1);
    EXPECT_EQ(back.tracks->subtitleIndex, 2);

    choice.chooseSubtitle(2, 0);
    EXPECT_EQ(jobs.convertInfos()[2].subid, "0");
    EXPECT_EQ(jobs.subtitleChoice[2], 0);

    // Out-of-range items (an emptied list reports -1) change nothing.
    choice.chooseAudio(2, -1);
    choice.chooseAudio(9, 0);
    EXPECT_EQ(jobs.audioChoice[2], 1);
}

TEST_F(Tracks, TheListClick)
{
    jobs.setChecked(1, false);
    const TrackChoice::Click click = choice.rowClicked(1);
    EXPECT_TRUE(click.handled);
    EXPECT_EQ(click.previewRow, 1);
    // The length that converts: the title less what lies before its start.
    EXPECT_EQ(click.alltime, "00:00:18");
    EXPECT_EQ(click.beginTime, "00:00:00");
    EXPECT_EQ(click.endTime, "00:00:18");
    ASSERT_TRUE(click.tracks);
    EXPECT_EQ(reader.titleChecks, (QList<bool>{true, false, true, true}));

    EXPECT_EQ(choice.rowClicked(-1).previewRow, -1);
    EXPECT_TRUE(choice.rowClicked(-1).handled);

    state.setPreviewing(true);
    EXPECT_FALSE(choice.rowClicked(2).handled);
    state.setPreviewing(false);

    // File rows: the times and the preview row, never the track lists; a
    // choice made then changes no job.
    state.setFileMode(true);
    const TrackChoice::Click file = choice.rowClicked(0);
    EXPECT_EQ(file.previewRow, 0);
    EXPECT_FALSE(file.tracks);
    choice.chooseAudio(0, 2);
    EXPECT_EQ(jobs.convertInfos()[0].audioid, "0x80");
    EXPECT_EQ(jobs.audioChoice[0], 0);
}

// A Matroska profile offers every audio track and each subtitle as a stream;
// a row keeps what it took under one when the profile changes, and its lists
// still say so.
TEST_F(Tracks, AMatroskaProfileOffersEveryAudioTrackAndSubtitleStreams)
{
    choice.tracksOffered = true;
    const std::optional<TrackChoice::Lists> offered = choice.showRowTracks(1);
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->audioItems.last(), "All audio tracks");
    EXPECT_EQ(offered->subtitleItems,
              (QStringList{"No Subtitle", "English ", "German ", "English (as a track)", "German (as a track)"}));
    // A title set with one audio stream and no subtitle has nothing more.
    EXPECT_EQ(choice.showRowTracks(3)->audioItems, QStringList{"English AC3 6ch 48000Hz "});
    EXPECT_EQ(choice.showRowTracks(3)->subtitleItems, QStringList{"No Subtitle"});

    choice.showRowTracks(1);
    choice.chooseAudio(1, 1);
    choice.chooseAudio(1, 3);
    choice.chooseSubtitle(1, 4);
    const DiscJob &taken = jobs.convertInfos()[1];
    EXPECT_TRUE(taken.allaudio);
    EXPECT_EQ(taken.audioid, "0x81");  // the first of the tracks
    EXPECT_TRUE(taken.subtrack);
    EXPECT_EQ(taken.subid, "0x21");

    choice.tracksOffered = false;
    const std::optional<TrackChoice::Lists> kept = choice.showRowTracks(1);
    EXPECT_EQ(kept->audioIndex, 3);
    EXPECT_EQ(kept->audioItems.size(), 4);
    EXPECT_EQ(kept->subtitleIndex, 4);
    EXPECT_EQ(kept->subtitleItems.at(4), "German (as a track)");
    EXPECT_EQ(choice.showRowTracks(2)->audioItems.size(), 3);
    // Not offered, not taken.
    choice.chooseAudio(2, 3);
    choice.chooseSubtitle(2, 3);
    EXPECT_FALSE(jobs.convertInfos()[2].allaudio);
    EXPECT_FALSE(jobs.convertInfos()[2].subtrack);

    // Back to one stream burned in.
    choice.chooseAudio(1, 0);
    choice.chooseSubtitle(1, 1);
    EXPECT_FALSE(taken.allaudio);
    EXPECT_EQ(taken.audioid, "0x80");
    EXPECT_FALSE(taken.subtrack);
    EXPECT_EQ(taken.subid, "0x20");

    // The other view keeps the choices.
    choice.tracksOffered = true;
    choice.chooseAudio(1, 3);
    choice.chooseSubtitle(1, 3);
    choice.toggleTitleView();
    choice.toggleTitleView();
    EXPECT_TRUE(jobs.convertInfos()[1].allaudio);
    EXPECT_TRUE(jobs.convertInfos()[1].subtrack);
    EXPECT_EQ(jobs.convertInfos()[1].subid, "0x20");
}
