// SPDX-License-Identifier: GPL-2.0-or-later
#include "CliRun.h"
#include "EncoderRun.h"
#include "MediaMeasures.h"
#include "TestSupport.h"

#include "conversion/WorkingFiles.h"
#include "platform/ConsoleProcess.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace tw::test {
namespace {

QStringList filesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

TEST(CliConvert, TwoFilesAtOnceWithTheStoredChoicesAndNoOutputOverwritten)
{
    const Cli cli;
    // The window stored the smallest frame size for profile 4.
    cli.writeSettings("pro tarnwick.ini", "[4]\nsize=0\n");
    QTemporaryDir out;
    const Cli::Result first = cli.run(
        {"convert", "--profile", "4", "--jobs", "2", "--output", out.path(), fixture("clip.mp4"), fixture("clip.avi")});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString() << first.out.toStdString();
    // Both are titled "clip": the second takes the next free name.
    EXPECT_EQ(filesIn(out.path()), (QStringList{"clip.mp4", "clip_1.mp4"}));
    for (const QString name : {"clip.mp4", "clip_1.mp4"}) {
        const QJsonObject video = streamOf(ffprobe(out.filePath(name)), "video");
        EXPECT_EQ(video["width"].toInt(), 176) << name.toStdString();
        EXPECT_EQ(video["height"].toInt(), 144) << name.toStdString();
        EXPECT_FALSE(streamOf(ffprobe(out.filePath(name)), "audio").isEmpty());
    }
    // Not a terminal: plain lines, the last of each job saying how it ended.
    EXPECT_TRUE(first.lines().contains("clip\tFinish\t" + out.filePath("clip.mp4"))) << first.out.toStdString();
    EXPECT_TRUE(first.lines().contains("clip\tFinish\t" + out.filePath("clip_1.mp4"))) << first.out.toStdString();
    EXPECT_FALSE(first.out.contains(u'\x1b'));

    // A second run over the same folder, as a second machine would do it,
    // trimmed and with a frame size of its own.
    const Cli::Result again = cli.run({"convert", "--profile", "4", "--size", "320x240", "--from", "00:00:01", "--to",
                                       "00:00:02", "--output", out.path(), fixture("clip.mp4")});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(filesIn(out.path()), (QStringList{"clip.mp4", "clip_1.mp4", "clip_2.mp4"}));
    const QJsonObject trimmed = ffprobe(out.filePath("clip_2.mp4"));
    EXPECT_EQ(streamOf(trimmed, "video")["width"].toInt(), 320);
    EXPECT_NEAR(trimmed["format"].toObject()["duration"].toString().toDouble(), 1.0, 0.3);
}

TEST(CliConvert, OnATerminalEachJobKeepsOneLineRewrittenInPlace)
{
    const Cli cli;
    QTemporaryDir out;
    const Cli::Result result = cli.runOnTerminal({"convert", "--profile", "17", "--jobs", "2", "--output", out.path(),
                                                  fixture("clip.mp4"), fixture("clip.avi")});
    ASSERT_EQ(result.exitCode, 0) << result.out.toStdString();
    // Two job lines and the total line are written, then only rewritten: the
    // cursor goes up to a job's line, clears it and comes back below the total.
    EXPECT_EQ(result.out.count(u'\n'), 3) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("\x1b[2A\r\x1b[2K"))) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("\x1b[1A\r\x1b[2Ktotal  2 of 2 finished  100.0%\r")))
        << result.out.toStdString();
    for (const QString output : {"clip.mp3", "clip_1.mp3"}) {
        EXPECT_TRUE(result.out.contains("clip  Finish  " + out.filePath(output) + QStringLiteral("\r\x1b[")))
            << result.out.toStdString();
    }
}

// Each piece of text the terminal shows between two cursor movements.
QStringList shownTexts(const QString &out)
{
    static const QRegularExpression controls(QStringLiteral("\x1b\\[[0-9]*[A-Z]|[\r\n]"));
    return out.split(controls, Qt::SkipEmptyParts);
}

