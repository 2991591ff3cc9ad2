// SPDX-License-Identifier: GPL-2.0-or-later
#include "DvdFixtures.h"
#include "EncoderRun.h"
#include "ProfileRuns.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace tw;
using namespace tw::test;

namespace {

// Exit code, or -1 when QProcess reports a crash, and the merged console text.
struct DiscRun {
    int exitCode = -1;
    QString console;
};

// Runs the encoder with the given environment, so a test can put a logging ffmpeg in its way,
// waiting up to three minutes.
DiscRun runMydvd(const QStringList &args,
                 const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                 qint64 fileSizeLimit = 0)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setProcessEnvironment(environment);
    // A positive fileSizeLimit is set as both soft and hard RLIMIT_FSIZE in the child before the
    // program starts; limits pass on to its own children, so ffmpeg cannot write a file past that
    // size either.
    if (fileSizeLimit > 0) {
        p.setChildProcessModifier([fileSizeLimit] {
            const rlimit small{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &small);
        });
    }
    p.start(mydvdProgram(), args);
    p.waitForFinished(180000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

double durationOf(const QString &file)
{
    // ffprobe's JSON gives the format duration as a string; an unreadable file gives 0.
    return ffprobe(file).value("format").toObject().value("duration").toString().toDouble();
}

QStringList workingFiles(const QString &folder)
{
    // Working files are named *.video-* or *.audio-*; QDir::Hidden also lists names that start
    // with a dot.
    return QDir(folder).entryList({"*.video-*", "*.audio-*"}, QDir::Files | QDir::Hidden);
}

// Each test gets a temporary output folder and the three cells of title set 1; any other count
// stops it in SetUp.
struct Disc : ::testing::Test {
    QTemporaryDir out;
    QList<IfoCell> title1;  // cells of 3, 0.5 and 9.5 seconds

    void SetUp() override
    {
        const std::optional<IfoFile> ifo = ifoOpen(discIfo(1));
        ASSERT_TRUE(ifo);
        title1 = ifo->contents().chains[0].cells;
        ASSERT_EQ(title1.size(), 3);
    }

    // The subtitle id is always 0 here, the audio 0x80 unless given.
    static QString address(const IfoCell &from, const IfoCell &to, const QString &root = dvdFixture("disc"),
                           const char *audio = "0x80")
    {
        return QStringLiteral("vts://01*%1*%2*%3*0*/%4").arg(from.firstSector).arg(to.lastSector).arg(audio, root);
    }
    // The window's disc-mode command line: options, the profile's fragment,
    // "-sn" and the output.
    QStringList command(const QString &input, const QStringList &options, const QString &output) const
    {
        return QStringList{"-y", "-i", input} + options + QStringList{"-sn", out.filePath(output)};
    }
};

}  // namespace

// Every distinct fragment of profiles.pop converts a chapter, AMR-NB ones
// included, into the container and codecs it names; the progress line
// carries the encoder's real quantiser.
TEST_F(Disc, EveryProfileFragmentConvertsAChapter)
{
    // More than 20 distinct fragments are expected; each converts only the first cell.
    const QList<ProfileFragment> fragments = distinctProfileFragments();
    ASSERT_GT(fragments.size(), 20);
    static const QRegularExpression quantiser(QStringLiteral("q=(-?[0-9.]+) "));
    for (const ProfileFragment &profile : fragments) {
        SCOPED_TRACE(profile.fragment.toStdString());
        // Named after the first profile that uses the fragment, with the fragment's extension.
        const QString name = QStringLiteral("p%1%2").arg(profile.profiles.first()).arg(profile.extension);
        const DiscRun run = runMydvd(command(address(title1[0], title1[0]), windowOptions(profile, 3), name));
        ASSERT_EQ(run.exitCode, 0) << qPrintable(run.console);
        const QJsonObject made = ffprobe(out.filePath(name));
        EXPECT_TRUE(made.value("format").toObject().value("format_name").toString().contains(profile.container));
        EXPECT_EQ(streamOf(made, "video").value("codec_name").toString(), profile.videoCodec);
        EXPECT_EQ(streamOf(made, "audio").value("codec_name").toString(), profile.audioCodec);
        // The SWF reader tells no duration.
        if (profile.container != "swf") {
            // The first cell is 3 s, so the output should be within half a second of that.
            EXPECT_NEAR(durationOf(out.filePath(name)), 3.0, 0.5);
        }
        // No working file may stay after a run ends.
        EXPECT_TRUE(workingFiles(out.path()).isEmpty());
        // x264 reports -1 once it is flushed.
        if (profile.video) {
            bool reported = false;
            // Any q= value other than 0 in the console counts, -1 included.
            for (const QRegularExpressionMatch &m : quantiser.globalMatch(run.console))
                reported = reported || m.captured(1).toDouble() != 0;
            EXPECT_TRUE(reported) << qPrintable(run.console);
        }
    }
}

// A 4:3 title in a 16:9 frame has black columns left and right, a 16:9
// title in a 4:3 frame black rows above and below.
TEST_F(Disc, AnotherShapeGetsBlackBarsInsideTheFrame)
{
    const std::optional<IfoFile> wideIfo = ifoOpen(dvdFixture("wide/VIDEO_TS/VTS_01_0.IFO"));
    ASSERT_TRUE(wideIfo);
    const QList<IfoCell> wide = wideIfo->contents().chains[0].cells;
    const QStringList mp4{"-f", "mp4", "-vcodec", "mpeg4", "-acodec", "aac"};

    // A 640x360 output of the 4:3 title: a 4:3 picture 360 rows high is 480 wide, so columns 80 to
    // 560 hold it and 80 on each side are black; the checked ranges stay 4 columns clear of those
    // edges.
    const DiscRun pillar =
        runMydvd(command(address(title1[0], title1[0]),
                         QStringList{"-t", "00:00:02", "-s", "640x360", "-aspect", "1.7778"} + mp4, "pillar.mp4"));
    ASSERT_EQ(pillar.exitCode, 0) << qPrintable(pillar.console);
    const GrayPicture columns = grayPicture(out.filePath("pillar.mp4"), 1.0);
    ASSERT_EQ(columns.width, 640);
    EXPECT_LT(columns.columnsMean(0, 76), 20);
    EXPECT_LT(columns.columnsMean(564, 640), 20);
    EXPECT_GT(columns.columnsMean(84, 556), 40);
    // Columns 84 to 90 being lit shows the picture reaches close to its left edge at 80.
    EXPECT_GT(columns.columnsMean(84, 90), 40);

    // A 320x240 output of the 16:9 title: 320 wide at 16:9 is 180 rows, so rows 30 to 210 hold the
    // picture, with 30 black rows above and below.
    const DiscRun letter =
        runMydvd(command(address(wide.first(), wide.last(), dvdFixture("wide")),
                         QStringList{"-t", "00:00:02", "-s", "320x240", "-aspect", "1.3333"} + mp4, "letter.mp4"));
    ASSERT_EQ(letter.exitCode, 0) << qPrintable(letter.console);
    const GrayPicture rows = grayPicture(out.filePath("letter.mp4"), 1.0);
    ASSERT_EQ(rows.height, 240);
    EXPECT_LT(rows.rowsMean(0, 26), 20);
    EXPECT_LT(rows.rowsMean(214, 240), 20);
    EXPECT_GT(rows.rowsMean(34, 206), 40);
    // Square pixels in both outputs: the bars are part of the picture, not an aspect flag.
    for (const char *file : {"pillar.mp4", "letter.mp4"})
        EXPECT_EQ(streamOf(ffprobe(out.filePath(file)), "video").value("sample_aspect_ratio").toString(), "1:1");
}

// DVD video is interlaced: it is deinterlaced unless the target keeps fields.
TEST_F(Disc, DeinterlacesUnlessTheTargetKeepsFields)
{
    struct Case {
        QStringList options;
        const char *output;
        bool deinterlaced;
    };
    const Case cases[] = {
        {{"-s", "320x240", "-f", "mp4", "-vcodec", "mpeg4", "-acodec", "aac"}, "a.mp4", true},
        {{"-target", "pal-vcd"}, "b.mpg", true},
        {{"-target", "pal-dvd"}, "c.mpg", false},
        {{"-target", "pal-svcd"}, "d.mpg", false},
    };
    // A logging ffmpeg records the command lines; each run must start exactly one ffmpeg, whose
    // line has bwdif for mp4 and pal-vcd only, not for pal-dvd or pal-svcd.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.output);
        QTemporaryDir logFolder;
        const LoggingFfmpeg ffmpeg(logFolder);
        const DiscRun run =
            runMydvd(command(address(title1[0], title1[0]), QStringList{"-t", "00:00:01"} + c.options, c.output),
                     ffmpeg.environment());
        ASSERT_EQ(run.exitCode, 0) << qPrintable(run.console);
        const QStringList commands = ffmpeg.commandLines();
        ASSERT_EQ(commands.size(), 1);
        EXPECT_EQ(commands.first().contains("bwdif"), c.deinterlaced) << qPrintable(commands.first());
    }
}

