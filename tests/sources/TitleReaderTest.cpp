// SPDX-License-Identifier: GPL-2.0-or-later
#include "sources/TitleReader.h"
#include "DvdFixtures.h"
#include "EncoderRun.h"
#include "platform/TimeText.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tw;
using namespace tw::test;

namespace {

// The two fixture IFO files are also opened directly, so expectations can name the same sectors
// and cells the reader sees.
struct ReaderOnFixtures : ::testing::Test {
    JobList jobs;
    SharedState state;
    TitleReader reader{jobs, state};
    IfoContents set1;
    IfoContents set2;

    void SetUp() override
    {
        // ASSERT in SetUp stops the test before any expectation runs if either fixture cannot be
        // opened.
        const std::optional<IfoFile> first = ifoOpen(discIfo(1)), second = ifoOpen(discIfo(2));
        ASSERT_TRUE(first && second);
        set1 = first->contents();
        set2 = second->contents();
    }

    // Title set 1 is read before set 2, so set 2's rows come after set 1's.
    void readBoth()
    {
        ASSERT_TRUE(reader.readIfo(discIfo(1)));
        ASSERT_TRUE(reader.readIfo(discIfo(2)));
    }
    // Row titles in row order; chapter rows carry the two-space indent that the expectations spell
    // out.
    QStringList captions() const
    {
        QStringList out;
        for (int r = 0; r < jobs.count(); ++r)
            out.append(jobs.row(r).title);
        return out;
    }
    QList<bool> ticks() const
    {
        QList<bool> out;
        for (int r = 0; r < jobs.count(); ++r)
            out.append(jobs.isChecked(r));
        return out;
    }
};

}  // namespace

TEST_F(ReaderOnFixtures, TitlesViewLeavesOutShortAndDuplicateTitles)
{
    readBoth();
    // Title 2 (4 s) and title 4 (the sectors of title 3) are left out.
    EXPECT_EQ(captions(), (QStringList{"Title_01", "Title_02", "Title_03"}));
    // Reading an IFO takes the shared state out of file mode.
    EXPECT_FALSE(state.fileMode());

    const QList<IfoCell> &t1 = set1.chains[0].cells;
    const DiscJob &c0 = jobs.convertInfos()[0];
    // The first cell of more than 8 seconds is the third; 300 sectors in.
    EXPECT_EQ(c0.beginlba, int(t1[2].firstSector + 300));
    EXPECT_EQ(c0.endlba, int(t1[2].lastSector));
    EXPECT_EQ(c0.audioid, "0x80");
    EXPECT_EQ(c0.subid, "0");
    EXPECT_EQ(c0.ifopath, discIfo(1));
    // 13 s less the first two cells' 3.6 s and 300 of the third's 3460
    // sectors (0.8 s): 8 s.
    EXPECT_EQ(c0.seconds, 8);
    EXPECT_EQ(c0.begintime, 0);
    EXPECT_EQ(c0.endtime, 8);
    // A JobSpan holds begin and end sector, begin and end second, and whether the row is a title.
    // The span starts at the same shifted sector as the DiscJob.
    EXPECT_EQ(jobs.jobSpans()[0], (JobSpan{c0.beginlba, int(t1[2].lastSector), 0, 8, 1}));

    // Without a long cell a title starts at its own first sector.
    const IfoCell &t3 = set1.chains[2].cells[0];
    EXPECT_EQ(jobs.convertInfos()[1].beginlba, int(t3.firstSector));
    EXPECT_EQ(jobs.convertInfos()[1].endlba, int(t3.lastSector));
    EXPECT_EQ(jobs.convertInfos()[2].ifopath, discIfo(2));
    // The title of set 2 ends at its last cell's last sector.
    EXPECT_EQ(jobs.convertInfos()[2].endlba, int(set2.chains[0].cells.last().lastSector));

    const SourceInfo &info = jobs.origInfos()[0];
    EXPECT_EQ(info.resolution, "720x576");
    EXPECT_EQ(info.duration, "00:00:08");
    EXPECT_EQ(info.videoformat, "MPEG-2 ");
    EXPECT_EQ(info.audioformat, "German ");  // the description with index 1
    // The title of set 2 has no audio description, so its audio format is empty.
    EXPECT_EQ(jobs.origInfos()[2].audioformat, "");

    EXPECT_EQ(jobs.row(0).originalTime, "00:00:08");
    EXPECT_EQ(jobs.row(0).conversionTime, "00:00:08");
    EXPECT_EQ(jobs.row(0).status, "Status");

    // One ifoList entry per IFO read, with firstrow inclusive and lastrow exclusive. Set 1 owns
    // rows 0 and 1 (0, 2) and set 2 owns row 2 (2, 3).
    EXPECT_EQ(reader.ifoList.size(), 2);
    EXPECT_EQ(reader.ifoList[0].firstrow, 0);
    EXPECT_EQ(reader.ifoList[0].lastrow, 2);
    EXPECT_EQ(reader.ifoList[1].firstrow, 2);
    EXPECT_EQ(reader.ifoList[1].lastrow, 3);
    EXPECT_EQ(reader.ifoList[0].audiodesc.size(), 2);
    EXPECT_EQ(reader.ifoList[0].subdesc, QStringList{"English (0x20)"});
    EXPECT_EQ(reader.longestRow(), 0);
}

