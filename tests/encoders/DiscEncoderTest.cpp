// SPDX-License-Identifier: GPL-2.0-or-later
#include "DiscCopies.h"
#include "DiscRequest.h"
#include "DvdFixtures.h"
#include "EncoderRun.h"
#include "Invocation.h"
#include "MediaMeasures.h"
#include "ProgressReport.h"
#include "TestSupport.h"
#include "dvd/DvdAddress.h"
#include "dvd/DvdDisc.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::test;

// Parses a full address and expects each star-separated field back as given, the title set also as
// the number 1, and toText to rebuild the very same text, so an address survives a round trip
// unchanged.
TEST(DvdAddress, ReadsAndWritesTheDiscInput)
{
    const std::optional<DvdAddress> a = parseDvdAddress("vts://01*1234*56789*0x80*0*//media/dvd");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->titleSet, "01");
    EXPECT_EQ(a->titleSetNumber(), 1);
    EXPECT_EQ(a->firstSector, 1234u);
    EXPECT_EQ(a->lastSector, 56789u);
    EXPECT_EQ(a->audioId, "0x80");
    EXPECT_EQ(a->subId, "0");
    EXPECT_EQ(a->root, "/media/dvd");
    EXPECT_EQ(a->toText(), "vts://01*1234*56789*0x80*0*//media/dvd");

    // The root is everything after "*/", blanks and stars included.
    const std::optional<DvdAddress> odd = parseDvdAddress("vts://12*0*10*0xC0*0x21*//home/u/My *Film*");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->root, "/home/u/My *Film*");
    EXPECT_EQ(dvdStreamId(odd->audioId), 0xC0);
    EXPECT_EQ(dvdStreamId(odd->subId), 0x21);

    for (const char *bad : {"", "/media/dvd", "vts://01*1*2*0x80*0*", "vts://01*1*2*0x80*0*/", "vts://1*1*2*0x80*0*//d",
                            "vts://01*9*2*0x80*0*//d", "vts://01*a*2*0x80*0*//d", "vts://01*1*2*eng*0*//d",
                            "vts://01*1*2*0x80//d", "vts://00*1*2*0x80*0*//d"})
        EXPECT_FALSE(parseDvdAddress(QString::fromUtf8(bad))) << bad;
}

// Checks how a legacy command line is split: the -i pair becomes the address, -b and -ab are
// renamed -b:v and -b:a, every other option keeps its place, and the last word, the output, is
// made absolute against the current folder.
TEST(DiscRequest, TranslatesTheCommandLineForFfmpeg)
{
    const QStringList args{"-y",       "-i",    "vts://02*100*5000*0xC1*0x22*//media/my dvd",
                           "-r",       "25",    "-b",
                           "1200000",  "-ab",   "128000",
                           "-ac",      "2",     "-t",
                           "00:01:00", "-s",    "640x480",
                           "-ar",      "44100", "-target",
                           "pal-dvd",  "-sn",   "out dir/-film.mpg"};
    QString error;
    const std::optional<disc::DiscRequest> r = disc::parseDiscRequest(args, &error);
    ASSERT_TRUE(r) << qPrintable(error);
    EXPECT_EQ(r->address.root, "/media/my dvd");
    EXPECT_EQ(r->options,
              (QStringList{"-y", "-r", "25", "-b:v", "1200000", "-b:a", "128000", "-ac", "2", "-t", "00:01:00", "-s",
                           "640x480", "-ar", "44100", "-target", "pal-dvd", "-sn"}));
    EXPECT_EQ(r->output, QDir::current().absoluteFilePath("out dir/-film.mpg"));

    // Only entry 1 of the 16-entry palette is set, so the expected text shows each entry as six
    // hex digits, comma-joined, zeros included.
    std::array<std::uint32_t, 16> palette{};
    palette[1] = 0xff0000;
    const QStringList ff = disc::ffmpegArguments(*r, palette);
    const QString line = ff.join(' ');
    EXPECT_TRUE(line.contains("-palette 000000,ff0000,000000")) << qPrintable(line);
    // The disc data reaches ffmpeg on standard input as an MPEG program stream, not as a file
    // name.
    EXPECT_TRUE(line.contains("-f mpeg -i pipe:0")) << qPrintable(line);
    // Subtitle 0x22 is overlaid on the first video stream and the result mapped, and audio 0xC1 is
    // mapped as 0x1c1; only after the maps come the user's options, in their given order.
    EXPECT_TRUE(line.contains("[0:v:0][0:i:0x22]overlay[v] -map [v] -map 0:i:0x1c1 -y -r 25")) << qPrintable(line);
    // The output goes last with a "file:" prefix, so ffmpeg takes it as a path on disk whatever it
    // looks like.
    EXPECT_EQ(ff.last(), "file:" + r->output);

    // With audio and subtitle ids of 0 and an empty palette, only the first video stream is
    // mapped: no overlay and no audio map.
    const std::optional<disc::DiscRequest> plain =
        disc::parseDiscRequest({"-i", "vts://01*0*10*0*0*//d", "/tmp/o.mp4"}, &error);
    ASSERT_TRUE(plain);
    const QString plainLine = disc::ffmpegArguments(*plain, {}).join(' ');
    EXPECT_TRUE(plainLine.endsWith("-f mpeg -i pipe:0 -map 0:v:0 file:/tmp/o.mp4")) << qPrintable(plainLine);

    // The specifier is ffmpeg's 0:i: form by stream id; 0xC0 comes out with 0x100 added, as 0x1c0,
    // while 0x80, 0x88 and 0x20 stand as they are.
    EXPECT_EQ(disc::ffmpegStreamSpecifier(0x80), "0:i:0x80");
    EXPECT_EQ(disc::ffmpegStreamSpecifier(0xC0), "0:i:0x1c0");
    EXPECT_EQ(disc::ffmpegStreamSpecifier(0x88), "0:i:0x88");
    EXPECT_EQ(disc::ffmpegStreamSpecifier(0x20), "0:i:0x20");

    // Refused: no words at all, no -i, an input that is not a vts address, a value-taking option
    // with nothing after it, and a stray word that is neither an option nor the output.
    for (const QStringList &bad : {QStringList{}, QStringList{"-y", "out.mp4"}, QStringList{"-i", "x.vob", "out.mp4"},
                                   QStringList{"-i", "vts://01*0*10*0*0*//d", "-b"},
                                   QStringList{"-i", "vts://01*0*10*0*0*//d", "stray", "out.mp4"}})
        EXPECT_FALSE(disc::parseDiscRequest(bad, &error)) << qPrintable(bad.join(' '));
}