// The window gives a chapter's length in whole seconds cut down (9 of 9.5);
// the chapter's sectors still end the conversion, not that length.
TEST_F(Disc, AChapterKeepsItsLastFractionOfASecond)
{
    const IfoCell &chapter = title1[2];
    // The chapter's whole seconds are 9, its exact length above 9.3.
    ASSERT_EQ(chapter.length.totalSeconds(), 9);
    // The cell's own length: the output begins at its first picture, not
    // with the sound of the cell before that the sectors also carry.
    const double full = chapter.length.exactSeconds();
    ASSERT_GT(full, 9.3);

    const DiscRun run = runMydvd(
        command(address(chapter, chapter),
                {"-r", "25", "-t", "00:00:09", "-s", "320x240", "-f", "mp4", "-vcodec", "mpeg4", "-acodec", "aac"},
                "chapter.mp4"));
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.console);
    // Though -t says 9 s, the output must hold the chapter's full length within 0.2 s.
    EXPECT_NEAR(durationOf(out.filePath("chapter.mp4")), full, 0.2);
}

// The AMR working files go however the run ends; a stopped run keeps its
// output, a failed one leaves none.
TEST_F(Disc, EndingsLeaveNoWorkingFilesAndOnlyStoppedOutput)
{
    // Both lists slow the run with the realtime filter so it can be stopped halfway; amr writes
    // 3gp with AMR-NB sound at 8 kHz mono.
    const QStringList amr{"-filter:v", "realtime", "-ab", "12200", "-ac",     "1",     "-ar",     "8000",
                          "-s",        "176x144",  "-f",  "3gp",   "-vcodec", "mpeg4", "-acodec", "libopencore_amrnb"};
    const QStringList mp4{"-filter:v", "realtime", "-s", "320x240", "-f", "mp4", "-vcodec", "mpeg4", "-acodec", "aac"};
    struct Case {
        QStringList options;
        const char *output;
        int signal;
        bool kept;
    };
    const Case cases[] = {
        {amr, "a.3gp", SIGTERM, false},
        {amr, "b.3gp", SIGINT, false},
        {amr, "c.3gp", SIGHUP, false},
        {mp4, "d.mp4", SIGTERM, true},
    };
    // Each run is stopped once the console shows a time starting with 1.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.output);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(mydvdProgram(), command(address(title1[0], title1[2]), c.options, c.output));
        QByteArray console;
        ASSERT_TRUE(waitUntil(
            [&] {
                console += p.readAll();
                return console.contains("time=1");
            },
            30000));
        // The children are read before the signal so they can be checked for afterwards.
        const QList<qint64> ffmpeg = childrenOf(p.processId());
        if (c.options == amr) {
            // An AMR run has two working files while it encodes, one video and one audio.
            EXPECT_EQ(workingFiles(out.path()).size(), 2);
        }
        ::kill(static_cast<pid_t>(p.processId()), c.signal);
        ASSERT_TRUE(p.waitForFinished(3000));
        // The exit code must be 128 plus the signal; the working files must be gone, an mp4 output
        // kept and a 3gp one removed, and each child gone within 2 s.
        EXPECT_EQ(p.exitCode(), 128 + c.signal);
        EXPECT_TRUE(workingFiles(out.path()).isEmpty());
        EXPECT_EQ(QFile::exists(out.filePath(c.output)), c.kept);
        for (qint64 pid : ffmpeg)
            EXPECT_TRUE(waitUntil([pid] { return !processAlive(pid); }, 2000));
    }

    // The disk fills up.
    for (const QStringList &options : {amr.mid(2), mp4.mid(2)}) {
        QTemporaryDir full;
        const QString output = full.filePath(options.contains("3gp") ? "full.3gp" : "full.mp4");
        // mid(2) drops the realtime filter; at 4 Mbit/s the 128 KiB file size limit is soon
        // reached, and the run must fail and leave the folder empty.
        const DiscRun run = runMydvd(QStringList{"-y", "-i", address(title1[0], title1[2])} + options
                                         + QStringList{"-b", "4000000", "-sn", output},
                                     QProcessEnvironment::systemEnvironment(), 128 * 1024);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(QDir(full.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << qPrintable(run.console);
    }
}

// No output may be a file of the disc it reads.
TEST_F(Disc, NeverWritesOverTheDisc)
{
    // Copies the disc and links film.mpg to its VOB, then gives the VOB, the link and the IFO as
    // the output in turn.
    QTemporaryDir copy;
    const QString root = copy.filePath("disc");
    QDir().mkpath(root + "/VIDEO_TS");
    for (const QString &name : QDir(dvdFixture("disc/VIDEO_TS")).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(dvdFixture("disc/VIDEO_TS/") + name, root + "/VIDEO_TS/" + name));
    const QString vob = root + "/VIDEO_TS/VTS_01_1.VOB";
    const qint64 size = QFileInfo(vob).size();
    ASSERT_TRUE(QFile::link(vob, copy.filePath("film.mpg")));
    for (const QString &output : {vob, copy.filePath("film.mpg"), root + "/VIDEO_TS/VTS_01_0.IFO"}) {
        SCOPED_TRACE(output.toStdString());
        const DiscRun run = runMydvd({"-y", "-i", address(title1[0], title1[0], root), "-f", "vob", "-sn", output});
        // Each must be refused with a mydvd.dll: message, and the VOB's size must stay as it was.
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.console.contains("mydvd.dll:")) << qPrintable(run.console);
    }
    EXPECT_EQ(QFileInfo(vob).size(), size);
}