// A title converts from its first long cell, 300 sectors in: its row's
// length, size estimate and times are those of what converts.
TEST_F(ReaderOnFixtures, ATitleRowIsAsLongAsWhatConverts)
{
    // The size text echoes the seconds, so the OutputSize cell shows exactly the length the row
    // converts.
    reader.sizeText = [](qint64 seconds) { return QString::number(seconds) + " s"; };
    ASSERT_TRUE(reader.readIfo(discIfo(1)));
    const DiscJob &title = jobs.convertInfos()[0];
    ASSERT_EQ(title.beginlba, int(set1.chains[0].cells[2].firstSector + 300));
    // The input names title set 01, the title's begin and end sectors, audio id 0x80, subtitle id
    // 0 and the disc folder. The encoder is capped at the row's conversion time, so the output
    // length checks the row's seconds.
    const QString input =
        QStringLiteral("vts://01*%1*%2*0x80*0*/%3").arg(title.beginlba).arg(title.endlba).arg(dvdFixture("disc"));
    QTemporaryDir out;
    QProcess mydvd;
    mydvd.setProcessChannelMode(QProcess::MergedChannels);
    mydvd.start(mydvdProgram(),
                {"-y", "-i", input, "-s", "160x120", "-t", jobs.row(0).conversionTime, out.filePath("title.mp4")});
    ASSERT_TRUE(mydvd.waitForFinished(120000));
    ASSERT_EQ(mydvd.exitCode(), 0) << mydvd.readAll().constData();
    const double converted =
        ffprobe(out.filePath("title.mp4")).value("format").toObject().value("duration").toString().toDouble();
    // Within 0.7 s, since the converted file's length is a measured double and the row's seconds
    // are whole.
    EXPECT_NEAR(double(title.seconds), converted, 0.7);
    EXPECT_EQ(title.endtime - title.begintime, title.seconds);
    EXPECT_EQ(jobs.jobSpans()[0].endtime - jobs.jobSpans()[0].begintime, title.seconds);
    EXPECT_EQ(jobs.row(0).originalTime, timeText(title.seconds));
    EXPECT_EQ(jobs.origInfos()[0].duration, timeText(title.seconds));
    EXPECT_EQ(jobs.row(0).outputSize, QString::number(title.seconds) + " s");
}

