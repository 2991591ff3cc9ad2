// SPDX-License-Identifier: GPL-2.0-or-later
#include "CliRun.h"
#include "DiscCopies.h"
#include "EncoderRun.h"

#include <QDir>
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

}  // namespace
}  // namespace tw::test