TEST(CliConvert, OnATerminalLinesNeverOutgrowTheWidthWhateverTheirCharacters)
{
    const Cli cli;
    QTemporaryDir in;
    QTemporaryDir out;
    // 30 wide characters: 60 columns of the 80 a terminal without a size has.
    const QString wide = QString(30, QChar(0x6620)) + QStringLiteral(".mp4");
    ASSERT_TRUE(QFile::copy(fixture("clip.mp4"), in.filePath(wide)));
    const Cli::Result result =
        cli.runOnTerminal({"convert", "--profile", "17", "--defaults", "--output", out.path(), in.filePath(wide)});
    ASSERT_EQ(result.exitCode, 0) << result.out.toStdString();
    const QStringList texts = shownTexts(result.out);
    ASSERT_FALSE(texts.isEmpty());
    bool cut = false;
    for (const QString &text : texts) {
        int columns = 0;
        for (const QChar c : text)
            columns += c.unicode() == 0x6620 ? 2 : 1;
        EXPECT_LE(columns, 79) << text.toStdString();
        cut = cut || text.endsWith("...");
    }
    EXPECT_TRUE(cut) << "the line with the output's name is longer than the terminal";
}

TEST(CliConvert, DvdTitlesWithTheChosenAudioAndSubtitle)
{
    const Cli cli;
    const QString ifo = dvdFixture("disc/VIDEO_TS/VTS_01_0.IFO");
    QTemporaryDir plain;
    QTemporaryDir chosen;
    const Cli::Result first =
        cli.run({"convert", "--profile", "4", "--size", "320x240", "--output", plain.path(), ifo});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString() << first.out.toStdString();
    const Cli::Result second = cli.run({"convert", "--profile", "4", "--size", "320x240", "--audio", "0x81",
                                        "--subtitle", "0x20", "--output", chosen.path(), ifo});
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString() << second.out.toStdString();

    for (const QString &folder : {plain.path(), chosen.path()})
        EXPECT_EQ(filesIn(folder), (QStringList{"Title_01.mp4", "Title_02.mp4"}));
    EXPECT_NEAR(toneOf(plain.filePath("Title_01.mp4")), 440, 30);
    EXPECT_NEAR(toneOf(chosen.filePath("Title_01.mp4")), 1000, 30);
    EXPECT_NEAR(toneOf(chosen.filePath("Title_02.mp4")), 1000, 30);
    // The title is read from its first long cell on: the subpicture shown
    // when the read begins started earlier, so the bar shows from the next one.
    for (double at : {5.0, 7.0}) {
        EXPECT_GT(meanDifference(lowerPicture(plain.filePath("Title_01.mp4"), at),
                                 lowerPicture(chosen.filePath("Title_01.mp4"), at)),
                  20)
            << at;
    }
}

TEST(CliConvert, AFailedJobOrAnUnreadablePathEndsWithOne)
{
    const Cli cli;
    QTemporaryDir out;
    const Cli::Result unreadable = cli.run({"convert", "--profile", "4", "--size", "176x144", "--output", out.path(),
                                            fixture("broken.mp4"), fixture("clip.mp4")});
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_TRUE(unreadable.err.contains(fixture("broken.mp4"))) << unreadable.err.toStdString();
    EXPECT_EQ(filesIn(out.path()), QStringList{"clip.mp4"}) << "the readable file is converted all the same";

    QTemporaryDir failing;
    const Cli::Result failed = cli.run(
        {"convert", "--profile", "4", "--size", "99998x99998", "--output", failing.path(), fixture("clip.mp4")});
    EXPECT_EQ(failed.exitCode, 1) << failed.out.toStdString();
    EXPECT_FALSE(failed.lines().contains("clip\tFinish\t" + failing.filePath("clip.mp4"))) << failed.out.toStdString();
    // The job is named with the encoder's reason, not a bare "failed".
    const QStringList reasons = failed.err.split('\n').filter(QRegularExpression("^tarnwick-cli: clip failed: \\S"));
    ASSERT_EQ(reasons.size(), 1) << failed.err.toStdString();
    EXPECT_FALSE(reasons[0].contains("Conversion failed!")) << reasons[0].toStdString();
}

