// SPDX-License-Identifier: GPL-2.0-or-later
#include "CliRun.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace tw::test {
namespace {

// `profiles` prints one line per profile: index, extension, and a name that ends in "(*ext)".
// Index 26 is absent, so indexes are not positions in the catalog.
TEST(CliProfiles, OneLinePerNamedProfileWithItsExtension)
{
    const Cli cli;
    const Cli::Result all = cli.run({"profiles"});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    QStringList indexes;
    for (const QString &line : all.lines()) {
        const QStringList fields = line.split(u'\t');
        ASSERT_EQ(fields.size(), 3) << line.toStdString();
        // For "4\t.mp4\tMP4-MPEG-4 Video(*.mp4)", fields[1] is ".mp4", so the name must contain
        // "(*.mp4)".
        EXPECT_TRUE(fields[2].contains(QStringLiteral("(*") + fields[1] + u')')) << line.toStdString();
        indexes << fields[0];
    }
    EXPECT_TRUE(indexes.contains("4"));
    EXPECT_FALSE(indexes.contains("26")) << "a gap of the catalog";
    EXPECT_TRUE(all.lines().contains(QStringLiteral("4\t.mp4\tMP4-MPEG-4 Video(*.mp4)")));

    // Search ignores case: "IPOD" keeps only names beginning "iPod", which is fewer lines than the
    // full list.
    const Cli::Result ipod = cli.run({"profiles", "--search", "IPOD"});
    ASSERT_EQ(ipod.exitCode, 0);
    ASSERT_FALSE(ipod.lines().isEmpty());
    for (const QString &line : ipod.lines())
        EXPECT_TRUE(line.section(u'\t', 2).startsWith("iPod")) << line.toStdString();
    EXPECT_LT(ipod.lines().size(), all.lines().size());
}

// Each command's help goes to standard output with exit code 0 and begins with its usage line. The
// top-level help names every command.
TEST(CliHelp, EachCommandExplainsItselfOnStandardOutput)
{
    const Cli cli;
    for (const char *command : {"profiles", "list", "convert"}) {
        const Cli::Result help = cli.run({command, "--help"});
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: tarnwick-cli ") + command)) << help.out.toStdString();
    }
    const Cli::Result overview = cli.run({"--help"});
    EXPECT_EQ(overview.exitCode, 0);
    for (const char *command : {"profiles", "list", "convert"})
        EXPECT_TRUE(overview.out.contains(command));
}

// The rows of `list`, text and JSON, for every kind of path.
struct ListCase {
    const char *name;
    QStringList paths;
    // Whether `--chapters` is passed, which adds chapter rows under their titles.
    bool chapters;
    // Title, length, the source's file name and the disc's title number of
    // each row, in order.
    QList<std::tuple<QString, QString, QString, QString>> rows;
    // When set, rows are compared after sorting, since the order of entries in a folder is not
    // fixed.
    bool anyOrder = false;
};

QList<ListCase> listCases()
{
    const QString ifo1 = QStringLiteral("VTS_01_0.IFO");
    const QString ifo2 = QStringLiteral("VTS_02_0.IFO");
    // The disc folder, its image and its VIDEO_TS.IFO give the same three rows. A single title
    // set's IFO gives only its own titles, numbered from Title_01 again, while the fourth column
    // keeps the disc's number.
    return {
        {"files",
         {fixture("clip.mp4"), fixture("clip.avi")},
         false,
         {{"clip", "00:00:03", "clip.mp4", ""}, {"clip", "00:00:03", "clip.avi", ""}}},
        {"folder",
         {fixture("folder")},
         false,
         {{"a", "00:00:03", "a.mp4", ""}, {"b", "00:00:03", "b.avi", ""}, {"c d", "00:00:03", "c d.mkv", ""}},
         true},
        {"dvd folder",
         {dvdFixture("disc")},
         false,
         // The disc numbers its titles 1 to 5: 2 is too short for a row, 4 the same as 3.
         {{"Title_01", "00:00:08", ifo1, "1"},
          {"Title_02", "00:00:06", ifo1, "3"},
          {"Title_03", "00:00:06", ifo2, "5"}}},
        {"dvd image",
         {dvdFixture("disc.iso")},
         false,
         // The disc numbers its titles 1 to 5: 2 is too short for a row, 4 the same as 3.
         {{"Title_01", "00:00:08", ifo1, "1"},
          {"Title_02", "00:00:06", ifo1, "3"},
          {"Title_03", "00:00:06", ifo2, "5"}}},
        {"ifo file", {dvdFixture("disc/VIDEO_TS/VTS_02_0.IFO")}, false, {{"Title_01", "00:00:06", ifo2, "5"}}},
        // The disc's menu IFO stands for the disc.
        {"video_ts.ifo",
         {dvdFixture("disc/VIDEO_TS/VIDEO_TS.IFO")},
         false,
         {{"Title_01", "00:00:08", ifo1, "1"},
          {"Title_02", "00:00:06", ifo1, "3"},
          {"Title_03", "00:00:06", ifo2, "5"}}},
        // A title set inside an image, as list --json gives a row's source.
        {"title set of an image",
         {dvdFixture("disc.iso/VIDEO_TS/VTS_02_0.IFO")},
         false,
         {{"Title_01", "00:00:06", ifo2, "5"}}},
        {"ifo file, chapters",
         {dvdFixture("disc/VIDEO_TS/VTS_02_0.IFO")},
         true,
         // The first chapter spans too few sectors to be a job.
         {{"Title_01", "00:00:06", ifo2, "5"}, {"  Chapter_02", "00:00:04", ifo2, "5"}}},
    };
}

// Each text line has four tab-separated fields, and the source must be absolute. Only its file
// name is compared, because the fixtures' folder differs from machine to machine.
TEST(CliList, RowsOfEveryKindOfPathAsText)
{
    const Cli cli;
    for (const ListCase &c : listCases()) {
        SCOPED_TRACE(c.name);
        QStringList args{"list"};
        if (c.chapters)
            args << "--chapters";
        const Cli::Result result = cli.run(args + c.paths);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        QStringList expected;
        for (const auto &[title, length, file, number] : c.rows)
            expected << title + u'\t' + length + u'\t' + file + u'\t' + number;
        QStringList seen;
        for (const QString &line : result.lines()) {
            const QStringList fields = line.split(u'\t');
            ASSERT_EQ(fields.size(), 4) << line.toStdString();
            EXPECT_TRUE(QFileInfo(fields[2]).isAbsolute()) << line.toStdString();
            // Plain files leave the fourth field empty, as the expected rows do.
            seen << fields[0] + u'\t' + fields[1] + u'\t' + QFileInfo(fields[2]).fileName() + u'\t' + fields[3];
        }
        if (c.anyOrder) {
            seen.sort();
            expected.sort();
        }
        EXPECT_EQ(seen, expected);
    }
}

// JSON gives one object per line and one line per expected row. File rows carry no audio and no
// disc_title. Disc rows are "title" or "chapter" according to their title's prefix.
TEST(CliList, RowsAsJsonWithTheStreamsOfDiscRows)
{
    const Cli cli;
    for (const ListCase &c : listCases()) {
        SCOPED_TRACE(c.name);
        QStringList args{"list", "--json"};
        if (c.chapters)
            args << "--chapters";
        const Cli::Result result = cli.run(args + c.paths);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        ASSERT_EQ(result.lines().size(), c.rows.size());
        for (qsizetype i = 0; i < result.lines().size(); ++i) {
            const QString line = result.lines().at(i);
            QJsonParseError error;
            const QJsonObject row = QJsonDocument::fromJson(line.toUtf8(), &error).object();
            ASSERT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
            const QString kind = row["kind"].toString();
            EXPECT_GT(row["seconds"].toInt(), 0);
            // Only file rows need a source that exists on disk. A disc row's source can lie inside
            // an image, such as disc.iso/VIDEO_TS/VTS_02_0.IFO.
            EXPECT_TRUE(QFileInfo::exists(row["source"].toString()) || kind != "file");
            if (kind == "file") {
                EXPECT_FALSE(row.contains("audio"));
                EXPECT_FALSE(row.contains("disc_title"));
                continue;
            }
            EXPECT_EQ(kind, row["title"].toString().startsWith("Title") ? "title" : "chapter");
            // Comparing by position is sound here: the only case in any order is the folder, and
            // its rows are all files, which skip this check.
            EXPECT_EQ(QString::number(row["disc_title"].toInt()), std::get<3>(c.rows.at(i)));
            // The source is a path that list takes back: the row's title set.
            const Cli::Result back = cli.run({"list", "--json", row["source"].toString()});
            EXPECT_EQ(back.exitCode, 0) << back.err.toStdString();
            EXPECT_TRUE(back.out.contains(row["source"].toString())) << back.out.toStdString();
            QStringList audio;
            for (const QJsonValue &stream : row["audio"].toArray()) {
                audio << stream["id"].toString();
                EXPECT_FALSE(stream["description"].toString().isEmpty());
            }
            QStringList subtitles;
            for (const QJsonValue &stream : row["subtitles"].toArray())
                subtitles << stream["id"].toString();
            // The fixture's first title set has two audio streams and a subtitle; the second has
            // one audio stream and no subtitles.
            if (row["source"].toString().endsWith("VTS_01_0.IFO")) {
                EXPECT_EQ(audio, (QStringList{"0x80", "0x81"}));
                EXPECT_EQ(subtitles, QStringList{"0x20"});
            } else {
                EXPECT_EQ(audio, QStringList{"0x80"});
                EXPECT_EQ(subtitles, QStringList{});
            }
        }
    }
}

TEST(CliList, RelativePathsAreReadFromTheCurrentFolder)
{
    const Cli cli;
    // Relative names resolve against the given working folder. The "./" keeps a name that starts
    // with a dash from being read as an option.
    const Cli::Result result = cli.run({"list", "clip.mp4", "./-leading-dash.mp4"}, fixture(""));
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Each row shows the absolute path and an empty disc column, hence the trailing tab.
    EXPECT_EQ(result.lines(),
              (QStringList{"clip\t00:00:03\t" + fixture("clip.mp4") + u'\t',
                           "-leading-dash\t00:00:02\t" + fixture("-leading-dash.mp4") + u'\t'}));
}

// A missing file and an unreadable one are each named on standard error, and the readable one is
// still listed. The exit code is 1, not the 2 of wrong usage.
TEST(CliList, AnUnreadablePathIsNamedAndTheOthersListed)
{
    const Cli cli;
    const QString missing = fixture("no such file.mp4");
    const Cli::Result result = cli.run({"list", missing, fixture("broken.mp4"), fixture("clip.mp4")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(missing)) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(fixture("broken.mp4"))) << result.err.toStdString();
    EXPECT_EQ(result.lines(), QStringList{"clip\t00:00:03\t" + fixture("clip.mp4") + u'\t'});
}

TEST(CliUsage, WrongUsageEndsWithTwoBeforeAnythingIsConverted)
{
    const Cli cli;
    QTemporaryDir out;
    const QString clip = fixture("clip.mp4");
    // Each case breaks one rule. Examples: profile 26 is the catalog's gap, --to comes before
    // --from, --title is given with a plain file, --chapter is given without --title, and --name
    // is used with two sources.
    const QList<QStringList> cases{
        {},
        {"frobnicate"},
        {"profiles", "extra"},
        {"list"},
        {"list", "--bogus", clip},
        {"convert", clip},
        {"convert", "--profile", "26", clip},
        {"convert", "--profile", "x", clip},
        {"convert", "--profile", "4"},
        {"convert", "--profile", "4", "--jobs", "0", clip},
        {"convert", "--profile", "4", "--video-quality", "5", clip},
        {"convert", "--profile", "4", "--audio-quality", "-1", clip},
        {"convert", "--profile", "4", "--channels", "6", clip},
        {"convert", "--profile", "4", "--channels", "3", clip},
        {"convert", "--profile", "4", "--size", "big", clip},
        {"convert", "--profile", "17", "--size", "640x480", clip},
        {"convert", "--profile", "17", "--video-quality", "1", clip},
        {"convert", "--profile", "4", "--from", "00:00:02", "--to", "00:00:01", clip},
        {"convert", "--profile", "4", "--from", "2s", clip},
        {"convert", "--profile", "4", "--audio", "0x80", clip},
        {"convert", "--profile", "4", "--subtitle", "0x21", dvdFixture("disc/VIDEO_TS/VTS_01_0.IFO")},
        {"convert", "--profile", "4", "--from", "00:00:01", dvdFixture("disc/VIDEO_TS/VTS_02_0.IFO")},
        {"convert", "--profile", "4", "--to", "00:00:00", clip},
        {"convert", "--profile", "4", "--title", "0", dvdFixture("disc")},
        {"convert", "--profile", "4", "--title", "one", dvdFixture("disc")},
        {"convert", "--profile", "4", "--title", "1", "--chapters", dvdFixture("disc")},
        {"convert", "--profile", "4", "--chapter", "1", dvdFixture("disc")},
        {"convert", "--profile", "4", "--title", "1", "--chapter", "3-2", dvdFixture("disc")},
        {"convert", "--profile", "4", "--title", "1", "--chapter", "1-", dvdFixture("disc")},
        {"convert", "--profile", "4", "--title", "1", clip},
        {"convert", "--profile", "4", "--name", "a/b", clip},
        {"convert", "--profile", "4", "--name", "one", clip, fixture("clip.avi")},
        {"convert", "--profile", "4", "--name", "three", dvdFixture("disc")},
        {"convert", "--profile", "4", "--priority", "high", clip},
        {"convert", "--profile", "4", "--audio", "all", dvdFixture("disc/VIDEO_TS/VTS_01_0.IFO")},
        {"convert", "--profile", "4", "--subtitle-track", "0x20", dvdFixture("disc/VIDEO_TS/VTS_01_0.IFO")},
        {"convert", "--profile", "125", "--subtitle-track", "none", dvdFixture("disc/VIDEO_TS/VTS_01_0.IFO")},
        {"convert", "--profile", "125", "--subtitle-track", "0x20", "--subtitle", "0x20", dvdFixture("disc")},
    };
    for (QStringList args : cases) {
        // Every convert case writes into the test's output folder, so the check below covers
        // anything a run might have produced.
        if (args.value(0) == "convert")
            args << "--output" << out.path();
        const Cli::Result result = cli.run(args);
        EXPECT_EQ(result.exitCode, 2) << args.join(' ').toStdString() << "\n" << result.err.toStdString();
        EXPECT_FALSE(result.err.isEmpty()) << args.join(' ').toStdString();
    }
    // No case converted anything before failing.
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

// A title or chapter the disc lacks ends the run before anything is
// converted, naming what the disc has.
TEST(CliUsage, AMissingTitleOrChapterNamesWhatTheDiscHas)
{
    // A missing title or chapter ends the run with code 2 and lists what the disc has. The second
    // title set holds only title 5, and a range of 2-3 on a two-chapter title names 3, the first
    // chapter missing.
    const Cli cli;
    QTemporaryDir out;
    const struct {
        QStringList pick;
        QString path;
        QString told;
    } cases[] = {
        {{"--title", "6"}, dvdFixture("disc"), "no title 6 (its titles: 1 2 3 4 5)"},
        {{"--title", "6"}, dvdFixture("disc.iso"), "no title 6 (its titles: 1 2 3 4 5)"},
        {{"--title", "1"}, dvdFixture("disc/VIDEO_TS/VTS_02_0.IFO"), "no title 1 (its titles: 5)"},
        {{"--title", "1", "--chapter", "4"},
         dvdFixture("disc"),
         "title 1 of " + dvdFixture("disc") + " has no chapter 4 (its chapters: 1 to 3)"},
        {{"--title", "5", "--chapter", "2-3"}, dvdFixture("disc"), "has no chapter 3 (its chapters: 1 to 2)"},
    };
    for (const auto &c : cases) {
        const Cli::Result result =
            cli.run(QStringList{"convert", "--profile", "4", "--output", out.path()} + c.pick + QStringList{c.path});
        EXPECT_EQ(result.exitCode, 2) << c.pick.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.told)) << result.err.toStdString();
    }
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

// Whatever came from outside is shown without the bytes that drive a
// terminal: file names, option names and option values alike.
TEST(CliUsage, EchoedArgumentsCarryNoControlCharacters)
{
    const Cli cli;
    // An escape that would set the window title and clear the screen if it reached a terminal
    // unchanged.
    const QString escape = QStringLiteral("\x1b]0;owned\x07\x1b[2J");
    const QList<QStringList> cases{
        {"list", "--" + escape, fixture("clip.mp4")},
        {"profiles", escape},
        {escape},
        {"list", fixture("") + escape + ".mp4"},
        {"convert", "--profile", "4", "--audio", escape, dvdFixture("disc/VIDEO_TS/VTS_02_0.IFO")},
    };
    for (const QStringList &args : cases) {
        const Cli::Result result = cli.run(args);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_FALSE(result.err.isEmpty());
        // Every character of both outputs must be a newline, a tab, or at least 0x20.
        for (const QChar c : result.err + result.out)
            ASSERT_TRUE(c == u'\n' || c == u'\t' || c.unicode() >= 0x20) << result.err.toStdString();
    }
}

// Each option must be preceded by two spaces or ", " and followed by a space. So "--chapters" in
// the text does not count as "--chapter".
TEST(CliHelp, ListsEveryOptionOfEachCommand)
{
    const Cli cli;
    const QList<std::pair<const char *, QStringList>> commands{
        {"profiles", {"--search", "--details", "--json", "--help"}},
        {"list", {"--chapters", "--json", "--help"}},
        {"convert",
         {"--profile", "--output", "--name", "--skip-existing", "--defaults", "--jobs", "--priority", "--size",
          "--video-quality", "--audio-quality", "--channels", "--title", "--chapter", "--chapters", "--audio",
          "--subtitle", "--from", "--to", "--help"}},
    };
    for (const auto &[command, options] : commands) {
        const Cli::Result help = cli.run({command, "--help"});
        for (const QString &option : options)
            EXPECT_TRUE(help.out.contains("  " + option + ' ') || help.out.contains(", " + option + ' '))
                << command << ' ' << option.toStdString();
    }
}

// Every word of the query must match. "h264" and "H.264" both find profile 5, and "×" stands for
// "x" in a frame size. "ipod avc" keeps 28 but not 27, though both are iPod profiles.
TEST(CliProfiles, SearchMatchesEveryWordAsTheWindowsSearchDoes)
{
    const Cli cli;
    const struct {
        const char *query;
        QStringList contains;
        QStringList excludes;
    } cases[] = {
        {"h264", {"5"}, {"4"}},
        {"H.264", {"5"}, {"4"}},
        {"ipod avc", {"28"}, {"27", "5"}},
        {"320x240", {"4", "27"}, {"22"}},
        {"320\u00d7240 MPEG-4", {"4", "5", "27"}, {"17", "22"}},
        {"IPOD", {"27", "28"}, {"4"}},
    };
    for (const auto &c : cases) {
        // The query is read as UTF-8 because one case holds the multiplication sign.
        const Cli::Result result = cli.run({"profiles", "--search", QString::fromUtf8(c.query)});
        ASSERT_EQ(result.exitCode, 0) << c.query;
        QStringList indexes;
        for (const QString &line : result.lines())
            indexes << line.section(u'\t', 0, 0);
        for (const QString &index : c.contains)
            EXPECT_TRUE(indexes.contains(index)) << c.query << ' ' << index.toStdString();
        for (const QString &index : c.excludes)
            EXPECT_FALSE(indexes.contains(index)) << c.query << ' ' << index.toStdString();
    }
}

TEST(CliProfiles, DetailsTellProfilesOfOneNameApart)
{
    const Cli cli;
    const struct {
        const char *index;
        QList<std::pair<const char *, const char *>> fields;
    } cases[] = {
        {"4",
         {{"container", "mp4"},
          {"video_codec", "mpeg4 (MPEG-4)"},
          {"audio_codec", "aac (AAC)"},
          {"frame_sizes", "176x144 320x240 640x480 720x480(NTSC) 1280x720"},
          {"channels", "2"}}},
        {"5", {{"container", "mp4"}, {"video_codec", "libx264 (H.264 AVC)"}}},
        {"22", {{"video_codec", ""}, {"frame_size", ""}}},
    };
    for (const auto &c : cases) {
        // The text form gives "name\tvalue" lines and the JSON form an object with the same
        // values. Profile 22 has video_codec and frame_size present but empty.
        const Cli::Result text = cli.run({"profiles", "--details", c.index});
        ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
        const Cli::Result json = cli.run({"profiles", "--details", c.index, "--json"});
        ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
        const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
        EXPECT_EQ(object["index"].toInt(), QString::fromLatin1(c.index).toInt());
        for (const auto &[name, value] : c.fields) {
            EXPECT_TRUE(text.lines().contains(QString::fromLatin1(name) + u'\t' + QString::fromLatin1(value)))
                << c.index << ' ' << name << "\n"
                << text.out.toStdString();
            EXPECT_EQ(object[QString::fromLatin1(name)].toString(), QString::fromLatin1(value)) << c.index << name;
        }
        // These two keys appear in the JSON of every profile tested, even where the text checks
        // above say nothing about them.
        for (const char *name : {"audio_bitrate", "sample_rate"})
            EXPECT_TRUE(object.contains(name)) << c.index << name;
    }
    // Two profiles named alike differ in what their details say.
    EXPECT_NE(cli.run({"profiles", "--details", "27"}).out, cli.run({"profiles", "--details", "28"}).out);
    // An index in the catalog's gap, an index that is not a number, or --details combined with
    // --search is wrong usage and ends with code 2.
    for (const QStringList &wrong : QList<QStringList>{{"profiles", "--details", "26"},
                                                       {"profiles", "--details", "x"},
                                                       {"profiles", "--details", "4", "--search", "mp4"}})
        EXPECT_EQ(cli.run(wrong).exitCode, 2) << wrong.join(' ').toStdString();
}

}  // namespace
}  // namespace tw::test
