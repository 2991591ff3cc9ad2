// SPDX-License-Identifier: GPL-2.0-or-later
#include "conversion/CommandLine.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// These are the baseline choices each test starts from; the cases below change single fields of a
// copy.
EncoderChoices mp4Choices()
{
    EncoderChoices c;
    c.profile = 119;
    c.extension = ".mp4";
    // Five rates, one per video quality step. The device case with videoQuality 1 gets " -b
    // 1200000", the second entry times 1000.
    c.videoRates = {"1500", "1200", "900", "600", "300"};
    // With the default 128 kbit/s audio, the expected " -b 1598000" is this 1726 minus 128, in
    // bits per second.
    c.profileBitRate = 1726;
    c.formatOptions = " -f mp4 -vcodec mpeg4 -acodec aac ";
    c.sizeText = "640x480";
    return c;
}

// The begin and end are whole seconds, and beginMs and endMs add milliseconds to each.
JobSpan fileSpan(int begin, int end, std::int16_t beginMs = 0, std::int16_t endMs = 0)
{
    JobSpan span;
    span.begintime = begin;
    span.endtime = end;
    span.beginms = beginMs;
    span.endms = endMs;
    return span;
}

// Encoder, input and output are fixed, so only the choices, the source channel text and the span
// vary between tests. File mode gets an empty disc job.
EncoderRecord fileRecord(const EncoderChoices &choices, const QString &channels = "stereo",
                         const JobSpan &span = fileSpan(0, 600))
{
    EncoderRecord rec;
    rec.encoder = "/opt/tw/register.dat";
    rec.input = "/clips/holiday.avi";
    rec.output = "/out/holiday.mp4";
    fillOptionPieces(rec, choices, EncoderMode::File, channels, span, {});
    return rec;
}

}  // namespace

// The text is the pieces joined as they are, so the blanks each piece carries show as double
// spaces. The argument list holds the same words with the empty ones gone. -t 00:10:00 is the 600
// s span, and -aspect 1.3333 is 640/480.
TEST(CommandLine, FileModeTextMatchesTheKnownLayout)
{
    const EncoderRecord rec = fileRecord(mp4Choices());
    EXPECT_EQ(commandText(rec, EncoderMode::File).toStdString(),
              "/opt/tw/register.dat -y  -ss 00:00:00 -i /clips/holiday.avi -r 25 -b 1598000 -ab 128000 -ac 2"
              " -aspect 1.3333 -t 00:10:00 -s 640x480  -ar 44100  -f mp4 -vcodec mpeg4 -acodec aac  -sn "
              " /out/holiday.mp4");
    // The job length is endtime minus begintime: 600 - 0 = 600.
    EXPECT_EQ(rec.jobseconds, 600);
    EXPECT_EQ(commandArguments(rec, EncoderMode::File),
              (QStringList{"-y",
                           "-ss",
                           "00:00:00",
                           "-i",
                           "/clips/holiday.avi",
                           "-r",
                           "25",
                           "-b",
                           "1598000",
                           "-ab",
                           "128000",
                           "-ac",
                           "2",
                           "-aspect",
                           "1.3333",
                           "-t",
                           "00:10:00",
                           "-s",
                           "640x480",
                           "-ar",
                           "44100",
                           "-f",
                           "mp4",
                           "-vcodec",
                           "mpeg4",
                           "-acodec",
                           "aac",
                           "-sn",
                           "/out/holiday.mp4"}));
}

// Names with blanks, quotes, a leading dash or non-ASCII letters.
TEST(CommandLine, PathsWithBlanksAreQuotedInTextAndWholeInArguments)
{
    EncoderRecord rec = fileRecord(mp4Choices());
    rec.encoder = "/opt/my apps/register.dat";
    rec.input = "/clips/-it's \"my\" clip.avi";
    rec.output = "/out/Ünï cödé.mp4";
    const QString text = commandText(rec, EncoderMode::File);
    // In the text, a path with blanks is wrapped in double quotes.
    EXPECT_TRUE(text.startsWith("\"/opt/my apps/register.dat\" -y "));
    EXPECT_TRUE(text.contains(" -i \"/clips/-it's \"my\" clip.avi\" -r 25"));
    EXPECT_TRUE(text.endsWith(" -sn  \"/out/Ünï cödé.mp4\""));
    // In the argument list, each path stays one element with its characters unchanged, so the
    // dash-led input still follows "-i" as a value.
    const QStringList args = commandArguments(rec, EncoderMode::File);
    EXPECT_EQ(args[args.indexOf("-i") + 1], "/clips/-it's \"my\" clip.avi");
    EXPECT_EQ(args.last(), "/out/Ünï cödé.mp4");
}