// Names keep what tells files apart; a clip shorter than a second converts
// whole, as every clip converts to its last frame, not its last whole second.
TEST(CliConvert, OutputsKeepTheWholeNameAndTheWholeClip)
{
    const Cli cli;
    QTemporaryDir in;
    QTemporaryDir out;
    for (const char *name : {"show.s01e01.mp4", "show.s01e02.mp4"})
        ASSERT_TRUE(QFile::copy(fixture("clip.mp4"), in.filePath(name)));
    const QString shortClip = in.filePath("blink.mp4");
    QProcess cut;
    cut.start("ffmpeg",
              {"-v", "error", "-i", fixture("clip.mp4"), "-t", "0.6", "-c:v", "mpeg4", "-c:a", "aac", shortClip});
    ASSERT_TRUE(cut.waitForFinished(60000) && cut.exitCode() == 0);
    const Cli::Result result = cli.run({"convert", "--profile", "4", "--size", "176x144", "--output", out.path(),
                                        in.filePath("show.s01e01.mp4"), in.filePath("show.s01e02.mp4"), shortClip});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
    EXPECT_EQ(filesIn(out.path()), (QStringList{"blink.mp4", "show.s01e01.mp4", "show.s01e02.mp4"}));
    const auto lengthOf = [](const QString &path) {
        return ffprobe(path)["format"].toObject()["duration"].toString().toDouble();
    };
    EXPECT_NEAR(lengthOf(out.filePath("blink.mp4")), 0.6, 0.15);
    EXPECT_NEAR(lengthOf(out.filePath("show.s01e01.mp4")), lengthOf(fixture("clip.mp4")), 0.15);
}

// Out of room (here a file-size limit, which the encoders take as a full
// disk) two jobs at once: neither leaves a file, and the batch stops with one
// message rather than a failure per job.
TEST(CliConvert, AFullDiskStopsTheBatchWithOneMessageAndNoStub)
{
    const Cli cli;
    QTemporaryDir out;
    // Two long jobs at once: the same file twice is listed once.
    QTemporaryDir in;
    const QString second = in.filePath("long2.mp4");
    ASSERT_TRUE(QFile::copy(fixture("long.mp4"), second));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const rlimit small{256 * 1024, saved.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::unique_ptr<QProcess> convert =
        cli.start({"convert", "--profile", "4", "--size", "1280x720", "--jobs", "2", "--output", out.path(),
                   fixture("long.mp4"), second, fixture("clip.mp4")});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ASSERT_TRUE(convert->waitForFinished(180000));
    EXPECT_EQ(convert->exitCode(), 1);
    const QString err = QString::fromLocal8Bit(convert->readAllStandardError());
    EXPECT_EQ(err.count("The disk of the output folder is full."), 1) << err.toStdString();
    EXPECT_FALSE(err.contains(" failed: ")) << err.toStdString();
    EXPECT_EQ(filesIn(out.path()), QStringList{}) << err.toStdString();
}

// Titles as the disc numbers them, and chapters of a title as one output,
// from a disc folder, an image and a title set inside the image.
TEST(CliConvert, TitlesAndChaptersPickedByTheDiscsNumbers)
{
    const Cli cli;
    QTemporaryDir out;
    const struct {
        QStringList pick;
        QString path;
        QString output;
        double seconds;
    } cases[] = {
        // Title 2 is too short for the list, yet it is the disc's.
        {{"--title", "2"}, dvdFixture("disc"), "Title_02.mp4", 4},
        {{"--title", "5"}, dvdFixture("disc.iso"), "Title_05.mp4", 6},
        {{"--title", "1", "--chapter", "1"},
         dvdFixture("disc.iso/VIDEO_TS/VTS_01_0.IFO"),
         "Title_01_Chapter_01.mp4",
         3},
        // Chapters 2 and 3 run from 3 s to the title's end at 13 s.
        {{"--title", "1", "--chapter", "2-3"}, dvdFixture("disc"), "Title_01_Chapter_02-03.mp4", 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pick.join(' ').toStdString());
        const Cli::Result result = cli.run(QStringList{"convert", "--profile", "4", "--size", "176x144", "--defaults",
                                                       "--priority", "normal", "--output", out.path()}
                                           + c.pick + QStringList{c.path});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
        const QString caption = c.output.chopped(4);
        EXPECT_TRUE(result.lines().contains(caption + "\tFinish\t" + out.filePath(c.output)))
            << result.out.toStdString();
        const QJsonObject format = ffprobe(out.filePath(c.output))["format"].toObject();
        EXPECT_NEAR(format["duration"].toString().toDouble(), c.seconds, 0.8);
    }
    EXPECT_EQ(filesIn(out.path()).size(), static_cast<qsizetype>(std::size(cases)));
}

// A batch rerun converts what is missing: --skip-existing leaves out the
// jobs whose output exists; --name names a single job's output.
TEST(CliConvert, NamedOutputsAndARerunThatSkipsWhatExists)
{
    const Cli cli;
    // The window's stored choices, which --defaults does not take.
    cli.writeSettings("pro tarnwick.ini", "[4]\nsize=0\n");
    QTemporaryDir out;
    const QStringList batch{"convert", "--profile", "4", "--defaults", "--jobs", "2", "--output", out.path()};
    const Cli::Result named = cli.run(batch + QStringList{"--name", "my clip", fixture("clip.avi")});
    ASSERT_EQ(named.exitCode, 0) << named.err.toStdString();
    EXPECT_EQ(filesIn(out.path()), QStringList{"my clip.mp4"});
    EXPECT_NE(streamOf(ffprobe(out.filePath("my clip.mp4")), "video")["width"].toInt(), 176);

    const Cli::Result first = cli.run(batch + QStringList{"--skip-existing", fixture("clip.mp4")});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    const Cli::Result rerun =
        cli.run(batch + QStringList{"--skip-existing", fixture("clip.mp4"), fixture("folder/b.avi")});
    ASSERT_EQ(rerun.exitCode, 0) << rerun.err.toStdString();
    EXPECT_TRUE(rerun.err.contains("skipping clip: " + out.filePath("clip.mp4") + " exists"))
        << rerun.err.toStdString();
    EXPECT_EQ(filesIn(out.path()), (QStringList{"b.mp4", "clip.mp4", "my clip.mp4"}));
    // Everything there already: nothing to do is no failure.
    const Cli::Result nothing = cli.run(batch + QStringList{"--skip-existing", fixture("clip.mp4")});
    EXPECT_EQ(nothing.exitCode, 0) << nothing.err.toStdString();
    // Without the switch the default stays: a new name, nothing overwritten.
    const Cli::Result again = cli.run(batch + QStringList{fixture("clip.mp4")});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(out.filePath("clip_1.mp4")));
}

