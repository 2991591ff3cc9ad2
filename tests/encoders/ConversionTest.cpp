// SPDX-License-Identifier: GPL-2.0-or-later
#include "EncoderRun.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <unistd.h>

using tw::test::EncoderResult;
using tw::test::fixture;
using tw::test::runEncoder;

namespace {

QStringList filesIn(const QString &folder)
{
    // Hidden files are listed too, so a dot-named working file left behind would also be counted.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

int streamCount(const QJsonObject &description, const QString &type)
{
    int count = 0;
    // The comparison's bool adds one for each stream whose codec_type matches.
    for (const QJsonValue &stream : description.value("streams").toArray())
        count += stream.toObject().value("codec_type").toString() == type;
    return count;
}

double durationOf(const QJsonObject &description)
{
    return description.value("format").toObject().value("duration").toString().toDouble();
}

// The seconds the program's progress reader takes from a line: the digits
// after "time=" up to the first "." before "bitrate=", which must follow.
int progressSeconds(const QString &line)
{
    const qsizetype time = line.indexOf(QLatin1String("time="));
    const qsizetype bitrate = line.indexOf(QLatin1String("bitrate="));
    if (time < 0 || bitrate < time)
        return 0;
    // The search starts five characters on, just past "time=". For "time=12.34 bitrate=..." the
    // dot is found after "12", before "bitrate=".
    const qsizetype dot = line.indexOf(u'.', time + 5);
    if (dot < 0 || dot > bitrate)
        return 0;
    bool ok = false;
    const int value = line.mid(time + 5, dot - time - 5).toInt(&ok);
    // The text between is converted as an integer, so "12" gives 12. A non-number, a value above
    // 100000, or any earlier failure gives 0.
    return ok && value <= 100000 ? value : 0;
}

}  // namespace

// Command lines as the program builds them: the rate, channel and size pieces,
// then the profile's fragment.
TEST(Conversion, ConvertsToContainersAndCodecs)
{
    // One conversion: the source fixture, the options placed between input and output, the output
    // name, and what ffprobe must then find in the output.
    struct Case {
        const char *source;
        QStringList pieces;
        const char *output;
        const char *videoCodec;  // nullptr: no video stream
        int width, height;
        const char *audioCodec;
        int sampleRate, channels;
    };
    // Shared options giving a three-second, 320x240, 44.1 kHz stereo output.
    const QStringList common{"-r",      "25",     "-b", "600000",   "-ab", "128000",  "-ac", "2",
                             "-aspect", "1.3333", "-t", "00:00:03", "-s",  "320x240", "-ar", "44100"};
    // The second case appends `-ac 1` and `-s 640x480` after the common ones, and expects mono
    // 640x480, so the later option must win. The mp3 case drops video with `-vn`. The VCD case
    // relies on the pal-vcd target for the 352x288 MPEG-1 picture.
    const Case cases[] = {
        {"clip.avi", common + QStringList{"-vcodec", "libx264", "-acodec", "aac"}, "a.mp4", "h264", 320, 240, "aac",
         44100, 2},
        {"clip.mp4", common + QStringList{"-vcodec", "mpeg4", "-acodec", "libmp3lame", "-ac", "1", "-s", "640x480"},
         "b.avi", "mpeg4", 640, 480, "mp3", 44100, 1},
        {"surround.mkv",
         {"-ab", "192000", "-ac", "2", "-ar", "22050", "-vn", "-acodec", "libmp3lame"},
         "c.mp3",
         nullptr,
         0,
         0,
         "mp3",
         22050,
         2},
        {"clip.wmv", {"-ac", "2", "-target", "pal-vcd"}, "d.mpg", "mpeg1video", 352, 288, "mp2", 44100, 2},
        {"clip.flv", common + QStringList{"-vcodec", "wmv2", "-acodec", "wmav2"}, "e.wmv", "wmv2", 320, 240, "wmav2",
         44100, 2},
    };
    QTemporaryDir out;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.output);
        const QString target = out.filePath(c.output);
        // The output path is always the last argument, after `-sn`.
        const EncoderResult result = runEncoder(QStringList{"-y", "-ss", "00:00:00", "-i", fixture(c.source)} + c.pieces
                                                + QStringList{"-sn", target});
        ASSERT_EQ(result.exitCode, 0) << result.output.constData();
        const QJsonObject made = tw::test::ffprobe(target);
        const QJsonObject video = tw::test::streamOf(made, "video");
        const QJsonObject audio = tw::test::streamOf(made, "audio");
        if (c.videoCodec) {
            EXPECT_EQ(video.value("codec_name").toString(), c.videoCodec);
            EXPECT_EQ(video.value("width").toInt(), c.width);
            EXPECT_EQ(video.value("height").toInt(), c.height);
        } else {
            EXPECT_EQ(streamCount(made, "video"), 0);
        }
        EXPECT_EQ(audio.value("codec_name").toString(), c.audioCodec);
        EXPECT_EQ(audio.value("sample_rate").toString().toInt(), c.sampleRate);
        EXPECT_EQ(audio.value("channels").toInt(), c.channels);
        // Every case expects a duration within 0.2 s of three seconds.
        EXPECT_NEAR(durationOf(made), 3.0, 0.2);
    }
}

