// SPDX-License-Identifier: GPL-2.0-or-later
#include "CliRun.h"
#include "DiscCopies.h"
#include "EncoderRun.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tw::test {
namespace {

// The command line reads IFO files through the reader child, as the window
// does: a title set that brings libdvdread down is named, and the others are
// listed and convert.
TEST(CliDisc, ADamagedTitleSetIsNamedAndTheOthersConvert)
{
    QTemporaryDir dir;
    const QString disc = dir.filePath("disc");
    ASSERT_FALSE(damagedSetCopy(dvdFixture("disc"), disc, 1).isEmpty());
    const Cli cli;
    const Cli::Result list = cli.run({"list", disc});
    EXPECT_EQ(list.exitCode, 1) << list.err.toStdString();
    EXPECT_TRUE(list.err.contains("VTS_01_0.IFO: title set 1 is damaged")) << list.err.toStdString();
    ASSERT_EQ(list.lines().size(), 1) << list.out.toStdString();
    EXPECT_TRUE(list.lines().first().contains("VTS_02_0.IFO")) << list.out.toStdString();

    const QString out = dir.filePath("out");
    ASSERT_TRUE(QDir().mkpath(out));
    const Cli::Result convert = cli.run({"convert", "--profile", "4", "--size", "320x240", "--output", out, disc});
    EXPECT_EQ(convert.exitCode, 1) << convert.err.toStdString();
    EXPECT_TRUE(convert.err.contains("title set 1 is damaged")) << convert.err.toStdString();
    const QStringList made = QDir(out).entryList({"*.mp4"}, QDir::Files);
    ASSERT_EQ(made.size(), 1) << made.join(' ').toStdString();
    EXPECT_NEAR(
        ffprobe(QDir(out).filePath(made.first())).value("format").toObject().value("duration").toString().toDouble(), 6,
        1);
}

// An encrypted disc read without libdvdcss: said plainly, with what to
// install, when the disc is read.
TEST(CliDisc, AnEncryptedDiscIsSaidToNeedLibdvdcss)
{
    QTemporaryDir dir;
    const QString disc = scrambledCopy(dvdFixture("wide"), dir.filePath("wide"));
    ASSERT_FALSE(disc.isEmpty());
    const Cli cli;
    const Cli::Result list = cli.run({"list", disc});
    EXPECT_EQ(list.exitCode, 1);
    EXPECT_TRUE(list.err.contains("encrypted")) << list.err.toStdString();
    EXPECT_TRUE(list.err.contains("libdvd-pkg")) << list.err.toStdString();
}

// A disc whose second title replays two cells of the first and whose third
// all of them in another order, as fake titles do: the titles list has the
// first only, the chapters list all three.
TEST(CliDisc, ATitleReplayingPartOfAnotherIsListedOnlyWithTheChapters)
{
    const Cli cli;
    const Cli::Result titles = cli.run({"list", dvdFixture("copies")});
    ASSERT_EQ(titles.exitCode, 0) << titles.err.toStdString();
    ASSERT_EQ(titles.lines().size(), 1) << titles.out.toStdString();
    const QStringList fields = titles.lines().first().split('\t');
    EXPECT_EQ(fields.value(0), "Title_01");
    EXPECT_EQ(fields.value(3), "1");

    const Cli::Result chapters = cli.run({"list", "--chapters", dvdFixture("copies")});
    ASSERT_EQ(chapters.exitCode, 0) << chapters.err.toStdString();
    QStringList discTitles;
    for (const QString &line : chapters.lines()) {
        if (line.startsWith("Title_"))
            discTitles.append(line.split('\t').value(3));
    }
    EXPECT_EQ(discTitles, (QStringList{"1", "2", "3"})) << chapters.out.toStdString();
}

// A Matroska profile takes every audio track and the subtitle as a track
// from the command line as from the window's lists.
TEST(CliDisc, AMatroskaProfileTakesEveryAudioTrackAndASubtitleTrack)
{
    QTemporaryDir out;
    const Cli cli;
    const Cli::Result run =
        cli.run({"convert", "--defaults", "--profile", "125", "--size", "320x240", "--title", "2", "--audio", "all",
                 "--subtitle-track", "0x20", "--output", out.path(), dvdFixture("disc")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList made = QDir(out.path()).entryList({"*.mkv"}, QDir::Files);
    ASSERT_EQ(made.size(), 1);
    QStringList kinds;
    for (const QJsonValue &stream : ffprobe(QDir(out.path()).filePath(made.first())).value("streams").toArray())
        kinds << stream.toObject().value("codec_type").toString() + ' '
                + stream.toObject().value("tags").toObject().value("language").toString();
    EXPECT_EQ(kinds, (QStringList{"video ", "audio eng", "audio ger", "subtitle eng"}));
}

}  // namespace
}  // namespace tw::test
