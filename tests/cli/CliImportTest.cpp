// SPDX-License-Identifier: GPL-2.0-or-later
// The command line reads files through the window's import: its parallel
// probe runs, the window's path classifier, its regular-files rule; a stop
// signal ends it while the probes run, and the probes die with it.
#include "CliRun.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tw::test {
namespace {

// Links to one small clip under many names, enough to keep the probes busy
// for a while.
QStringList manyClips(const QTemporaryDir &dir, int count)
{
    QStringList clips;
    for (int i = 0; i < count; ++i) {
        clips << dir.filePath(QStringLiteral("clip%1.mp4").arg(i));
        if (::link(QFile::encodeName(fixture("clip.mp4")).constData(), QFile::encodeName(clips.last()).constData())
            != 0)
            ADD_FAILURE() << "cannot link " << clips.last().toStdString();
    }
    return clips;
}

TEST(CliList, APathListsTheRowsTheWindowShowsForIt)
{
    QTemporaryDir dir;
    // A DVD image under names the window also takes as one.
    const QString img = dir.filePath("film.img");
    const QString bin = dir.filePath("film.bin");
    ASSERT_TRUE(QFile::copy(dvdFixture("disc.iso"), img));
    ASSERT_TRUE(QFile::copy(dvdFixture("disc.iso"), bin));
    const Cli cli;
    const Cli::Result iso = cli.run({"list", dvdFixture("disc.iso")});
    ASSERT_EQ(iso.exitCode, 0) << iso.err.toStdString();
    ASSERT_FALSE(iso.lines().isEmpty());
    for (const QString &image : {img, bin}) {
        SCOPED_TRACE(image.toStdString());
        const Cli::Result result = cli.run({"list", image});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out, QString(iso.out).replace(dvdFixture("disc.iso"), image));
    }
}

TEST(CliList, WhatNoReaderCanTakeIsNamedWithItsReasonAndNeverWaitedFor)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("folder");
    for (const char *name : {"folder/a.mp4", "folder/c.mp4"})
        ASSERT_TRUE(QFile::copy(fixture("clip.mp4"), dir.filePath(name)));
    // A pipe named like a video: opening it would wait for a writer for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("folder/b.mp4")).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("film.iso")).constData(), 0600), 0);
    // A name whose bytes are no UTF-8.
    const QByteArray latin1Name = QFile::encodeName(dir.filePath("folder/")) + "caf\xe9.mp4";
    ASSERT_TRUE(QFile::copy(fixture("clip.mp4"), dir.filePath("x.mp4")));
    ASSERT_EQ(::rename(QFile::encodeName(dir.filePath("x.mp4")).constData(), latin1Name.constData()), 0);

    const Cli cli;
    const Cli::Result result =
        cli.run({"list", dir.filePath("folder"), dir.filePath("film.iso"), "/dev/null", dir.filePath("gone.mp4")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.lines(),
              (QStringList{"a\t00:00:03\t" + dir.filePath("folder/a.mp4") + "\t",
                           "c\t00:00:03\t" + dir.filePath("folder/c.mp4") + "\t"}));
    const struct {
        QString path;
        const char *reason;
    } named[] = {
        {dir.filePath("folder/b.mp4"), "not a regular file"},
        {dir.filePath("film.iso"), "not a regular file"},
        {"/dev/null", "not a regular file"},
        {dir.filePath("gone.mp4"), "no such file"},
        {dir.filePath("folder/caf"), "not valid UTF-8"},
    };
    for (const auto &n : named) {
        const qsizetype at = result.err.indexOf(n.path);
        ASSERT_GE(at, 0) << n.path.toStdString() << " in " << result.err.toStdString();
        EXPECT_TRUE(result.err.mid(at).section(u'\n', 0, 0).contains(QLatin1String(n.reason)))
            << result.err.toStdString();
    }
}

TEST(CliList, AStopSignalEndsItWhileItsProbesRunAndTheyGoWithIt)
{
    QTemporaryDir dir;
    const QStringList clips = manyClips(dir, 200);
    const Cli cli;
    for (const int signal : {SIGTERM, SIGINT, SIGKILL}) {
        SCOPED_TRACE(signal);
        const std::unique_ptr<QProcess> list = cli.start(QStringList{"list"} + clips);
        ASSERT_TRUE(list->waitForStarted());
        qint64 probe = 0;
        ASSERT_TRUE(waitUntil([&] { return (probe = childProgramOf(list->processId(), "register.dat")) != 0; }, 30000));
        // A probe that never answers: only the stop can end the program now.
        ::kill(static_cast<pid_t>(probe), SIGSTOP);
        ::kill(static_cast<pid_t>(list->processId()), signal);
        ASSERT_TRUE(list->waitForFinished(10000));
        if (signal == SIGKILL) {
            EXPECT_EQ(list->exitStatus(), QProcess::CrashExit);
        } else {
            EXPECT_EQ(list->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(list->exitCode(), 128 + signal);
        }
        EXPECT_TRUE(waitUntil([&] { return !processAlive(probe); }, 10000)) << "probe run " << probe << " stayed";
        ::kill(static_cast<pid_t>(probe), SIGCONT);
    }
}

}  // namespace
}  // namespace tw::test