// One grammar for both encoders: a profile that the file encoder takes, the
// disc encoder takes too, in the same modern spelling.
TEST(DiscRequest, TakesEveryOptionTheFileEncoderTakes)
{
    const QString input = "vts://01*0*10*0*0*//d";
    QString error;
    // Each standalone option, one that takes no value, must be kept as is and in front of the -r
    // 25 that follows it.
    for (const std::string &option : encoder::standaloneOptions()) {
        const QString word = QString::fromStdString(option);
        const std::optional<disc::DiscRequest> r =
            disc::parseDiscRequest({"-i", input, word, "-r", "25", "/tmp/o.mp4"}, &error);
        ASSERT_TRUE(r) << option << ": " << qPrintable(error);
        EXPECT_EQ(r->options, (QStringList{word, "-r", "25"})) << option;
    }
    // Each legacy name is given the value x264 and must come out as encoder::modernised spells
    // that pair, so the expectation follows the file encoder's own renames.
    for (const auto &[legacy, modern] : encoder::renamedOptions()) {
        const std::optional<disc::DiscRequest> r =
            disc::parseDiscRequest({"-i", input, QString::fromStdString(legacy), "x264", "/tmp/o.mp4"}, &error);
        ASSERT_TRUE(r) << legacy << ": " << qPrintable(error);
        const encoder::Option expected = encoder::modernised({legacy, "x264"});
        EXPECT_EQ(r->options,
                  (QStringList{QString::fromStdString(expected.name), QString::fromStdString(*expected.value)}))
            << legacy;
    }
}