TEST(Conversion, ProgressLinesCarryDecimalSecondsAndRewriteInPlace)
{
    QTemporaryDir out;
    // A short report period gives many lines from a quick run.
    const EncoderResult result =
        runEncoder({"-y", "-ss", "00:00:00", "-i", fixture("long.mp4"), "-stats_period", "0.1", "-vcodec", "mpeg4",
                    "-acodec", "libmp3lame", "-sn", out.filePath("long.avi")});
    ASSERT_EQ(result.exitCode, 0) << result.output.constData();

    // Each progress line must show seconds with exactly two decimals, followed by one blank and
    // "bitrate=".
    static const QRegularExpression progressForm(QStringLiteral("time=(\\d+\\.\\d\\d) bitrate="));
    const QString text = QString::fromUtf8(result.output);
    double previous = -1;
    QList<bool> endsWithLineFeed;
    qsizetype from = 0;
    // The output is split at every carriage return or line feed, so lines that rewrite each other
    // in place are still seen one by one.
    for (qsizetype end = text.indexOf(QRegularExpression("[\r\n]")); end >= 0;
         end = text.indexOf(QRegularExpression("[\r\n]"), from)) {
        const QString line = text.mid(from, end - from);
        // Records whether this line ended with a line feed rather than a carriage return; only
        // progress lines are kept.
        const bool last = text[end] == u'\n';
        from = end + 1;
        const QRegularExpressionMatch match = progressForm.match(line);
        if (!line.contains(QLatin1String("time=")))
            continue;
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        const double seconds = match.captured(1).toDouble();
        EXPECT_GE(seconds, previous);
        // The helper's integer must equal the whole seconds of the decimal time, for example 12
        // for 12.34.
        EXPECT_EQ(progressSeconds(line), static_cast<int>(seconds)) << line.toStdString();
        previous = seconds;
        endsWithLineFeed.append(last);
    }
    ASSERT_GE(endsWithLineFeed.size(), 3);
    // Every line rewrites the one before, and only the run's final line ends
    // with a line feed.
    EXPECT_TRUE(endsWithLineFeed.last());
    // All entries but the last must be false, meaning every earlier progress line ended with a
    // carriage return.
    EXPECT_FALSE(endsWithLineFeed.first(endsWithLineFeed.size() - 1).contains(true));
    // The last progress line must report close to 30 seconds.
    EXPECT_NEAR(previous, 30.0, 0.2);
}

TEST(Conversion, ASnapshotIsExactlyOneBmpPicture)
{
    // A "%d" in the name is no file-number pattern here.
    for (const QString name : {"holiday.bmp", "shot %d.bmp"}) {
        QTemporaryDir out;
        const QString target = out.filePath(name);
        const EncoderResult result = runEncoder({"-y", "-ss", "00:00:01", "-i", fixture("clip.mp4"), "-t", "0.01", "-s",
                                                 "320x240", "-f", "image2", "-sn", target});
        ASSERT_EQ(result.exitCode, 0) << result.output.constData();
        // Exactly one file, named as given, must appear. For "shot %d.bmp" that means no numbered
        // name such as "shot 1.bmp".
        ASSERT_EQ(filesIn(out.path()), QStringList{name});
        QFile picture(target);
        ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
        const QByteArray bytes = picture.readAll();
        // A BMP starts with a 14-byte file header and a 40-byte info header, 54 bytes in all, so
        // the reads below stay in range.
        ASSERT_GE(bytes.size(), 54);
        auto le32 = [&bytes](int at) {
            return qFromLittleEndian<qint32>(reinterpret_cast<const uchar *>(bytes.constData() + at));
        };
        EXPECT_TRUE(bytes.startsWith("BM"));
        // Bytes 2 to 5 hold the file size, bytes 18 to 21 the width and bytes 22 to 25 the height.
        // The height may be negative for a top-down picture, hence `qAbs`.
        EXPECT_EQ(le32(2), bytes.size());
        EXPECT_EQ(le32(18), 320);
        EXPECT_EQ(qAbs(le32(22)), 240);
    }

    // A position past the end gives no picture, and says so.
    QTemporaryDir out;
    const EncoderResult late = runEncoder({"-y", "-ss", "00:01:00", "-i", fixture("clip.mp4"), "-t", "0.01", "-f",
                                           "image2", "-sn", out.filePath("late.bmp")});
    EXPECT_NE(late.exitCode, 0);
    // A failed snapshot must leave no file behind.
    EXPECT_TRUE(filesIn(out.path()).isEmpty());
}