// Every process below pid, as long as it lives.
QList<qint64> descendantsOf(qint64 pid)
{
    QList<qint64> found;
    for (qint64 child : childrenOf(pid))
        found << child << descendantsOf(child);
    return found;
}

QStringList workingFilesIn(const QString &folder)
{
    QStringList working;
    for (const QString &name : filesIn(folder)) {
        for (const QString &output : filesIn(folder)) {
            if (isWorkingFileOf(name, output))
                working << name;
        }
    }
    return working;
}

TEST(CliConvert, AnInterruptOrAKillStopsEveryEncoderAndLeavesNoWorkingFile)
{
    // 3GPP with AMR audio: the encoders work through working files; H.265
    // in MP4: ffmpeg must be left to write the index.
    const struct {
        int signalNumber;
        int status;
        const char *profile;
    } cases[] = {{SIGINT, 130, "8"},    {SIGTERM, 143, "8"}, {SIGHUP, 129, "8"},
                 {SIGTERM, 143, "135"}, {SIGKILL, 0, "135"}, {SIGKILL, 0, "8"}};
    for (const auto &[signalNumber, status, profile] : cases) {
        SCOPED_TRACE(signalNumber);
        SCOPED_TRACE(profile);
        const bool amr = QLatin1String(profile) == "8";
        const Cli cli;
        QTemporaryDir out;
        const std::unique_ptr<QProcess> convert =
            // At normal priority: the encoders' stop is under test, not how
            // long the tests running beside them starve them.
            cli.start({"convert", "--profile", profile, "--jobs", "2", "--priority", "normal", "--output", out.path(),
                       fixture("long.mp4"), fixture("long.mp4"), fixture("clip.mp4")});
        ASSERT_TRUE(convert->waitForStarted());
        QList<qint64> encoders;
        ASSERT_TRUE(waitUntil(
            [&] {
                for (qint64 pid : descendantsOf(convert->processId())) {
                    if (!encoders.contains(pid))
                        encoders << pid;
                }
                // Both jobs under way: each has written into its output or,
                // for 3GPP, into a working file of its own. A kill in the
                // moment an encoder starts, before it can take a stop, is not
                // what this tests.
                const QStringList files = filesIn(out.path());
                int busy = 0;
                for (const QString &output : files) {
                    const bool started = QFileInfo(out.filePath(output)).size() > 0
                        || (amr && std::any_of(files.begin(), files.end(), [&](const QString &name) {
                                             return isWorkingFileOf(name, output);
                                         }));
                    busy += started && !workingFilesIn(out.path()).contains(output) ? 1 : 0;
                }
                return busy >= 2;
            },
            180000))
            << filesIn(out.path()).join(' ').toStdString();
        for (qint64 pid : descendantsOf(convert->processId())) {
            if (!encoders.contains(pid))
                encoders << pid;
        }
        ASSERT_FALSE(encoders.isEmpty());
        ::kill(static_cast<pid_t>(convert->processId()), signalNumber);
        ASSERT_TRUE(convert->waitForFinished(ConsoleProcess::kStopGraceMs + 10000));
        if (signalNumber == SIGKILL) {
            // Killed outright, the program stops nothing itself: its encoders
            // are asked to stop by the kernel and tidy up on their own.
            EXPECT_EQ(convert->exitStatus(), QProcess::CrashExit);
        } else {
            EXPECT_EQ(convert->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(convert->exitCode(), status) << convert->readAllStandardError().toStdString();
        }
        for (qint64 pid : encoders)
            EXPECT_TRUE(waitUntil([pid] { return !processAlive(pid); }, ConsoleProcess::kStopGraceMs))
                << "process " << pid << " still runs";
        // A step started after the last look (a 3GPP job's mux) is not among
        // them: nothing of ours may still write into the folder. Orphaned
        // encoders run at idle priority, which a busy machine starves.
        EXPECT_EQ(processesNamingAfter(out.path()), QString());
        EXPECT_EQ(workingFilesIn(out.path()), QStringList{}) << filesIn(out.path()).join(' ').toStdString();
        // What a stopped job leaves, a player opens.
        for (const QString &name : filesIn(out.path()))
            EXPECT_TRUE(playable(out.filePath(name))) << name.toStdString();
    }
}

QStringList joblogCommands(const QString &joblog)
{
    QFile file(joblog);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList commands;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts).mid(1))
        commands << line.section(u'\t', 8);
    return commands;
}