TEST(CommandLine, OptionPiecesFollowTheChoices)
{
    // Each case changes a copy of mp4Choices and gives the source's channel text and the span. It
    // then checks chosen fields of the filled record.
    struct Case {
        const char *name;
        std::function<void(EncoderChoices &)> change;
        QString channels;
        JobSpan span;
        std::function<void(const EncoderRecord &)> check;
    };
    const Case cases[] = {
        {"3gp at Normal uses the AMR rate, 8 kHz, mono", [](EncoderChoices &c) { c.extension = ".3gp"; }, "stereo",
         fileSpan(0, 60),
         [](const EncoderRecord &r) {
             // A .3gp output gets AMR settings whatever the source: 7400 bit/s, 8000 Hz and one
             // channel, even from stereo.
             EXPECT_EQ(r.arateopt, " -ab 7400");
             EXPECT_EQ(r.srateopt, " -ar 8000 ");
             EXPECT_EQ(r.chanopt, " -ac 1 ");
         }},
        {"3gp at Higher audio leaves the video all but the 12 kbit/s of AMR",
         [](EncoderChoices &c) {
             c.extension = ".3gp";
             c.audioQuality = 0;
             // Video gets the profile rate less AMR's 12 kbit/s: 412 - 12 = 400, hence " -b
             // 400000".
             c.profileBitRate = 412;
         },
         "stereo", fileSpan(0, 60), [](const EncoderRecord &r) { EXPECT_EQ(r.vrateopt, " -r 25 -b 400000"); }},
        {"Higher Quality audio", [](EncoderChoices &c) { c.audioQuality = 0; }, "stereo", fileSpan(0, 60),
         [](const EncoderRecord &r) {
             // audioQuality 0 gives 320000 bit/s at 48000 Hz, and 3 gives 22050 Hz. The baseline
             // gives 128000 at 44100.
             EXPECT_EQ(r.arateopt, " -ab 320000");
             EXPECT_EQ(r.srateopt, " -ar 48000 ");
         }},
        {"Low Quality audio", [](EncoderChoices &c) { c.audioQuality = 3; }, "stereo", fileSpan(0, 60),
         [](const EncoderRecord &r) { EXPECT_EQ(r.srateopt, " -ar 22050 "); }},
        {"six channels from a 5.1 source are folded to stereo", [](EncoderChoices &c) { c.channel = 2; }, " 5.1(side)",
         fileSpan(0, 60),
         [](const EncoderRecord &r) {
             // channel 2 asks for six channels. A source whose text names 5.1 gets two channels at
             // 48000 Hz instead, while a mono source is given " -ac 6 ".
             EXPECT_EQ(r.chanopt, " -ac 2 ");
             EXPECT_EQ(r.srateopt, " -ar 48000 ");
         }},
        {"six channels from a mono source", [](EncoderChoices &c) { c.channel = 2; }, " mono", fileSpan(0, 60),
         [](const EncoderRecord &r) { EXPECT_EQ(r.chanopt, " -ac 6 "); }},
        {"mono", [](EncoderChoices &c) { c.channel = 0; }, "stereo", fileSpan(0, 60),
         [](const EncoderRecord &r) { EXPECT_EQ(r.chanopt, " -ac 1"); }},
        {"DVD target with PAL keeps only the channels",
         [](EncoderChoices &c) {
             // Profiles 114 and 112 turn the size text into a target (pal-dvd, ntsc-vcd). The
             // target sets size, aspect and rates, so those pieces are emptied and only the
             // channel count stays.
             c.profile = 114;
             c.sizeText = "PAL";
         },
         "stereo", fileSpan(0, 60),
         [](const EncoderRecord &r) {
             EXPECT_EQ(r.formatopt, " -target pal-dvd ");
             EXPECT_EQ(r.sizeopt, "");
             EXPECT_EQ(r.aspectopt, "");
             EXPECT_EQ(r.vrateopt, "");
             EXPECT_EQ(r.arateopt, "");
             EXPECT_EQ(r.srateopt, "");
             EXPECT_EQ(r.chanopt, " -ac 2");
         }},
        {"VCD target with NTSC",
         [](EncoderChoices &c) {
             c.profile = 112;
             c.sizeText = "NTSC";
         },
         "stereo", fileSpan(0, 60), [](const EncoderRecord &r) { EXPECT_EQ(r.formatopt, " -target ntsc-vcd "); }},
        {"trimmed file job", [](EncoderChoices &) {}, "stereo", fileSpan(60, 210),
         [](const EncoderRecord &r) {
             // Span 60..210 s gives start 00:01:00 and length 150 s, which is 00:02:30.
             EXPECT_EQ(r.startopt, " -ss 00:01:00");
             EXPECT_EQ(r.lengthopt, " -t 00:02:30");
             EXPECT_EQ(r.jobseconds, 150);
         }},
        {"marks set on frames convert from frame to frame", [](EncoderChoices &) {}, "stereo",
         fileSpan(12, 15, 480, 40),
         [](const EncoderRecord &r) {
             // 12.480 s to 15.040 s: the length is 15.040 - 12.480 = 2.560 s, kept to the
             // millisecond.
             EXPECT_EQ(r.startopt, " -ss 00:00:12.480");
             EXPECT_EQ(r.lengthopt, " -t 00:00:02.560");
         }},
        {"an end mark on a frame of the last second is no end of clip", [](EncoderChoices &) {}, "stereo",
         fileSpan(0, 600, 0, 200), [](const EncoderRecord &r) { EXPECT_EQ(r.lengthopt, " -t 00:10:00.200"); }},
        {"device profile takes its own video rate",
         [](EncoderChoices &c) {
             c.profile = 20;
             c.videoQuality = 1;
         },
         "stereo", fileSpan(0, 60), [](const EncoderRecord &r) { EXPECT_EQ(r.vrateopt, " -r 25 -b 1200000"); }},
        {"audio-only profile has no video rate",
         [](EncoderChoices &c) {
             // "*" in every rate slot leaves the video rate piece empty.
             c.profile = 30;
             c.videoRates = {"*", "*", "*", "*", "*"};
         },
         "stereo", fileSpan(0, 60), [](const EncoderRecord &r) { EXPECT_EQ(r.vrateopt, ""); }},
        {"a labelled size passes only its numbers", [](EncoderChoices &c) { c.sizeText = "720x480(NTSC)"; }, "stereo",
         fileSpan(0, 60),
         [](const EncoderRecord &r) {
             // Only the digits before the label go to -s, and the aspect is 720/480 = 1.5000.
             EXPECT_EQ(r.sizeopt, " -s 720x480");
             EXPECT_EQ(r.aspectopt, " -aspect 1.5000");
         }},
        {"a disabled size gives neither size nor aspect", [](EncoderChoices &c) { c.sizeEnabled = false; }, "stereo",
         fileSpan(0, 60),
         [](const EncoderRecord &r) {
             EXPECT_EQ(r.sizeopt, "");
             EXPECT_EQ(r.aspectopt, "");
         }},
        {"wide frame aspect", [](EncoderChoices &c) { c.sizeText = "1920x1080"; }, "stereo", fileSpan(0, 60),
         [](const EncoderRecord &r) { EXPECT_EQ(r.aspectopt, " -aspect 1.7778"); }},
    };
    // Every case starts from fresh mp4Choices, so one case's change never reaches the next.
    // SCOPED_TRACE names the case that fails.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EncoderChoices choices = mp4Choices();
        c.change(choices);
        c.check(fileRecord(choices, c.channels, c.span));
    }
}