// The encoder's own words for every audio track and a subtitle stream are
// taken out of what ffmpeg gets; any other value of them is wrong usage.
TEST(DiscRequest, TakesItsOwnWordsForTracks)
{
    QString error;
    // Audio 0x80 and subtitle 0x20 in the address, plus an ordinary option that must survive the
    // parse.
    const QStringList head{"-i", "vts://01*0*10*0x80*0x20*//d", "-ac", "2"};
    // -dvd_audio all and -dvd_subtitle track become the two flags and leave the options; -sn stays
    // in the parsed options but must not reach ffmpeg, since it would drop the subtitle stream
    // that is now mapped, and with the subtitle as a stream nothing is overlaid.
    const std::optional<disc::DiscRequest> both = disc::parseDiscRequest(
        head + QStringList{"-dvd_audio", "all", "-dvd_subtitle", "track", "-sn", "o.mkv"}, &error);
    ASSERT_TRUE(both) << qPrintable(error);
    EXPECT_TRUE(both->allAudio);
    EXPECT_TRUE(both->subtitleTrack);
    EXPECT_EQ(both->options, (QStringList{"-ac", "2", "-sn"}));
    const QString line = disc::ffmpegArguments(*both, {}).join(' ');
    EXPECT_FALSE(line.contains("overlay")) << qPrintable(line);
    EXPECT_FALSE(line.contains("-sn")) << qPrintable(line);
    EXPECT_TRUE(line.contains("-map 0:i:0x80 -map 0:i:0x20")) << qPrintable(line);

    // Without those words both flags stay false.
    const std::optional<disc::DiscRequest> neither = disc::parseDiscRequest(head + QStringList{"o.mkv"}, &error);
    ASSERT_TRUE(neither);
    EXPECT_FALSE(neither->allAudio || neither->subtitleTrack);

    // Only "all" for -dvd_audio and "track" for -dvd_subtitle are accepted; "track" is no value
    // for audio.
    for (const QStringList &bad :
         {QStringList{"-dvd_audio", "first"}, QStringList{"-dvd_subtitle", "burn"}, QStringList{"-dvd_audio", "track"}})
        EXPECT_FALSE(disc::parseDiscRequest(head + bad + QStringList{"o.mkv"}, &error)) << qPrintable(bad.join(' '));
}

