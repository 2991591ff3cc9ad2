#include "CliRun.h"
#include "TestSupport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace tw::test {
namespace {

TEST(CliProfiles, OneLinePerNamedProfileWithItsExtension)
{
    const Cli cli;
    const Cli::Result all = cli.run({"profiles"});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    QStringList indexes;
    for (const QString &line : all.lines()) {
        const QStringList fields = line.split(u'\t');
        ASSERT_EQ(fields.size(), 3) << line.toStdString();
        EXPECT_TRUE(fields[2].contains(QStringLiteral("(*") + fields[1] + u')')) << line.toStdString();
        indexes << fields[0];
    }
    EXPECT_TRUE(indexes.contains("4"));
    EXPECT_FALSE(indexes.contains("26")) << "a gap of the catalog";
    EXPECT_TRUE(all.lines().contains(QStringLiteral("4\t.mp4\tMP4-MPEG-4 Video(*.mp4)")));

    const Cli::Result ipod = cli.run({"profiles", "--search", "IPOD"});
    ASSERT_EQ(ipod.exitCode, 0);
    ASSERT_FALSE(ipod.lines().isEmpty());
    for (const QString &line : ipod.lines())
        EXPECT_TRUE(line.section(u'\t', 2).startsWith("iPod")) << line.toStdString();
    EXPECT_LT(ipod.lines().size(), all.lines().size());
}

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
    bool chapters;
    // Title, length and the source's file name of each row, in order.
    QList<std::tuple<QString, QString, QString>> rows;
    bool anyOrder = false;
};

QList<ListCase> listCases()
{
    const QString ifo1 = QStringLiteral("VTS_01_0.IFO");
    const QString ifo2 = QStringLiteral("VTS_02_0.IFO");
    return {
        {"files",
         {fixture("clip.mp4"), fixture("clip.avi")},
         false,
         {{"clip", "00:00:03", "clip.mp4"}, {"clip", "00:00:03", "clip.avi"}}},
        {"folder",
         {fixture("folder")},
         false,
         {{"a", "00:00:03", "a.mp4"}, {"b", "00:00:03", "b.avi"}, {"c d", "00:00:03", "c d.mkv"}},
         true},
        {"dvd folder",
         {dvdFixture("disc")},
         false,
         {{"Title_01", "00:00:08", ifo1}, {"Title_02", "00:00:06", ifo1}, {"Title_03", "00:00:06", ifo2}}},
        {"dvd image",
         {dvdFixture("disc.iso")},
         false,
         {{"Title_01", "00:00:08", ifo1}, {"Title_02", "00:00:06", ifo1}, {"Title_03", "00:00:06", ifo2}}},
        {"ifo file", {dvdFixture("disc/VIDEO_TS/VTS_02_0.IFO")}, false, {{"Title_01", "00:00:06", ifo2}}},
        {"ifo file, chapters",
         {dvdFixture("disc/VIDEO_TS/VTS_02_0.IFO")},
         true,
         // The first chapter spans too few sectors to be a job.
         {{"Title_01", "00:00:06", ifo2}, {"  Chapter_02", "00:00:04", ifo2}}},
    };
}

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
        for (const auto &[title, length, file] : c.rows)
            expected << title + u'\t' + length + u'\t' + file;
        QStringList seen;
        for (const QString &line : result.lines()) {
            const QStringList fields = line.split(u'\t');
            ASSERT_EQ(fields.size(), 3) << line.toStdString();
            EXPECT_TRUE(QFileInfo(fields[2]).isAbsolute()) << line.toStdString();
            seen << fields[0] + u'\t' + fields[1] + u'\t' + QFileInfo(fields[2]).fileName();
        }
        if (c.anyOrder) {
            seen.sort();
            expected.sort();
        }
        EXPECT_EQ(seen, expected);
    }
}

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
        for (const QString &line : result.lines()) {
            QJsonParseError error;
            const QJsonObject row = QJsonDocument::fromJson(line.toUtf8(), &error).object();
            ASSERT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
            const QString kind = row["kind"].toString();
            EXPECT_GT(row["seconds"].toInt(), 0);
            EXPECT_TRUE(QFileInfo::exists(row["source"].toString()) || kind != "file");
            if (kind == "file") {
                EXPECT_FALSE(row.contains("audio"));
                continue;
            }
            EXPECT_EQ(kind, row["title"].toString().startsWith("Title") ? "title" : "chapter");
            QStringList audio;
            for (const QJsonValue &stream : row["audio"].toArray()) {
                audio << stream["id"].toString();
                EXPECT_FALSE(stream["description"].toString().isEmpty());
            }
            QStringList subtitles;
            for (const QJsonValue &stream : row["subtitles"].toArray())
                subtitles << stream["id"].toString();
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
    const Cli::Result result = cli.run({"list", "clip.mp4", "./-leading-dash.mp4"}, fixture(""));
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.lines(),
              (QStringList{"clip\t00:00:03\t" + fixture("clip.mp4"),
                           "-leading-dash\t00:00:02\t" + fixture("-leading-dash.mp4")}));
}

TEST(CliList, AnUnreadablePathIsNamedAndTheOthersListed)
{
    const Cli cli;
    const QString missing = fixture("no such file.mp4");
    const Cli::Result result = cli.run({"list", missing, fixture("broken.mp4"), fixture("clip.mp4")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(missing)) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(fixture("broken.mp4"))) << result.err.toStdString();
    EXPECT_EQ(result.lines(), QStringList{"clip\t00:00:03\t" + fixture("clip.mp4")});
}

TEST(CliUsage, WrongUsageEndsWithTwoBeforeAnythingIsConverted)
{
    const Cli cli;
    QTemporaryDir out;
    const QString clip = fixture("clip.mp4");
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
    };
    for (QStringList args : cases) {
        if (args.value(0) == "convert")
            args << "--output" << out.path();
        const Cli::Result result = cli.run(args);
        EXPECT_EQ(result.exitCode, 2) << args.join(' ').toStdString() << "\n" << result.err.toStdString();
        EXPECT_FALSE(result.err.isEmpty()) << args.join(' ').toStdString();
    }
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

}  // namespace
}  // namespace tw::test