TEST(CommandLine, DiscModeAddressAndLayout)
{
    DiscJob convert;
    convert.ifopath = "/media/My Film/video_ts/VTS_03_0.IFO";
    convert.audioid = "0x81";
    convert.subid = "0x20";
    convert.begintime = 0;
    convert.endtime = 95;
    JobSpan span;
    span.beginlba = 1234;
    span.endlba = 56789;
    EXPECT_EQ(discInputText(convert, span), "vts://03*1234*56789*0x81*0x20*//media/My Film");

    EncoderRecord rec;
    rec.encoder = "/opt/tw/mydvd.dll";
    rec.input = discInputText(convert, span);
    rec.output = "/out/Title_1.mp4";
    EncoderChoices choices = mp4Choices();
    choices.channel = 2;
    fillOptionPieces(rec, choices, EncoderMode::Disc, " 5.1", span, convert);
    EXPECT_EQ(rec.chanopt, " -ac 6 ");  // the source's layout counts in file mode only
    // 95 - 0 seconds gives -t 00:01:35. The disc text has no -ss, and the input is quoted for its
    // blank.
    EXPECT_EQ(rec.jobseconds, 95);
    EXPECT_EQ(commandText(rec, EncoderMode::Disc).toStdString(),
              "/opt/tw/mydvd.dll -y  -i \"vts://03*1234*56789*0x81*0x20*//media/My Film\" -r 25 -b 1598000"
              " -ab 128000 -ac 6  -aspect 1.3333 -t 00:01:35 -s 640x480  -ar 48000  -f mp4 -vcodec mpeg4"
              " -acodec aac  -sn /out/Title_1.mp4");

    // Every audio stream and the subtitle as a stream are asked of the disc
    // encoder as chosen, whatever the container: it refuses one that cannot
    // hold them rather than the choice being dropped here.
    convert.allaudio = true;
    convert.subtrack = true;
    fillOptionPieces(rec, choices, EncoderMode::Disc, " 5.1", span, convert);
    const QStringList args = commandArguments(rec, EncoderMode::Disc);
    // The track options sit just before -sn and the output.
    EXPECT_EQ(args.mid(args.size() - 6),
              (QStringList{"-dvd_audio", "all", "-dvd_subtitle", "track", "-sn", "/out/Title_1.mp4"}));
    // The container decides whether disc tracks are offered. mp4 does not offer them and matroska
    // does. webm does not, even with .mkv as the extension, so the -f in the format options counts
    // and not the extension alone.
    EXPECT_FALSE(offersDiscTracks(choices));
    choices.extension = ".mkv";
    choices.formatOptions = " -f matroska -vcodec libx264 -acodec aac ";
    EXPECT_TRUE(offersDiscTracks(choices));
    choices.formatOptions = " -f webm -vcodec libvpx-vp9 ";
    EXPECT_FALSE(offersDiscTracks(choices));
    // A subtitle id of "0" drops the subtitle part even though subtrack is still set, leaving only
    // the audio request.
    convert.subid = "0";
    fillOptionPieces(rec, choices, EncoderMode::Disc, " 5.1", span, convert);
    EXPECT_EQ(rec.tracksopt, " -dvd_audio all");
}