// Title captions number the rows (Title_04 is row 3), while chapter captions keep their cell's
// number, so a cell that gives no row leaves a gap (Chapter_03 after Chapter_01).
TEST_F(ReaderOnFixtures, ChaptersViewListsEveryTitleWithItsChapters)
{
    reader.titlesOnly = false;
    readBoth();
    EXPECT_EQ(captions(),
              (QStringList{"Title_01", "  Chapter_01", "  Chapter_03", "Title_04", "  Chapter_01", "Title_06",
                           "  Chapter_01", "Title_08", "  Chapter_01", "Title_10", "  Chapter_02"}));
    struct Row {
        int row;
        int istitle;
        int begintime;
        int endtime;
        IfoCell from;
        IfoCell to;
    };
    const QList<IfoCell> &t1 = set1.chains[0].cells;
    const QList<IfoCell> &v2 = set2.chains[0].cells;
    const Row expected[] = {
        {0, 1, 0, 13, t1[0], t1[2]},
        {1, 0, 0, 3, t1[0], t1[0]},
        // The 0-second cell gives no row but still counts in the offsets.
        {2, 0, 3, 12, t1[2], t1[2]},
        {3, 1, 0, 4, set1.chains[1].cells[0], set1.chains[1].cells[0]},
        {9, 1, 0, 6, v2[0], v2[1]},
        // The first cell of title set 2 spans fewer than 1000 sectors.
        {10, 0, 1, 5, v2[1], v2[1]},
    };
    for (const Row &e : expected) {
        const JobSpan &span = jobs.jobSpans()[e.row];
        const DiscJob &c = jobs.convertInfos()[e.row];
        // For every checked row, the DiscJob and its span agree on sectors and times, and the
        // seconds are the end time less the begin time.
        EXPECT_EQ(
            span,
            (JobSpan{int(e.from.firstSector), int(e.to.lastSector), e.begintime, e.endtime, std::uint8_t(e.istitle)}))
            << e.row;
        EXPECT_EQ(c.beginlba, span.beginlba) << e.row;
        EXPECT_EQ(c.endlba, span.endlba) << e.row;
        EXPECT_EQ(c.begintime, e.begintime) << e.row;
        EXPECT_EQ(c.endtime, e.endtime) << e.row;
        EXPECT_EQ(c.seconds, e.endtime - e.begintime) << e.row;
    }
    // Row 2 runs from 3 s to 12 s, so it shows 9 s. Chapter rows carry no video format.
    EXPECT_EQ(jobs.row(2).originalTime, "00:00:09");
    EXPECT_EQ(jobs.origInfos()[2].duration, "00:00:09");
    EXPECT_EQ(jobs.origInfos()[2].videoformat, "");
    // In the chapters view, set 2 owns rows 9 and 10, so its exclusive lastrow is 11.
    EXPECT_EQ(reader.ifoList[1].firstrow, 9);
    EXPECT_EQ(reader.ifoList[1].lastrow, 11);
    EXPECT_EQ(reader.longestRow(), 0);
}

