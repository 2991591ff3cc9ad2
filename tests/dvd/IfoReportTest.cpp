// SPDX-License-Identifier: GPL-2.0-or-later
#include "dvd/IfoReport.h"
#include "DiscCopies.h"
#include "DvdFixtures.h"
#include "TestSupport.h"
#include "dvd/IfoChildReader.h"
#include "dvd/IfoReader.h"
#include "sources/TitleReader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::test;

namespace {

// Compares two IFO reads field by field, because the chain list is checked by size first and then
// each chain's length, cells, palette and scrambled flag one index at a time. A size mismatch
// returns false before the loop, so the loop never indexes past the shorter list.
bool sameContents(const IfoContents &a, const IfoContents &b)
{
    if (a.videoDesc != b.videoDesc || a.audioDescs != b.audioDescs || a.subPicDescs != b.subPicDescs
        || a.chains.size() != b.chains.size() || a.titles != b.titles)
        return false;
    for (qsizetype i = 0; i < a.chains.size(); ++i) {
        if (a.chains[i].length != b.chains[i].length || a.chains[i].cells != b.chains[i].cells
            || a.chains[i].paletteRgb != b.chains[i].paletteRgb || a.chains[i].scrambled != b.chains[i].scrambled)
            return false;
    }
    return true;
}

// The helper program is expected to sit beside the test binary in the application folder; every
// child read in this file starts it by this path.
QString ifoReader()
{
    return test::appFolder() + QStringLiteral("/ifo-reader");
}

// A report that parses cleanly. The chain line holds hours, minutes, seconds, hundredths, cell
// count and the scrambled flag: 0:00:13.40, two cells, scrambled. Each cell line holds first
// sector, last sector, then a time in the same four fields: 3.00 s plus 10.40 s gives the chain's
// 13.40 s. The title line is title 7 on chain 0, with chapters starting at cells 0 and 1.
const QByteArray kGood = "tarnwick-ifo 2\n"
                         "video MPEG-2 720x576 PAL 4:3\n"
                         "audio English AC3 2ch 48000Hz (0x80)\n"
                         "subpicture Norwegian Bokmål (0x20)\n"
                         "chain 0 0 13 40 2 1\n"
                         "palette 000000 ffffff 000000 000000 000000 000000 000000 000000 "
                         "000000 000000 000000 000000 000000 000000 000000 0000ff\n"
                         "cell 0 1500 0 0 3 0\n"
                         "cell 1501 4294967295 0 0 10 40\n"
                         "title 7 0 0 1\n"
                         "end\n";

}  // namespace

TEST(IfoReport, ATitleSetReadByTheChildIsWhatTheLibraryReads)
{
    // Both title sets of the fixture disc are read twice, once in process and once through the
    // helper, and the two results must match in every field `sameContents` checks.
    for (int set : {1, 2}) {
        const std::optional<IfoContents> direct = readIfoContents(discIfo(set));
        ASSERT_TRUE(direct);
        const std::optional<IfoContents> viaChild = readIfoInChild(ifoReader(), discIfo(set));
        ASSERT_TRUE(viaChild) << set;
        EXPECT_TRUE(sameContents(*direct, *viaChild)) << set;
    }
    // The disc numbers its titles across its title sets: 1 to 4 in the
    // first, 5 in the second; chapters start at the cells dvdauthor made.
    const std::optional<IfoContents> first = readIfoContents(discIfo(1));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->titles, (QList<IfoTitle>{{1, 0, {0, 1, 2}}, {2, 1, {0}}, {3, 2, {0}}, {4, 3, {0}}}));
    const std::optional<IfoContents> second = readIfoContents(discIfo(2));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->titles, (QList<IfoTitle>{{5, 0, {0, 1}}}));
    // The sample report exercises the edges of the format: a non-ASCII subpicture name, the
    // largest 32-bit sector, the sixteenth palette colour and a fractional cell time.
    const std::optional<IfoContents> parsed = parseIfoReport(kGood);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->subPicDescs.value(0), QStringLiteral("Norwegian Bokmål (0x20)"));
    EXPECT_EQ(parsed->chains.value(0).cells.value(1).lastSector, 4294967295u);
    EXPECT_EQ(parsed->chains.value(0).paletteRgb[15], 0x0000ffu);
    // The second cell's fields 0 0 10 40 give 10 seconds and 40 hundredths, so 10.4.
    EXPECT_EQ(parsed->chains.value(0).cells.value(1).length.exactSeconds(), 10.4);
    EXPECT_TRUE(parsed->chains.value(0).scrambled);
    // Writing the parsed report must give back the same bytes, so parse and write are exact
    // inverses on this input.
    EXPECT_EQ(writeIfoReport(*parsed), kGood);
}