TEST(CommandLine, SnapshotRecordLeavesTheFormatOptionsAlone)
{
    EncoderChoices choices = mp4Choices();
    // A snapshot record has no encoder path, so its text starts with a blank. It takes 0.01 s at
    // the given time and replaces the format options with image2.
    const EncoderRecord shot = snapshotRecord("/clips/a.mp4", "/out/a.bmp", choices, "00:00:05");
    EXPECT_EQ(commandText(shot, EncoderMode::File),
              " -y  -ss 00:00:05 -i /clips/a.mp4 -t 0.01 -s 640x480  -f image2  -sn  /out/a.bmp");
    // A file record made after the snapshot from the same choices still gets the choices' own
    // format options.
    const EncoderRecord next = fileRecord(choices);
    EXPECT_EQ(next.formatopt, choices.formatOptions);
}

TEST(CommandLine, FrameSizeMustBeNumbersAroundAnX)
{
    // Valid means digits, "x", digits, optionally followed by a bracketed label. A missing side, a
    // zero width, another separator, blanks or a word are all refused.
    for (const char *good : {"640x480", "720x480(NTSC)", "640x480(4:3)"})
        EXPECT_TRUE(isValidFrameSize(good)) << good;
    for (const char *bad : {"640x", "x480", "PAL", "", "640*480", "0x480", "640 x 480"})
        EXPECT_FALSE(isValidFrameSize(bad)) << bad;
}