TEST(Conversion, AmrNbToAmrAnd3gp)
{
    QTemporaryDir out;
    const QString amr = out.filePath("voice.amr");
    const EncoderResult plain =
        runEncoder({"-y", "-ss", "00:00:00", "-i", fixture("clip.mp4"), "-ab", "7400", "-ac", "1", "-ar", "8000",
                    "-acodec", "libopencore_amrnb", "-f", "amr", "-sn", amr});
    ASSERT_EQ(plain.exitCode, 0) << plain.output.constData();
    // The progress output must reach three seconds, the length of the encoded audio.
    EXPECT_TRUE(plain.output.contains("time=3.0")) << plain.output.constData();
    QFile file(amr);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A single-channel AMR file starts with this 6-byte magic, after which the frames follow.
    EXPECT_TRUE(bytes.startsWith("#!AMR\n"));
    // 20-byte frames of mode 4 (7.4 kbit/s), 50 a second.
    EXPECT_EQ((bytes.size() - 6) % 20, 0);
    // Three seconds at 50 frames a second is 150 frames, give or take 3.
    EXPECT_NEAR((bytes.size() - 6) / 20, 150, 3);
    // Bits 3 to 6 of the first frame's header byte hold the mode. For example, 0x24 shifted right
    // by 3 gives 4.
    EXPECT_EQ(static_cast<uchar>(bytes[6]) >> 3 & 0x0f, 4);

    // A 3GPP file with video, and one from a source without video, where the
    // container's default audio codec (AMR-NB) is not named at all.
    struct Case {
        const char *source;
        QStringList pieces;
        QString output;
        bool video;
    };
    // Options for a 176x144 H.263 video with 8 kHz mono AMR-NB audio, three seconds long.
    const QStringList phone = {"-r",  "25",   "-b",      "300000",   "-ab",     "12200",
                               "-ac", "1",    "-t",      "00:00:03", "-s",      "176x144",
                               "-ar", "8000", "-vcodec", "h263",     "-acodec", "libopencore_amrnb",
                               "-f",  "3gp"};
    const Case cases[] = {
        {"clip.mp4", phone, "phone.3gp", true},
        {"audio-only.mp3", {"-ab", "5900", "-ac", "1", "-ar", "8000"}, "speech.3g2", false},
        // An output name near the file system's limit leaves room for no
        // suffix: the working files are named apart from it.
        {"clip.mp4", phone, QString(251, u'p') + ".3gp", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        QTemporaryDir folder;
        const QString target = folder.filePath(c.output);
        const EncoderResult result =
            runEncoder(QStringList{"-y", "-i", fixture(c.source)} + c.pieces + QStringList{"-sn", target});
        ASSERT_EQ(result.exitCode, 0) << result.output.constData();
        EXPECT_TRUE(result.output.contains("bitrate=")) << result.output.constData();
        // The working files are gone.
        EXPECT_EQ(filesIn(folder.path()), QStringList{c.output});
        const QJsonObject made = tw::test::ffprobe(target);
        const QJsonObject audio = tw::test::streamOf(made, "audio");
        EXPECT_EQ(audio.value("codec_name").toString(), "amr_nb");
        EXPECT_EQ(audio.value("sample_rate").toString(), "8000");
        EXPECT_EQ(audio.value("channels").toInt(), 1);
        EXPECT_EQ(streamCount(made, "video"), c.video ? 1 : 0);
        if (c.video) {
            EXPECT_EQ(tw::test::streamOf(made, "video").value("codec_name").toString(), "h263");
        }
        EXPECT_NEAR(durationOf(made), 3.0, 0.2);
    }
}

TEST(Conversion, PathsWithBlanksQuotesDashesAndAccentsWork)
{
    for (const QString name : {"with blank.mp4", "it's \"quoted\".mp4", "-leading-dash.mp4", "Ünïcödé ß.mp4"}) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir folder;
        ASSERT_TRUE(QFile::copy(fixture(name), folder.filePath(name)));
        // With only `-i` and no output, the run still prints the input's duration, which shows the
        // name reached the input intact.
        const EncoderResult probe = runEncoder({"-i", folder.filePath(name)});
        EXPECT_TRUE(probe.output.contains("Duration: 00:00:02")) << probe.output.constData();

        // Relative names, in the working folder: a leading dash must not make
        // either of them an option.
        const QString output = QString(name).replace(".mp4", ".avi");
        const EncoderResult result =
            runEncoder({"-y", "-i", name, "-vcodec", "mpeg4", "-acodec", "libmp3lame", "-sn", output}, folder.path());
        ASSERT_EQ(result.exitCode, 0) << result.output.constData();
        EXPECT_EQ(tw::test::streamOf(tw::test::ffprobe(folder.filePath(output)), "video").value("codec_name"), "mpeg4");
    }
}