// An encrypted disc read without libdvdcss: the reader child marks the titles
// whose sectors are scrambled, and the title reader marks their rows.
TEST(IfoReport, TheChildMarksTitlesWhoseSectorsAreScrambled)
{
    QTemporaryDir dir;
    // `scrambledCopy` returns an empty path when it cannot make the copy, so the assert stops the
    // loop before it runs on a missing disc.
    const QString scrambled = scrambledCopy(dvdFixture("wide"), dir.filePath("wide"));
    ASSERT_FALSE(scrambled.isEmpty());
    // Each pair is a disc and the scrambled flag expected for its only chain: false for the plain
    // fixture, true for its scrambled copy.
    for (const auto &[disc, expected] : {std::pair{dvdFixture("wide"), false}, std::pair{scrambled, true}}) {
        const QString ifo = disc + "/VIDEO_TS/VTS_01_0.IFO";
        const std::optional<IfoContents> contents = readIfoInChild(ifoReader(), ifo);
        ASSERT_TRUE(contents);
        ASSERT_EQ(contents->chains.size(), 1);
        EXPECT_EQ(contents->chains[0].scrambled, expected) << qPrintable(disc);

        JobList jobs;
        SharedState state;
        // The title reader opens IFO files only through the helper, via the opener it is given;
        // `titlesOnly` is cleared so it adds rows for the chains as well.
        TitleReader reader(jobs, state, childIfoOpener(ifoReader()));
        reader.titlesOnly = false;
        ASSERT_TRUE(reader.readIfo(ifo));
        ASSERT_GT(jobs.count(), 0);
        EXPECT_EQ(reader.anyEncrypted(), expected);
        // The first row's status must switch to the encrypted text only when the chain is
        // scrambled.
        EXPECT_EQ(jobs.row(0).status, expected ? reader.encryptedText : reader.statusText);
    }
}