// The GNU parallel recipe of docs/cli.md on a few files: a batch killed
// midway and started again converts only what is missing, and what a killed
// job had written is not taken for done.
TEST(CliConvert, AParallelBatchResumedAfterAKillConvertsOnlyWhatIsMissing)
{
    const Cli cli;
    QTemporaryDir in;
    QTemporaryDir out;
    QTemporaryDir logs;
    // The second file is long, so that the kill finds it converting.
    const QList<std::pair<QString, QString>> sources{
        {"a.mp4", "clip.mp4"}, {"b.mp4", "long.mp4"}, {"c.mp4", "clip.mp4"}, {"d.mp4", "clip.avi"}};
    QStringList files;
    for (const auto &[name, source] : sources) {
        ASSERT_TRUE(QFile::copy(fixture(source), in.filePath(name)));
        files << in.filePath(name);
    }
    const QString joblog = logs.filePath("convert.log");
    const QStringList recipe{"--joblog", joblog,       "--resume",        "--termseq", "TERM,20000,KILL,25",
                             "-j",       "1",          Cli::program(),    "convert",   "--profile",
                             "4",        "--defaults", "--skip-existing", "--jobs",    "1",
                             "--size",   "176x144",    "--output",        out.path(),  "{}",
                             ":::"};

    const std::unique_ptr<QProcess> first = cli.startOther("parallel", recipe + files);
    ASSERT_TRUE(first->waitForStarted());
    ASSERT_TRUE(waitUntil(
        [&] { return joblogCommands(joblog).size() == 1 && !filesIn(out.path()).filter("b").isEmpty(); }, 180000))
        << filesIn(out.path()).join(' ').toStdString();
    ::kill(static_cast<pid_t>(first->processId()), SIGTERM);
    ASSERT_TRUE(first->waitForFinished(60000));
    EXPECT_EQ(joblogCommands(joblog).size(), 1) << "the killed job is not logged as done";
    EXPECT_EQ(filesIn(out.path()), QStringList{"a.mp4"}) << "the killed job's partial output is gone";
    const QDateTime firstDone = QFileInfo(out.filePath("a.mp4")).lastModified();

    const std::unique_ptr<QProcess> rerun = cli.startOther("parallel", recipe + files);
    ASSERT_TRUE(rerun->waitForFinished(300000));
    EXPECT_EQ(rerun->exitCode(), 0) << rerun->readAllStandardError().toStdString();
    EXPECT_EQ(filesIn(out.path()), (QStringList{"a.mp4", "b.mp4", "c.mp4", "d.mp4"}));
    EXPECT_EQ(QFileInfo(out.filePath("a.mp4")).lastModified(), firstDone) << "a finished job is not redone";
    EXPECT_EQ(joblogCommands(joblog).size(), 4);
    EXPECT_NEAR(ffprobe(out.filePath("b.mp4"))["format"].toObject()["duration"].toString().toDouble(), 30, 1);
}

}  // namespace
}  // namespace tw::test