// A disc authored with a title that plays two cells of the feature and one
// that plays all of them in another order: only the feature has a row in the
// titles view, every title in the chapters view, and the disc's number still
// finds a title left out.
TEST_F(ReaderOnFixtures, ATitleReplayingPartOfTheFeatureIsListedOnlyWithTheChapters)
{
    const QString ifo = dvdFixture("copies/VIDEO_TS/VTS_01_0.IFO");
    const std::optional<IfoFile> opened = ifoOpen(ifo);
    ASSERT_TRUE(opened);
    const QList<IfoChain> &chains = opened->contents().chains;
    ASSERT_EQ(chains.size(), 3);
    const QList<IfoCell> &cells = chains[0].cells;
    ASSERT_EQ(cells.size(), 5);
    // Chain 1 plays only the last two cells of chain 0, and chain 2 plays all five with cell 3
    // moved first.
    ASSERT_EQ(chains[1].cells, cells.mid(3));
    ASSERT_EQ(chains[2].cells, (QList<IfoCell>{cells[3], cells[0], cells[1], cells[2], cells[4]}));

    ASSERT_TRUE(reader.readIfo(ifo));
    ASSERT_EQ(jobs.count(), 1);
    EXPECT_EQ(jobs.convertInfos()[0].chain, 0);
    // rowTitles gives each row's title number counted from 1, so chain 0 is title 1.
    EXPECT_EQ(reader.ifoList[0].rowTitles, QList<int>{1});
    EXPECT_EQ(captions(), QStringList{"Title_01"});

    // Rebuilding in the chapters view gives a title row for each of the three chains.
    reader.toggleTitleView();
    QList<int> titleChains;
    for (int r = 0; r < jobs.count(); ++r) {
        if (jobs.jobSpans()[r].istitle)
            titleChains.append(jobs.convertInfos()[r].chain);
    }
    EXPECT_EQ(titleChains, (QList<int>{0, 1, 2}));

    // Reading title 2 by number lists it even though the titles view leaves it out. Its 10 s are
    // those of the two cells it plays.
    reader.startDisc();
    ASSERT_EQ(reader.readDiscTitle(ifo, 2), TitleReader::PickOutcome::Read);
    ASSERT_EQ(jobs.count(), 1);
    EXPECT_EQ(reader.ifoList[0].rowTitles, QList<int>{2});
    EXPECT_EQ(jobs.convertInfos()[0].seconds, 10);
    EXPECT_EQ(captions(), QStringList{"Title_02"});
}

TEST_F(ReaderOnFixtures, EachViewKeepsItsOwnTicks)
{
    readBoth();
    // finishDisc returns the row to select, here row 0.
    ASSERT_EQ(reader.finishDisc(), 0);
    jobs.setChecked(1, false);
    // saveChecks stores the ticks of the current view only; the chapters view below still starts
    // fully ticked.
    reader.saveChecks();

    EXPECT_EQ(reader.toggleTitleView(), 0);
    EXPECT_FALSE(reader.titlesOnly);
    ASSERT_EQ(jobs.count(), 11);
    EXPECT_EQ(ticks(), QList<bool>(11, true));
    jobs.setChecked(2, false);
    jobs.setChecked(10, false);
    reader.saveChecks();

    reader.toggleTitleView();
    // Back in the titles view, the unticked row 1 comes back, and set 2 again starts at row 2.
    EXPECT_EQ(ticks(), (QList<bool>{true, false, true}));
    EXPECT_EQ(reader.ifoList[1].firstrow, 2);
    reader.toggleTitleView();
    QList<bool> chapterTicks(11, true);
    chapterTicks[2] = chapterTicks[10] = false;
    EXPECT_EQ(ticks(), chapterTicks);
}

// Adding IFO files over file rows drops those rows and their audio choice, and sets one title tick
// per new row.
TEST_F(ReaderOnFixtures, AddIfoFilesStartsAfreshOnlyOverFilesOrNothing)
{
    state.setFileMode(true);
    jobs.append(fileRow(QStringLiteral("clip.mp4")), {}, {});
    jobs.audioChoice[0] = 3;
    TitleReader::AddResult added = reader.addIfoFiles({discIfo(1)});
    EXPECT_FALSE(added.unreadable);
    EXPECT_EQ(added.selectRow, 0);
    EXPECT_EQ(captions(), (QStringList{"Title_01", "Title_02"}));
    EXPECT_EQ(jobs.audioChoice[0], 0);
    EXPECT_EQ(reader.titleChecks, QList<bool>(2, true));

    // DVD rows are kept and the next IFO's rows go below them; a file that
    // cannot be read stops the adding.
    jobs.audioChoice[1] = 1;
    // The damaged IFO stops the adding, so the discIfo(1) after it is never read. Its ifoList
    // entry still exists, with lastrow -1 since it gave no rows.
    added = reader.addIfoFiles({discIfo(2), dvdFixture("damaged/VIDEO_TS/VTS_01_0.IFO"), discIfo(1)});
    EXPECT_TRUE(added.unreadable);
    EXPECT_EQ(captions(), (QStringList{"Title_01", "Title_02", "Title_03"}));
    EXPECT_EQ(jobs.audioChoice[1], 1);
    EXPECT_EQ(reader.ifoList.size(), 3);
    EXPECT_EQ(reader.ifoList[2].lastrow, -1);
}