TEST(OutputName, SearchesFreeNamesAndHonoursReservations)
{
    QTemporaryDir dir;
    // Opening for writing creates an empty file, which is enough to take the name.
    const auto touch = [&](const char *name) { QFile(dir.filePath(name)).open(QIODevice::WriteOnly); };
    touch("holiday.mp4");
    touch("holiday_1.mp4");
    // holiday and holiday_1 exist, so the first free name is holiday_2. A reserved name counts as
    // taken even with no file, giving holiday_3, and a trailing slash on the folder changes
    // nothing.
    EXPECT_EQ(chooseOutputName(dir.path(), "holiday", ".mp4"), dir.filePath("holiday_2.mp4"));
    EXPECT_EQ(chooseOutputName(dir.path() + "/", "holiday", ".mp4", {dir.filePath("holiday_2.mp4")}),
              dir.filePath("holiday_3.mp4"));

    // The title is a name already: what follows a dot in it tells files apart.
    const struct {
        const char *title;
        const char *output;
    } cases[] = {
        {"show.s01e01", "show.s01e01.avi"},
        {"show.s01e02", "show.s01e02.avi"},
        {"  Chapter_2", "Chapter_2.avi"},
        {"  ", "output.avi"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(chooseOutputName(dir.path(), c.title, ".avi"), dir.filePath(c.output)) << c.title;
    touch("show.s01e01.avi");
    // A taken name gets "_1" after the whole title, just before the extension.
    EXPECT_EQ(chooseOutputName(dir.path(), "show.s01e01", ".avi"), dir.filePath("show.s01e01_1.avi"));

    // A typed title cannot lead the output out of its folder.
    const QString escaped = chooseOutputName(dir.path(), "../../etc/passwd", ".mp4");
    EXPECT_EQ(QFileInfo(escaped).absolutePath(), dir.path());
}

// A title longer than a file name may be gives an output name that can be
// made: cut to fit, with its extension and the "_N" of a taken name kept.
TEST(OutputName, ALongTitleIsCutToFitTheFileSystemsNameLimit)
{
    // Each title encodes to more than 255 bytes in UTF-8. The cut keeps whole characters: ASCII
    // gives 251 + 4 = 255 bytes, three-byte characters give 83 × 3 + 4 = 253, and four-byte ones
    // give 62 × 4 + 4 = 252.
    QTemporaryDir dir;
    const struct {
        const char *what;
        QString title;
    } cases[] = {
        {"ASCII", QString(300, u'a')},
        {"three bytes a character", QString(120, QChar(0x65E5))},
        {"four bytes a character", QString::fromUtf8("\xF0\x9F\x8E\xAC").repeated(80)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString first = chooseOutputName(dir.path(), c.title, ".3gp");
        const QString name = QFileInfo(first).fileName();
        EXPECT_LE(QFile::encodeName(name).size(), 255);
        EXPECT_GT(QFile::encodeName(name).size(), 250);
        EXPECT_TRUE(name.endsWith(".3gp"));
        // chopped(4) drops ".3gp". What is left must be a prefix of the title, so the cut only
        // removes characters from the end.
        EXPECT_TRUE(c.title.startsWith(name.chopped(4)));
        ASSERT_TRUE(QFile(first).open(QIODevice::WriteOnly)) << "the name can be made";

        // With the first name taken, "_1" needs two more bytes. The title is cut further, and
        // chopped(6) drops "_1.3gp" to compare the rest.
        const QString second = QFileInfo(chooseOutputName(dir.path(), c.title, ".3gp")).fileName();
        EXPECT_LE(QFile::encodeName(second).size(), 255);
        EXPECT_TRUE(second.endsWith("_1.3gp"));
        EXPECT_TRUE(c.title.startsWith(second.chopped(6)));
    }
}

TEST(OutputName, AChapterNamesItsTitle)
{
    JobList jobs;
    // Each row gets only a title text and a span whose istitle flag marks it as a title or a
    // chapter.
    const auto add = [&](const char *title, bool isTitle) {
        JobSpan span;
        span.istitle = isTitle ? 1 : 0;
        jobs.append(JobList::Row{title, {}, {}, {}, {}}, {}, span);
    };
    add("Title_01", true);
    add("  Chapter_01", false);
    add("  Chapter_02", false);
    add("Title_02", true);
    add("  Chapter_02", false);
    // A title row keeps its name. A chapter row takes the nearest title above it, then "_", then
    // its own name with the blanks trimmed; the second "Chapter_02" takes Title_02.
    const char *const expected[] = {"Title_01", "Title_01_Chapter_01", "Title_01_Chapter_02", "Title_02",
                                    "Title_02_Chapter_02"};
    for (int row = 0; row < jobs.count(); ++row)
        EXPECT_EQ(discOutputTitle(jobs, row), expected[row]);
}