TEST(IfoReport, AnythingButTheExactFormRejectsTheWholeReport)
{
    // Each case swaps one piece of the good report for something slightly off, and the whole parse
    // must then fail.
    const struct {
        const char *name;
        QByteArray from, to;
    } cases[] = {
        {"no header", "tarnwick-ifo 2\n", ""},
        {"another version", "tarnwick-ifo 2", "tarnwick-ifo 1"},
        {"no end", "end\n", ""},
        {"text after the end", "end\n", "end\nvideo x\n"},
        {"no final line feed", "end\n", "end"},
        {"carriage return", "end\n", "end\r\n"},
        {"an unknown record", "end\n", "menu 1\nend\n"},
        {"a second video line", "audio", "video again\naudio"},
        {"audio after the chains", "end\n", "audio late (0x81)\nend\n"},
        {"audio before the video line", "tarnwick-ifo 2\n", "tarnwick-ifo 2\naudio early (0x81)\n"},
        {"a cell short", "cell 1501 4294967295 0 0 10 40\n", ""},
        {"a cell too many", "end\n", "cell 1 2 0 0 1 0\nend\n"},
        {"no palette",
         "palette 000000 ffffff 000000 000000 000000 000000 000000 000000 "
         "000000 000000 000000 000000 000000 000000 000000 0000ff\n",
         ""},
        {"a short palette", " 0000ff\n", "\n"},
        {"an upper-case colour", "0000ff", "0000FF"},
        {"a sector past 32 bits", "4294967295", "4294967296"},
        {"a negative sector", "cell 0 1500", "cell -1 1500"},
        {"a leading zero", "cell 0 1500", "cell 0 01500"},
        {"a plus sign", "cell 0 1500", "cell 0 +1500"},
        {"hours past 99", "chain 0 0 13 40 2", "chain 100 0 13 40 2"},
        {"hundredths past 99", "chain 0 0 13 40", "chain 0 0 13 100"},
        {"scrambled neither 0 nor 1", "13 40 2 1", "13 40 2 2"},
        {"more than 255 cells", "chain 0 0 13 40 2", "chain 0 0 13 40 256"},
        {"a doubled blank", "cell 0 1500 0 0 3", "cell 0 1500  0 0 3"},
        {"a field missing", "cell 0 1500 0 0 3 0", "cell 0 1500 0 0 3"},
        {"a control character", "English AC3", "English\tAC3"},
        {"no UTF-8", "Bokmål", "Bokm\xe5l"},
        {"an empty text", "video MPEG-2 720x576 PAL 4:3", "video "},
        {"a NUL", "PAL 4:3", QByteArray("PAL\0 4:3", 8)},
        {"title 0", "title 7", "title 0"},
        {"title past 99", "title 7", "title 100"},
        {"a title's chain missing", "title 7 0", "title 7 1"},
        {"a title without chapters", "title 7 0 0 1", "title 7 0"},
        {"a chapter past the cells", "title 7 0 0 1", "title 7 0 0 2"},
        {"chapters not rising", "title 7 0 0 1", "title 7 0 1 0"},
        {"a chain after a title", "end\n", "chain 0 0 1 0\npalette" + QByteArray(" 000000").repeated(16) + "\nend\n"},
        {"a title amid cells", "cell 1501", "title 7 0 0\ncell 1501"},
    };
    for (const auto &c : cases) {
        QByteArray report = kGood;
        // Asserting that the piece is present keeps a case from passing without changing anything.
        ASSERT_TRUE(report.contains(c.from)) << c.name;
        // The index form replaces only the first occurrence. For example, " 0000ff\n" becomes "\n"
        // only at the end of the palette, leaving 15 colours.
        report.replace(report.indexOf(c.from), c.from.size(), c.to);
        EXPECT_FALSE(parseIfoReport(report)) << c.name;
    }
    // `replace` inserts one audio line before the single "subpicture" on each of 8 rounds. With
    // the original one, that makes nine audio lines, which must be rejected.
    QByteArray nineAudio = kGood;
    for (int i = 0; i < 8; ++i)
        nineAudio.replace("subpicture", "audio More AC3 2ch 48000Hz (0x81)\nsubpicture");
    EXPECT_FALSE(parseIfoReport(nineAudio));
}