namespace {

// The reader opens IFO files through FakeIfoFiles, so each test builds IFO contents in memory
// under any name.
struct ReaderRules : ::testing::Test {
    JobList jobs;
    SharedState state;
    FakeIfoFiles fakes;
    TitleReader reader{jobs, state, fakes.opener()};

    QList<QPair<int, int>> ranges() const
    {
        QList<QPair<int, int>> out;
        for (const DiscJob &c : jobs.convertInfos())
            out.append({c.beginlba, c.endlba});
        return out;
    }
    // The chains of the title rows, by the IFO file of each.
    QList<QList<int>> titleChains(const QStringList &ifoPaths) const
    {
        // One list of chains per path, in the order the paths are given.
        QList<QList<int>> out(ifoPaths.size());
        for (int r = 0; r < jobs.count(); ++r) {
            if (jobs.jobSpans()[r].istitle)
                out[ifoPaths.indexOf(jobs.convertInfos()[r].ifopath)].append(jobs.convertInfos()[r].chain);
        }
        return out;
    }
};

}  // namespace

TEST_F(ReaderRules, TitleRangesAndCopies)
{
    struct Case {
        const char *name;
        QList<IfoChain> chains;
        QList<QPair<int, int>> rows;
    };
    // fakeChain takes the chain's seconds and its cells as first sector, last sector and seconds.
    // A first cell over 8 s moves the start 300 sectors in, so 0 becomes 300 and 6000 becomes
    // 6300.
    const Case cases[] = {
        {"identical ranges: the first stays",
         {fakeChain(20, {{0, 5000, 20}}), fakeChain(20, {{0, 5000, 20}})},
         {{300, 5000}}},
        {"same end, later start, a cell of its own: both stay",
         {fakeChain(30, {{0, 5000, 20}, {5001, 9000, 10}}), fakeChain(20, {{6000, 9000, 20}})},
         {{300, 9000}, {6300, 9000}}},
        {"same end, earlier start, a cell of its own: both stay",
         {fakeChain(20, {{6000, 9000, 20}}), fakeChain(30, {{0, 5000, 20}, {5001, 9000, 10}})},
         {{6300, 9000}, {300, 9000}}},
        {"same end, later start but too short: the first stays",
         {fakeChain(30, {{0, 5000, 20}, {5001, 9000, 10}}), fakeChain(20, {{8000, 9000, 20}})},
         {{300, 9000}}},
        {"a title between hides no copy",
         {fakeChain(20, {{0, 5000, 20}}), fakeChain(20, {{0, 8000, 20}}), fakeChain(20, {{0, 5000, 20}})},
         {{300, 5000}, {300, 8000}}},
        {"under 5 seconds, no cells, under 1000 sectors",
         {fakeChain(4, {{0, 5000, 4}}), fakeChain(30, {}), fakeChain(20, {{0, 1299, 20}}),
          fakeChain(20, {{0, 1300, 20}})},
         {{300, 1300}}},
        {"the end is the larger last sector of the last two cells",
         {fakeChain(30, {{0, 5000, 20}, {5001, 7000, 5}, {100, 200, 5}})},
         {{300, 7000}}},
    };
    for (const Case &c : cases) {
        // Each case starts from an empty list and replaces the fake file "a".
        jobs.clear();
        reader.ifoList.clear();
        fakes.files[QStringLiteral("a")] = fakeIfo(c.chains);
        ASSERT_TRUE(reader.readIfo(QStringLiteral("a"))) << c.name;
        EXPECT_EQ(ranges(), c.rows) << c.name;
        // Title captions follow the rows, not the chains, so a chain left out leaves no gap in the
        // numbering.
        for (int r = 0; r < jobs.count(); ++r)
            EXPECT_EQ(jobs.row(r).title, QStringLiteral("Title_%1").arg(r + 1, 2, 10, QLatin1Char('0'))) << c.name;
    }
    // The jobSpans end is the last cell's own last sector.
    EXPECT_EQ(jobs.jobSpans()[0].endlba, 200);
}