// discLength gives the whole second after the given length, not a ceiling: 4.8 gives 5, but a
// whole 60 seconds gives 61 and 0 gives 1. A huge value such as 1.28e66, infinity and a negative
// value come back as the same text.
TEST(DiscRequest, ALengthIsRoundedUpToTheNextSecondAndAnAbsurdOneLeftAsGiven)
{
    const struct {
        const char *given;
        const char *passed;
    } cases[] = {
        {"4.8", "5"}, {"00:01:00", "61"}, {"0", "1"}, {"1.28e66", "1.28e66"}, {"inf", "inf"}, {"-3", "-3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(disc::discLength(QString::fromLatin1(c.given)), QString::fromLatin1(c.passed)) << c.given;
}

// Feeds ffmpeg's key=value progress blocks in pieces: a block yields a console line only once its
// progress= line arrives, and a key may be split across two feeds, as out_time_us=10 and 005000
// join to 10005000 µs.
TEST(ProgressBlocks, WritesSecondsAndBitRateLinesInPlace)
{
    encoder::ProgressReport blocks(encoder::ProgressReport::Hundredths::CutOff);
    const std::string first =
        blocks.feed("frame=250\nfps=62.5\nbitrate=1677.7kbits/s\ntotal_size=2097152\nout_time_us=10");
    EXPECT_EQ(first, "");
    // 10005000 µs shows as time=10.00 with the third decimal cut off, total_size 2097152 bytes as
    // 2048kB, a missing q as q=0.0, and the line ends in \r so the next one is written over it.
    const std::string line = blocks.feed("005000\nspeed=2.5x\nprogress=continue\n");
    EXPECT_EQ(line, "frame=  250 fps=62.5 q=0.0 size=    2048kB time=10.00 bitrate=1677.7kbits/s speed=2.5x\r");
    // A shorter block is padded to the earlier line's length so no old characters stay visible; an
    // unknown time reads 0.00 and a block with no bitrate key shows N/A.
    const std::string shorter = blocks.feed("frame=3\nout_time_us=N/A\nprogress=continue\n");
    EXPECT_EQ(shorter.size(), line.size());
    EXPECT_NE(shorter.find("time=0.00 bitrate=N/A"), std::string::npos);
    // finish closes a line left open by \r with a newline; after a progress=end block, whose line
    // already ends in \n, it adds nothing.
    EXPECT_EQ(blocks.finish(), "\n");
    EXPECT_EQ(blocks.feed("out_time_us=83520000\nprogress=end\n").back(), '\n');
    EXPECT_EQ(blocks.finish(), "");
}

namespace {

// Result of one run: the exit code, or -1 when QProcess reports a crash, and the merged console
// text.
struct EncoderRun {
    int exitCode = -1;
    QString console;
};

// Runs the encoder with standard error merged into standard output so the console keeps both in
// their order, waiting at most timeoutMs, two minutes by default.
EncoderRun mydvd(const QStringList &args, int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(mydvdProgram(), args);
    p.waitForFinished(timeoutMs);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

// The chapter starts that ffprobe reads from a file.
QList<double> chapterStarts(const QString &file)
{
    QProcess p;
    p.start("ffprobe", {"-v", "error", "-print_format", "json", "-show_chapters", "file:" + file});
    p.waitForFinished(30000);
    QList<double> starts;
    for (const QJsonValue &chapter :
         QJsonDocument::fromJson(p.readAllStandardOutput()).object().value("chapters").toArray())
        starts.append(chapter.toObject().value("start_time").toString().toDouble());
    return starts;
}

double durationOf(const QString &file)
{
    QProcess p;
    // csv=p=0 prints the bare number; no output makes the duration 0.
    p.start("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", file});
    p.waitForFinished(30000);
    return p.readAllStandardOutput().trimmed().toDouble();
}

// Each test gets its own temporary output folder, removed with it, and the cells of title set 1,
// read in SetUp; a failed read stops the test there.
struct DiscConversion : ::testing::Test {
    QTemporaryDir out;
    IfoContents set1;

    void SetUp() override
    {
        const std::optional<IfoFile> ifo = ifoOpen(discIfo(1));
        ASSERT_TRUE(ifo);
        set1 = ifo->contents();
    }

    QString address(const IfoCell &from, const IfoCell &to, const char *audio, const char *sub,
                    const QString &root = dvdFixture("disc")) const
    {
        return QStringLiteral("vts://01*%1*%2*%3*%4*/%5")
            .arg(from.firstSector)
            .arg(to.lastSector)
            .arg(audio, sub, root);
    }
    // A fixed legacy command: 13 seconds at 320x240, 25 frames a second, stereo at 44.1 kHz,
    // subtitles off by -sn. The output is last, which the tests rely on when they insert words at
    // args.size() - 1.
    QStringList command(const QString &input, const QString &output) const
    {
        return {"-y",
                "-i",
                input,
                "-r",
                "25",
                "-b",
                "800000",
                "-ab",
                "128000",
                "-ac",
                "2",
                "-t",
                "00:00:13",
                "-s",
                "320x240",
                "-ar",
                "44100",
                "-sn",
                out.filePath(output)};
    }
};

}  // namespace

TEST_F(DiscConversion, TakesTheChosenAudioStream)
{
    // Audio stream 0x81 over the first three cells must carry a tone near 1000 Hz, and the output
    // must last the 13 s that -t asks for.
    const QList<IfoCell> &t1 = set1.chains[0].cells;
    const EncoderRun second = mydvd(command(address(t1[0], t1[2], "0x81", "0"), "second.mp4"));
    ASSERT_EQ(second.exitCode, 0) << qPrintable(second.console);
    EXPECT_NEAR(toneOf(out.filePath("second.mp4")), 1000, 30);
    EXPECT_NEAR(durationOf(out.filePath("second.mp4")), 13, 1);

    // Progress as the runner reads it: seconds, then the bit rate.
    EXPECT_TRUE(second.console.contains(QRegularExpression("time=1[0-3]\\.\\d\\d bitrate=")))
        << qPrintable(second.console);
    EXPECT_TRUE(second.console.contains('\r'));

    // The same title from the disc image, with the first stream.
    const EncoderRun first = mydvd(command(address(t1[0], t1[2], "0x80", "0", dvdFixture("disc.iso")), "first.mp4"));
    ASSERT_EQ(first.exitCode, 0) << qPrintable(first.console);
    // Stream 0x80 carries the 440 Hz tone, so a match shows the image is read and the audio id
    // honoured.
    EXPECT_NEAR(toneOf(out.filePath("first.mp4")), 440, 30);
}

// A chapter's sound packets start some tenths of a second ahead of its first
// picture, in the cell before: the output starts at the picture all the same.
TEST_F(DiscConversion, AChapterStartsAtItsOwnFirstPicture)
{
    // Title sets 1 and 2 each give one cell whose output duration must match that cell's own
    // length within 0.12 s.
    const std::optional<IfoFile> set2 = ifoOpen(discIfo(2));
    ASSERT_TRUE(set2);
    const struct {
        const char *name;
        QString titleSet;
        IfoCell cell;
    } cases[] = {
        {"9.4 s", "01", set1.chains[0].cells[2]},
        {"4.2 s", "02", set2->contents().chains[0].cells[1]},
    };
    // The address covers just the one cell's sectors in the case's title set.
    for (const auto &c : cases) {
        const QString input = QStringLiteral("vts://%1*%2*%3*0x80*0*/%4")
                                  .arg(c.titleSet)
                                  .arg(c.cell.firstSector)
                                  .arg(c.cell.lastSector)
                                  .arg(dvdFixture("disc"));
        const QString name = QStringLiteral("chapter%1.mp4").arg(c.titleSet);
        const EncoderRun run = mydvd(command(input, name));
        ASSERT_EQ(run.exitCode, 0) << c.name << qPrintable(run.console);
        // A longer output would mean the sound from the cell before was kept ahead of the first
        // picture.
        EXPECT_NEAR(durationOf(out.filePath(name)), c.cell.length.exactSeconds(), 0.12) << c.name;
        // A single cell gives no chapters in the output.
        EXPECT_TRUE(chapterStarts(out.filePath(name)).isEmpty()) << c.name;
    }
}

// The IFO declares the subtitle stream: it is burned in, or put in as a
// stream, wherever it shows, however far into the range its first picture
// comes.
TEST_F(DiscConversion, TakesASubtitleWhoseFirstPictureComesLate)
{
    const std::optional<IfoFile> late = ifoOpen(dvdFixture("late/VIDEO_TS/VTS_01_0.IFO"));
    ASSERT_TRUE(late);
    const QList<IfoCell> &cells = late->contents().chains[0].cells;
    // Where the title reader starts the title.
    const QString input =
        QStringLiteral("vts://01*%1*%2*0x80*%3*/%4").arg(cells.first().firstSector + 300).arg(cells.last().lastSector);
    // -t 00:01:40 asks for 100 s, and each run may take up to 300 s.
    QStringList options{"-y", "-r", "25", "-b", "200000", "-ab", "64000", "-t", "00:01:40", "-s", "160x120"};
    // input starts 300 sectors into the first cell and leaves %3 and %4 open; input.arg fills them
    // with the subtitle id and root, as QString fills the lowest placeholders left.
    const auto convert = [&](const char *sub, const QString &name) {
        return mydvd(options + QStringList{"-i", input.arg(sub, dvdFixture("late")), out.filePath(name)}, 300000);
    };
    const EncoderRun plain = convert("0", "plain.mp4");
    ASSERT_EQ(plain.exitCode, 0) << qPrintable(plain.console);
    // The title's chapters, counted from where its conversion starts, and the
    // language of its sound.
    const double skipped =
        cells.first().length.exactSeconds() * 300 / (cells.first().lastSector - cells.first().firstSector + 1);
    // skipped assumes the 300 sectors take an even share of the first cell: a 10 s cell over 1000
    // sectors would lose 3 s. The expected starts are 0 and then the running sum of cell lengths,
    // the first shortened by that share, one start per cell.
    QList<double> expected{0};
    for (qsizetype i = 0; i + 1 < cells.size(); ++i)
        expected.append(expected.last() + cells.at(i).length.exactSeconds() - (i == 0 ? skipped : 0));
    const QList<double> starts = chapterStarts(out.filePath("plain.mp4"));
    ASSERT_EQ(starts.size(), expected.size());
    for (qsizetype i = 0; i < starts.size(); ++i)
        EXPECT_NEAR(starts.at(i), expected.at(i), 0.5) << i;
    // Both ger and deu are accepted as the German code.
    const QJsonObject sound = streamOf(ffprobe(out.filePath("plain.mp4")), "audio").value("tags").toObject();
    EXPECT_TRUE(QStringList({"ger", "deu"}).contains(sound.value("language").toString()))
        << qPrintable(sound.value("language").toString());
    EXPECT_EQ(sound.value("handler_name").toString(), "German AC3 2ch");
    // With 0x20 the run must not report that the subtitle shows nothing.
    const EncoderRun burned = convert("0x20", "burned.mp4");
    ASSERT_EQ(burned.exitCode, 0) << qPrintable(burned.console);
    EXPECT_FALSE(burned.console.contains("shows nothing")) << qPrintable(burned.console);
    const QString plainFile = out.filePath("plain.mp4"), burnedFile = out.filePath("burned.mp4");
    // At 30 s the lower picture matches the plain run, so nothing is burned in yet; at 62, 80 and
    // 93 s it differs, where the subtitle shows.
    EXPECT_LT(meanDifference(lowerPicture(plainFile, 30), lowerPicture(burnedFile, 30)), 8);
    for (double at : {62.0, 80.0, 93.0})
        EXPECT_GT(meanDifference(lowerPicture(plainFile, at), lowerPicture(burnedFile, at)), 20) << at;

    // As a stream of its own the subtitle shows where it did burned in.
    const EncoderRun track = mydvd(options
                                       + QStringList{"-f", "matroska", "-dvd_subtitle", "track", "-i",
                                                     input.arg("0x20", dvdFixture("late")), out.filePath("track.mkv")},
                                   300000);
    ASSERT_EQ(track.exitCode, 0) << qPrintable(track.console);
    const QString trackFile = out.filePath("track.mkv");
    // The one sound track stays on beside the subtitle.
    EXPECT_EQ(streamOf(ffprobe(trackFile), "audio").value("disposition").toObject().value("default").toInt(), 1);
    // lowerPictureWithSubtitle renders the subtitle stream at the 720x576 DVD frame over the
    // picture; it must match plain at 30 s and differ at 62 and 93 s, as the burned run did.
    EXPECT_LT(meanDifference(lowerPicture(plainFile, 30), lowerPictureWithSubtitle(trackFile, 30, "720x576")), 8);
    for (double at : {62.0, 93.0})
        EXPECT_GT(meanDifference(lowerPicture(plainFile, at), lowerPictureWithSubtitle(trackFile, at, "720x576")), 20)
            << at;

    // A stream that the title set does not have cannot be burned in: the run
    // fails and says why, last.
    const EncoderRun missing = convert("0x21", "missing.mp4");
    // Stream 0x21 is not declared, so the run must fail, and its last line must name the title set
    // and the stream.
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.console.trimmed().endsWith("title set 01 has no subtitle stream 0x21"))
        << qPrintable(missing.console);
}

// Matroska keeps every sound track, tagged, the chosen one first and the
// default, and the subtitle as a stream with the title's colours, which a
// player shows as it would have been burned in.
TEST_F(DiscConversion, PutsEveryAudioTrackAndTheSubtitleAsStreamsIntoMatroska)
{
    // Stream 0x81, the 1000 Hz one, is the chosen audio throughout.
    const QList<IfoCell> &t1 = set1.chains[0].cells;
    const QStringList matroska{"-f", "matroska", "-vcodec", "mpeg4", "-acodec", "aac"};
    // Inserts the Matroska words and any extra ones before the output, which command keeps last.
    const auto convert = [&](const char *sub, const QStringList &extra, const QString &name) {
        QStringList args = command(address(t1[0], t1[2], "0x81", sub), name);
        for (const QString &word : matroska + extra)
            args.insert(args.size() - 1, word);
        return mydvd(args);
    };
    const EncoderRun tracks =
        convert("0x20", {"-dvd_audio", "all", "-dvd_subtitle", "track"}, QStringLiteral("tracks.mkv"));
    ASSERT_EQ(tracks.exitCode, 0) << qPrintable(tracks.console);
    const QString file = out.filePath("tracks.mkv");
    const QJsonArray streams = ffprobe(file).value("streams").toArray();
    // Expected order: video, the chosen audio, the other audio, the subtitle.
    ASSERT_EQ(streams.size(), 4);
    const struct {
        const char *type;
        const char *codec;
        QStringList languages;
        const char *title;
        int isDefault;
    } expected[] = {
        {"video", "mpeg4", {}, "", 1},
        {"audio", "aac", {"ger", "deu"}, "German AC3 2ch", 1},
        {"audio", "aac", {"eng"}, "English AC3 2ch", 0},
        {"subtitle", "dvd_subtitle", {"eng"}, "English", 1},
    };
    // The chosen track leads and is the default, the other follows without the default flag, and
    // the subtitle is a default too; a case with no languages or an empty title skips that tag.
    for (int i = 0; i < 4; ++i) {
        const QJsonObject stream = streams.at(i).toObject();
        const QJsonObject tags = stream.value("tags").toObject();
        EXPECT_EQ(stream.value("codec_type").toString(), expected[i].type) << i;
        EXPECT_EQ(stream.value("codec_name").toString(), expected[i].codec) << i;
        if (!expected[i].languages.isEmpty()) {
            EXPECT_TRUE(expected[i].languages.contains(tags.value("language").toString())) << i;
        }
        if (*expected[i].title) {
            EXPECT_EQ(tags.value("title").toString(), expected[i].title) << i;
        }
        EXPECT_EQ(stream.value("disposition").toObject().value("default").toInt(), expected[i].isDefault) << i;
    }
    // The subtitle keeps the DVD frame size, 720x576, not the 320x240 of the picture.
    EXPECT_EQ(streams.at(3).toObject().value("width").toInt(), 720);
    EXPECT_EQ(streams.at(3).toObject().value("height").toInt(), 576);
    // Stream 0 is the chosen 0x81 with its 1000 Hz tone, stream 1 the other track with 440 Hz.
    EXPECT_NEAR(toneOf(file, 0), 1000, 30);
    EXPECT_NEAR(toneOf(file, 1), 440, 30);
    // One chapter per cell, three in all.
    EXPECT_EQ(chapterStarts(file).size(), 3);

    // Burned and plain Matroska runs serve as references for how the subtitle stream renders.
    const EncoderRun burned = convert("0x20", {}, QStringLiteral("burned.mkv"));
    ASSERT_EQ(burned.exitCode, 0) << qPrintable(burned.console);
    const EncoderRun plain = convert("0", {}, QStringLiteral("plain.mkv"));
    ASSERT_EQ(plain.exitCode, 0) << qPrintable(plain.console);
    // At 1 and 7 s the rendered subtitle must look like the burned picture and not like the plain
    // one.
    for (double at : {1.0, 7.0}) {
        const QByteArray shown = lowerPictureWithSubtitle(file, at, "720x576");
        EXPECT_LT(meanDifference(shown, lowerPicture(out.filePath("burned.mkv"), at)), 8) << at;
        EXPECT_GT(meanDifference(shown, lowerPicture(out.filePath("plain.mkv"), at)), 20) << at;
        // The picture itself carries no subtitle.
        EXPECT_LT(meanDifference(lowerPicture(file, at), lowerPicture(out.filePath("plain.mkv"), at)), 8) << at;
    }
}

// What a container cannot hold is refused, never left out.
TEST_F(DiscConversion, RefusesTracksAContainerCannotHold)
{
    // For mp4, either word must end the run with code 1, its last line naming what cannot be held
    // and a way out, and no output file may be left.
    const QList<IfoCell> &t1 = set1.chains[0].cells;
    const struct {
        QStringList words;
        const char *says;
    } cases[] = {
        {{"-dvd_audio", "all"}, "the mp4 output cannot hold every audio track; a Matroska profile can"},
        {{"-dvd_subtitle", "track"},
         "the mp4 output cannot hold a DVD subtitle track; a Matroska profile can, or burn it in"},
    };
    for (const auto &c : cases) {
        QStringList args = command(address(t1[0], t1[2], "0x80", "0x20"), "refused.mp4");
        for (const QString &word : c.words)
            args.insert(args.size() - 1, word);
        const EncoderRun run = mydvd(args);
        EXPECT_EQ(run.exitCode, 1) << c.says;
        EXPECT_TRUE(run.console.trimmed().endsWith(QString::fromUtf8(c.says))) << qPrintable(run.console);
        EXPECT_FALSE(QFile::exists(out.filePath("refused.mp4")));
    }
}

// Without libdvdcss an encrypted disc reads as it is stored, scrambled: the
// run refuses it and says what to install.
TEST_F(DiscConversion, RefusesAnEncryptedDiscAndSaysWhatItNeeds)
{
    // scrambledCopy gives an empty path when it fails.
    const QString disc = scrambledCopy(dvdFixture("wide"), out.filePath("scrambled"));
    ASSERT_FALSE(disc.isEmpty());
    const std::optional<IfoFile> ifo = ifoOpen(disc + "/VIDEO_TS/VTS_01_0.IFO");
    ASSERT_TRUE(ifo);
    const QList<IfoCell> &cells = ifo->contents().chains[0].cells;
    // The whole title, first cell to last.
    const QString input = QStringLiteral("vts://01*%1*%2*0x80*0*/%3")
                              .arg(cells.first().firstSector)
                              .arg(cells.last().lastSector)
                              .arg(disc);
    const EncoderRun run = mydvd(command(input, "noise.mp4"));
    EXPECT_NE(run.exitCode, 0);
    // The last line must be the advice, and no output may stay behind.
    EXPECT_TRUE(run.console.trimmed().endsWith(encryptedDiscAdvice())) << qPrintable(run.console);
    EXPECT_FALSE(QFile::exists(out.filePath("noise.mp4")));
}

// Plain and burned runs over the same cells with audio 0x80.
TEST_F(DiscConversion, BurnsInTheChosenSubtitle)
{
    const QList<IfoCell> &t1 = set1.chains[0].cells;
    ASSERT_EQ(mydvd(command(address(t1[0], t1[2], "0x80", "0"), "plain.mp4")).exitCode, 0);
    const EncoderRun burned = mydvd(command(address(t1[0], t1[2], "0x80", "0x20"), "burned.mp4"));
    ASSERT_EQ(burned.exitCode, 0) << qPrintable(burned.console);
    // At 1 and 7 s the lower picture differs where the subtitle is burned in.
    for (double at : {1.0, 7.0}) {
        EXPECT_GT(
            meanDifference(lowerPicture(out.filePath("plain.mp4"), at), lowerPicture(out.filePath("burned.mp4"), at)),
            20)
            << at;
    }
    // The upper part of the picture is the same.
    const QByteArray plainTop = ffmpegOut({"-ss", "1", "-i", out.filePath("plain.mp4"), "-frames:v", "1", "-vf",
                                           "crop=iw:ih/2:0:0,scale=80:30", "-pix_fmt", "gray", "-f", "rawvideo", "-"});
    const QByteArray burnedTop = ffmpegOut({"-ss", "1", "-i", out.filePath("burned.mp4"), "-frames:v", "1", "-vf",
                                            "crop=iw:ih/2:0:0,scale=80:30", "-pix_fmt", "gray", "-f", "rawvideo", "-"});
    // Both frames are taken one second in, cut to the top half by crop=iw:ih/2:0:0 and scaled to
    // 80x30 grey bytes.
    EXPECT_LT(meanDifference(plainTop, burnedTop), 8);
}

// -shortest and -vcodec, inserted before the output, must pass through to ffmpeg; the mpeg4 codec
// in the result shows -vcodec took effect.
TEST_F(DiscConversion, ConvertsWithOptionsOnlyTheFileEncoderKnewBefore)
{
    const IfoCell &cell = set1.chains[0].cells[0];
    QStringList args = command(address(cell, cell, "0x80", "0"), "shortest.mp4");
    args.insert(args.size() - 1, "-shortest");
    args.insert(args.size() - 1, "-vcodec");
    args.insert(args.size() - 1, "mpeg4");
    const EncoderRun run = mydvd(args);
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.console);
    EXPECT_EQ(streamOf(ffprobe(out.filePath("shortest.mp4")), "video").value("codec_name").toString(), "mpeg4");
}