TEST(Conversion, FailuresEndWithANonZeroCode)
{
    QTemporaryDir out;
    const QString clip = fixture("clip.mp4");
    const QString target = out.filePath("x.mp4");
    // In order: no arguments, a missing input, a broken input, an unknown option, an unknown
    // codec, an output in a missing folder, a stray extra argument, both streams disabled, and AMR
    // audio from a source with no audio.
    const QList<QStringList> failing{
        {},
        {"-y", "-i", fixture("no such file.mp4"), target},
        {"-y", "-i", fixture("broken.mp4"), target},
        {"-y", "-i", clip, "-bogus", "1", target},
        {"-y", "-i", clip, "-vcodec", "no_such_codec", target},
        {"-y", "-i", clip, "/nonexistent folder/x.mp4"},
        {"-y", "-i", clip, "stray", "-sn", target},
        {"-y", "-i", clip, "-vn", "-an", target},
        {"-y", "-i", fixture("video-only.mp4"), "-acodec", "libopencore_amrnb", out.filePath("x.amr")},
    };
    for (const QStringList &args : failing) {
        const EncoderResult result = runEncoder(args);
        EXPECT_NE(result.exitCode, 0) << args.join(' ').toStdString() << "\n" << result.output.constData();
    }
    // The failed AMR run must not leave a partial output file.
    EXPECT_FALSE(QFile::exists(out.filePath("x.amr")));

    // Without -y an existing file is left alone.
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep");
    existing.close();
    // Both an AAC and an AMR-NB audio run must refuse. The four bytes of "keep" must still be
    // there after each.
    for (const QString codec : {"aac", "libopencore_amrnb"}) {
        const EncoderResult refused = runEncoder({"-i", clip, "-acodec", codec, target});
        EXPECT_NE(refused.exitCode, 0) << codec.toStdString();
        EXPECT_EQ(QFileInfo(target).size(), 4);
    }

    // Without ffmpeg nothing can be done, and the message says why.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The encoder is pointed at a missing ffmpeg, and its error output must name ffmpeg.
    environment.insert("TARNWICK_FFMPEG", "/nonexistent/ffmpeg");
    const EncoderResult noFfmpeg = runEncoder({"-y", "-i", clip, target}, {}, environment);
    EXPECT_NE(noFfmpeg.exitCode, 0);
    EXPECT_TRUE(noFfmpeg.output.contains("ffmpeg")) << noFfmpeg.output.constData();
}

// An output that is the input itself, under whatever name, is refused before
// anything is written: the source stays as it was.
TEST(Conversion, TheInputIsNeverItsOwnOutput)
{
    QTemporaryDir folder;
    const QString source = folder.filePath("holiday.mp4");
    ASSERT_TRUE(QFile::copy(fixture("clip.mp4"), source));
    // A symbolic link and a hard link give two more names for the same source file.
    ASSERT_TRUE(QFile::link(source, folder.filePath("link.mp4")));
    ASSERT_EQ(::link(QFile::encodeName(source).constData(), QFile::encodeName(folder.filePath("hard.mp4")).constData()),
              0);
    // "sub" must exist for "sub/../holiday.mp4" to resolve back to the source from the working
    // folder.
    QDir(folder.path()).mkdir("sub");
    QFile original(source);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();

    struct Case {
        const char *name;
        QString input;
        QString output;
    };
    // Each case names the source as output in a different way: the same path, a relative path
    // through a subfolder, a symbolic link, and a hard link given as input.
    const Case cases[] = {
        {"the same path", source, source},
        {"a relative path", "holiday.mp4", "sub/../holiday.mp4"},
        {"a symbolic link", source, folder.filePath("link.mp4")},
        {"a hard link", folder.filePath("hard.mp4"), source},
    };
    for (const Case &c : cases) {
        for (const QString codec : {"aac", "libopencore_amrnb"}) {
            SCOPED_TRACE(std::string(c.name) + " " + codec.toStdString());
            const EncoderResult result =
                runEncoder({"-y", "-i", c.input, "-vcodec", "mpeg4", "-acodec", codec, "-sn", c.output}, folder.path());
            EXPECT_NE(result.exitCode, 0);
            // The refusal message must mention the input.
            EXPECT_TRUE(result.output.contains("input")) << result.output.constData();
            // The source is read again after each run and must match the bytes saved before any
            // run.
            ASSERT_TRUE(original.open(QIODevice::ReadOnly));
            EXPECT_EQ(original.readAll(), bytes);
            original.close();
        }
    }
}