// Fake titles and extras that replay part of the feature: a title that plays
// only cells a longer title of its title set plays too has no row in the
// titles view, and every title keeps its row in the chapters view.
TEST_F(ReaderRules, TitlesPlayingOnlyCellsOfALongerTitleAreLeftOut)
{
    const FakeCell one{0, 4999, 10}, two{5000, 9999, 10}, three{10000, 14999, 10}, own{20000, 24999, 10};
    // Converts 29 s, from 300 sectors into its first cell.
    const IfoChain feature = fakeChain(30, {one, two, three});
    // A title of all three converts from the long cell on, past the intros: 8 s.
    const FakeCell intro1{30000, 31999, 8}, intro2{32000, 33999, 8}, body{34000, 38999, 9};
    struct Case {
        const char *name;
        QList<QList<IfoChain>> titleSets;
        QList<QList<int>> listed;  // the chains with a row, by title set
    };
    // Within one title set, a title whose cells are all played by a title that converts longer
    // gets no row, whatever their order. A partial range of a cell or a cell of its own keeps the
    // title. Equal titles in different title sets are both kept.
    const Case cases[] = {
        {"a subset of the cells", {{feature, fakeChain(20, {two, three})}}, {{0}}},
        {"the same cells in another order, as long but fewer sectors",
         {{feature, fakeChain(30, {two, one, three})}},
         {{0}}},
        {"some of the cells and one of its own", {{feature, fakeChain(20, {two, own})}}, {{0, 1}}},
        {"identical titles: the earlier stays", {{feature, feature}}, {{0}}},
        {"the longer title later in chain order", {{fakeChain(20, {two, three}), feature}}, {{1}}},
        {"a copy of a copy", {{fakeChain(10, {three}), fakeChain(20, {two, three}), feature}}, {{2}}},
        {"a range inside a cell is no cell of it", {{feature, fakeChain(10, {{5000, 7999, 10}})}}, {{0, 1}}},
        {"a longer title that converts shorter",
         {{fakeChain(25, {intro1, intro2, body}), fakeChain(16, {intro1, intro2})}},
         {{0, 1}}},
        {"title sets apart", {{fakeChain(20, {two, three})}, {feature}, {feature}}, {{0}, {0}, {0}}},
    };
    for (const Case &c : cases) {
        jobs.clear();
        reader.ifoList.clear();
        // The previous case ended in the chapters view, so the titles view is set again.
        reader.titlesOnly = true;
        QStringList paths;
        for (qsizetype set = 0; set < c.titleSets.size(); ++set) {
            // Each title set gets its own file name, so titleChains can group rows by set.
            paths.append(QStringLiteral("VTS_%1_0.IFO").arg(set + 1, 2, 10, QLatin1Char('0')));
            fakes.files[paths.last()] = fakeIfo(c.titleSets[set]);
            ASSERT_TRUE(reader.readIfo(paths.last())) << c.name;
        }
        EXPECT_EQ(titleChains(paths), c.listed) << c.name;
        for (int r = 0; r < jobs.count(); ++r)
            EXPECT_EQ(jobs.row(r).title, QStringLiteral("Title_%1").arg(r + 1, 2, 10, QLatin1Char('0'))) << c.name;

        // In the chapters view every chain of every title set has a title row.
        reader.toggleTitleView();
        QList<QList<int>> every;
        for (const QList<IfoChain> &set : c.titleSets) {
            every.append(QList<int>());
            for (int chain = 0; chain < set.size(); ++chain)
                every.last().append(chain);
        }
        EXPECT_EQ(titleChains(paths), every) << c.name;
    }
}