// Each failure must exit non-zero and print a message with the mydvd.dll: prefix: a missing root,
// audio id 0x85 not present, sectors far past the set's end, a plain VOB path, and no output word.
TEST_F(DiscConversion, FailuresEndWithAnErrorCode)
{
    const QList<IfoCell> &t1 = set1.chains[0].cells;
    struct Case {
        const char *name;
        QStringList args;
    } cases[] = {
        {"no such disc", command(address(t1[0], t1[2], "0x80", "0", dvdFixture("nowhere")), "a.mp4")},
        {"no such audio stream", command(address(t1[0], t1[2], "0x85", "0"), "b.mp4")},
        {"sectors beyond the title set", command("vts://01*900000*900100*0x80*0*/" + dvdFixture("disc"), "c.mp4")},
        {"not a disc address", command(dvdFixture("disc/VIDEO_TS/VTS_01_1.VOB"), "d.mp4")},
        {"no output", {"-i", address(t1[0], t1[2], "0x80", "0")}},
    };
    for (const Case &c : cases) {
        const EncoderRun run = mydvd(c.args);
        EXPECT_NE(run.exitCode, 0) << c.name << qPrintable(run.console);
        EXPECT_TRUE(run.console.contains("mydvd.dll:")) << c.name;
    }
}

// Stopping the encoder must also end the ffmpeg it started.
TEST_F(DiscConversion, DiesWithItsEncoder)
{
    const QList<IfoCell> &t1 = set1.chains[0].cells;
    QStringList args = command(address(t1[0], t1[2], "0x80", "0"), "stopped.mp4");
    // Slow enough to be stopped half way.
    args.insert(args.size() - 1, "-filter:v");
    args.insert(args.size() - 1, "realtime");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(mydvdProgram(), args);
    ASSERT_TRUE(p.waitForStarted());
    QString children;
    // Waits for a child to be listed in /proc and for progress with time= to appear, so ffmpeg is
    // running when the signal comes.
    ASSERT_TRUE(waitUntil([&] {
        QFile f(QStringLiteral("/proc/%1/task/%1/children").arg(p.processId()));
        children = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
        return !children.isEmpty() && p.readAll().contains("time=");
    }));
    // The first child listed is taken as ffmpeg.
    const qint64 ffmpegPid = children.split(' ').first().toLongLong();
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    // mydvd must exit within 10 s with a non-zero code, and its ffmpeg must be gone within 5 s
    // after.
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(waitUntil([&] { return !processAlive(ffmpegPid); }, 5000));
}