// The window reads IFO files through a child so that the child's end, not
// the window's, is what a damaged disc costs; whatever the child does, the
// read comes back empty and in time.
TEST(IfoChildReader, AChildThatCrashesHangsFailsOrTalksNonsenseGivesNothing)
{
    // Each fake helper is a shell script in this folder. The good report is written to a file that
    // the scripts find through the REPORT environment variable.
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray script;
    } cases[] = {
        {"crash", "kill -SEGV $$\n"},
        {"abort after a report", "cat \"$REPORT\"; kill -ABRT $$\n"},
        {"failure after a report", "cat \"$REPORT\"; exit 1\n"},
        {"nonsense", "echo 'tarnwick-ifo 1'; head -c 5000 /dev/urandom\n"},
        {"a report cut short", "head -c 100 \"$REPORT\"\n"},
        {"no end", "exec sleep 30\n"},
    };
    const QString report = dir.filePath("report");
    QFile reportFile(report);
    ASSERT_TRUE(reportFile.open(QIODevice::WriteOnly));
    reportFile.write(kGood);
    reportFile.close();
    // This must be set before the scripts run, since several of them `cat "$REPORT"` to pass a
    // valid report before misbehaving.
    qputenv("REPORT", QFile::encodeName(report));
    for (const auto &c : cases) {
        const QString program = test::writeFile(dir, c.name, "#!/bin/sh\n" + c.script);
        // Owner read and execute are enough to start the script directly through its `#!/bin/sh`
        // line.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
        QElapsedTimer clock;
        clock.start();
        // The call is given 1000 and must return nothing. The clock check proves that even the
        // script that sleeps 30 seconds is cut off within ten.
        EXPECT_FALSE(readIfoInChild(program, discIfo(1), 1000)) << c.name;
        EXPECT_LT(clock.elapsed(), 10000) << c.name;
    }
    const QString good = test::writeFile(dir, "good", "#!/bin/sh\ncat \"$REPORT\"\n");
    QFile::setPermissions(good, QFile::ReadOwner | QFile::ExeOwner);
    // The same report passes once the script exits cleanly, so each failure above comes from the
    // exit, crash or content, not from the report.
    EXPECT_TRUE(readIfoInChild(good, discIfo(1)));
    EXPECT_FALSE(readIfoInChild(dir.filePath("missing program"), discIfo(1)));
    // Clearing the variable keeps it from leaking into later tests in the same process.
    qunsetenv("REPORT");

    // The reader itself: a file it cannot read is a failure, not a crash.
    EXPECT_FALSE(readIfoInChild(ifoReader(), dvdFixture("damaged/VIDEO_TS/VTS_01_0.IFO")));
    // The opener gives nothing for the disc's VIDEO_TS.IFO but opens a title set's IFO.
    EXPECT_FALSE(childIfoOpener(ifoReader())(dvdFixture("disc/VIDEO_TS/VIDEO_TS.IFO")));
    EXPECT_TRUE(childIfoOpener(ifoReader())(discIfo(2)));
}

// Opening a disc image and its VIDEO_TS.IFO is outside input as well: the
// count of title sets comes from the child, and only a plain number is taken.
TEST(IfoChildReader, AnImagesTitleSetsAreCountedInTheChild)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray script;
        int count;
    } cases[] = {
        {"a count", "echo 2\n", 2},
        {"crash", "kill -SEGV $$\n", -1},
        {"failure after a count", "echo 2; exit 1\n", -1},
        {"over 99", "echo 100\n", -1},
        {"negative", "echo -1\n", -1},
        {"not ended by a line break", "printf 2\n", -1},
        {"padded", "echo ' 2'\n", -1},
        {"no end", "exec sleep 30\n", -1},
    };
    // `readTitleSetCountInChild` returns -1 for every rejected reply. Only a clean exit printing a
    // bare number up to 99 followed by a line feed gives a count, as "echo 2" does.
    for (const auto &c : cases) {
        const QString program = test::writeFile(dir, c.name, "#!/bin/sh\n" + c.script);
        QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_EQ(readTitleSetCountInChild(program, dvdFixture("disc.iso"), 1000), c.count) << c.name;
    }

    const QString image = dvdFixture("disc.iso");
    // For the image, the lister builds one path per counted title set, treating the image path as
    // the folder holding VIDEO_TS.
    EXPECT_EQ(childTitleSetLister(ifoReader())(image),
              (QStringList{image + "/VIDEO_TS/VTS_01_0.IFO", image + "/VIDEO_TS/VTS_02_0.IFO"}));
    // A file that is not a disc image, and a helper that cannot be started, both give an empty
    // list.
    EXPECT_TRUE(childTitleSetLister(ifoReader())(dvdFixture("disc/VIDEO_TS/VTS_01_1.VOB")).isEmpty());
    EXPECT_TRUE(childTitleSetLister(dir.filePath("missing program"))(image).isEmpty());
}