// The row selected first is the title that converts the longest, wherever
// the titles left out above it put its row, in either view.
TEST_F(ReaderRules, TheLongestTitleIsSelectedPastTheTitlesLeftOut)
{
    const FakeCell one{0, 4999, 10}, two{5000, 9999, 10}, three{10000, 14999, 10};
    // Chain 0 plays only cells of chain 2 and is left out, so chain 2, the 30-s title, lands on
    // row 1 after chain 1.
    fakes.files[QStringLiteral("a")] =
        fakeIfo({fakeChain(20, {two, three}), fakeChain(12, {{20000, 25999, 12}}), fakeChain(30, {one, two, three})});
    const TitleReader::AddResult added = reader.addIfoFiles({QStringLiteral("a")});
    ASSERT_EQ(titleChains({QStringLiteral("a")}), (QList<QList<int>>{{1, 2}}));
    EXPECT_EQ(added.selectRow, 1);
    EXPECT_EQ(reader.finishDisc(), 1);
    // Chain 0 and chain 1 with their chapters above it.
    EXPECT_EQ(reader.toggleTitleView(), 5);
    // Row 5 is indeed chain 2, the longest, in the chapters view.
    EXPECT_EQ(jobs.convertInfos()[5].chain, 2);
    // Toggling back gives the titles view and row 1 again.
    EXPECT_EQ(reader.toggleTitleView(), 1);
}

TEST_F(ReaderRules, TitlesOfDifferentTitleSetsAreNeverDuplicates)
{
    // Set 1's chain and set 2's first chain are identical but both are kept. Set 2's last two
    // chains are identical, so only the first of them stays.
    fakes.files[QStringLiteral("VTS_01_0.IFO")] = fakeIfo({fakeChain(20, {{0, 5000, 20}})});
    fakes.files[QStringLiteral("VTS_02_0.IFO")] =
        fakeIfo({fakeChain(20, {{0, 5000, 20}}), fakeChain(10, {{6000, 8000, 10}}), fakeChain(10, {{6000, 8000, 10}})});
    reader.readIfo(QStringLiteral("VTS_01_0.IFO"));
    reader.readIfo(QStringLiteral("VTS_02_0.IFO"));
    EXPECT_EQ(ranges(), (QList<QPair<int, int>>{{300, 5000}, {300, 5000}, {6300, 8000}}));
    EXPECT_EQ(jobs.convertInfos()[1].ifopath, "VTS_02_0.IFO");
    // Set 2's rows start at row 1, after set 1's single row.
    EXPECT_EQ(reader.ifoList[1].firstrow, 1);
}

TEST_F(ReaderRules, OnlyTheFirst101CellsMayStartATitle)
{
    // 110 cells of 1000 sectors and 1 s each, except a 20-s cell at longAt.
    auto manyCells = [](int longAt) {
        IfoChain chain = fakeChain(150, {});
        for (int i = 0; i < 110; ++i) {
            const std::uint32_t first = 100 + std::uint32_t(i) * 1000;
            chain.cells.append({first, first + 999, IfoLength::fromSeconds(i == longAt ? 20 : 1)});
        }
        return chain;
    };
    fakes.files[QStringLiteral("a")] = fakeIfo({manyCells(100)});
    fakes.files[QStringLiteral("b")] = fakeIfo({manyCells(101)});
    reader.readIfo(QStringLiteral("a"));
    reader.readIfo(QStringLiteral("b"));
    ASSERT_EQ(jobs.count(), 2);
    // A long cell at index 100 still starts the title 300 sectors in: 100 + 100 * 1000 + 300 =
    // 100400.
    EXPECT_EQ(jobs.convertInfos()[0].beginlba, 100 + 100 * 1000 + 300);
    // A long cell at index 101 is past the cells searched, so the title starts at its first
    // sector.
    EXPECT_EQ(jobs.convertInfos()[1].beginlba, 100);
}

TEST_F(ReaderRules, ChaptersViewRules)
{
    reader.titlesOnly = false;
    // In the chapters view, a chain needs 1000 sectors rather than a length: chain 0 (1500
    // sectors, 4 s) is listed, chain 3 (999) is not, and a zero-length chain gives no row.
    fakes.files[QStringLiteral("a")] = fakeIfo({
        fakeChain(4, {{0, 1500, 4}}),  // short but large: listed
        fakeChain(0, {{2000, 5000, 0}}),  // no length
        fakeChain(40, {{6000, 9000, 10}, {9001, 9500, 0}, {9501, 12000, 30}}),
        fakeChain(20, {{13000, 13999, 20}}),  // 999 sectors
    });
    reader.readIfo(QStringLiteral("a"));
    QStringList captions;
    for (int r = 0; r < jobs.count(); ++r)
        captions.append(jobs.row(r).title);
    EXPECT_EQ(captions, (QStringList{"Title_01", "  Chapter_01", "Title_03", "  Chapter_01", "  Chapter_03"}));
    // Chapter 3 of chain 2 runs from 10 s to 40 s, since the zero-second cell before it adds no
    // time and gives no row.
    EXPECT_EQ(jobs.jobSpans()[4], (JobSpan{9501, 12000, 10, 40, 0}));
    // In the chapters view a title starts at its own first sector, with no 300-sector shift.
    EXPECT_EQ(jobs.convertInfos()[2].beginlba, 6000);
}

TEST_F(ReaderRules, TooManyChainsAndAFullList)
{
    QList<IfoChain> chains;
    // 501 chains, each 10 s over 1500 sectors.
    for (int i = 0; i < 501; ++i)
        chains.append(fakeChain(10, {{std::uint32_t(i) * 2000, std::uint32_t(i) * 2000 + 1500, 10}}));
    fakes.files[QStringLiteral("many")] = fakeIfo(chains);
    // The titles view refuses this file outright: readIfo fails, no row is added, and addIfoFiles
    // reports it unreadable.
    EXPECT_FALSE(reader.readIfo(QStringLiteral("many")));
    EXPECT_EQ(jobs.count(), 0);
    EXPECT_EQ(reader.addIfoFiles({QStringLiteral("many")}).unreadable, true);

    reader.titlesOnly = false;
    // The chapters view reads the same file but stops at the job list's limit, and the entry's
    // lastrow records that limit.
    EXPECT_TRUE(reader.readIfo(QStringLiteral("many")));
    EXPECT_EQ(jobs.count(), JobList::kMaxJobs);
    EXPECT_EQ(reader.ifoList.last().lastrow, JobList::kMaxJobs);
}

TEST_F(ReaderRules, LongestRowTakesTheFirstOfEqualSpans)
{
    // An empty list gives row 0.
    EXPECT_EQ(reader.longestRow(), 0);
    fakes.files[QStringLiteral("a")] =
        fakeIfo({fakeChain(20, {{0, 2000, 2}}), fakeChain(20, {{3000, 6000, 2}}), fakeChain(20, {{7000, 10000, 2}})});
    reader.readIfo(QStringLiteral("a"));
    // Chains 1 and 2 both span 3000 sectors against chain 0's 2000; of the two, the earlier row 1
    // wins.
    EXPECT_EQ(reader.longestRow(), 1);

    // The longest is the one that converts the longest, whatever the bit
    // rates make of the sector spans.
    fakes.files[QStringLiteral("b")] =
        fakeIfo({fakeChain(10, {{20000, 70000, 10}}), fakeChain(40, {{80000, 90000, 40}})});
    // File b adds rows 3 and 4. Row 3 spans 50000 sectors in 10 s and row 4 spans 10000 sectors in
    // 40 s.
    reader.addIfoFiles({QStringLiteral("b")});
    ASSERT_EQ(jobs.count(), 5);
    EXPECT_EQ(reader.longestRow(), 4);
}
