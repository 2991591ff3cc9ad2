// SPDX-License-Identifier: GPL-2.0-or-later
#include "AmrNbEncoder.h"
#include "FfmpegOptions.h"
#include "Invocation.h"
#include "ProgressReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tw::encoder;
using Words = std::vector<std::string>;

namespace {

// Puts one space between words and none before the first, so {"-i", "a b"} gives "-i a b"; words
// holding spaces are not quoted, so the text is only for messages and substring checks and cannot
// be split back into words.
std::string joined(const Words &words)
{
    std::string text;
    for (const std::string &word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

// Flattens options to name then value, leaving out a missing value, so {"-y", {}}, {"-ss", "5"}
// gives "-y -ss 5"; this lets a whole option list be compared with one expected string.
std::string joined(const std::vector<Option> &options)
{
    Words words;
    for (const Option &option : options) {
        words.push_back(option.name);
        if (option.value)
            words.push_back(*option.value);
    }
    return joined(words);
}

// EXPECT_TRUE is non-fatal: a line the parser rejects is reported with its error text, and a
// request is still built from an empty Invocation so the calling test runs on.
Request requestOf(const Words &args)
{
    std::string error;
    const std::optional<Invocation> invocation = parseInvocation(args, error);
    EXPECT_TRUE(invocation.has_value()) << error;
    return makeRequest(invocation.value_or(Invocation{}));
}

}  // namespace

TEST(Invocation, SplitsOptionsValuesAndTheOutput)
{
    std::string error;
    // Values are taken whatever they look like; the last word is the output.
    const auto line = parseInvocation(
        {"-y", "-ss", "00:00:00", "-i", "-dash in.mp4", "-itsoffset", "-1", "-sn", "-dash out.mp4"}, error);
    // This must stop the test, because the next lines dereference the result.
    ASSERT_TRUE(line) << error;
    // "-y" and "-sn" take no value, while "-ss", "-i" and "-itsoffset" each take the next word,
    // even "-1" and "-dash in.mp4".
    EXPECT_EQ(line->options,
              (std::vector<Option>{
                  {"-y", {}}, {"-ss", "00:00:00"}, {"-i", "-dash in.mp4"}, {"-itsoffset", "-1"}, {"-sn", {}}}));
    EXPECT_EQ(line->output, "-dash out.mp4");

    // An input alone is a probe, also with a standalone option after it.
    for (const Words &probe : {Words{"-i", "in.mp4"}, Words{"-i", "in.mp4", "-sn"}}) {
        const auto parsed = parseInvocation(probe, error);
        ASSERT_TRUE(parsed);
        // An empty output is what marks the line as a probe rather than a conversion.
        EXPECT_FALSE(parsed->output);
    }

    // These are rejected: no words at all, an output with no input, a stray word where an option
    // belongs, and options and output without any -i.
    for (const Words &bad : {Words{}, Words{"out.mp4"}, Words{"-i", "in.mp4", "stray", "-y", "out.mp4"},
                             Words{"-y", "-s", "640x480", "out.mp4"}}) {
        // Clearing the error first makes the emptiness check below test this call's message rather
        // than one left from an earlier call.
        error.clear();
        EXPECT_FALSE(parseInvocation(bad, error)) << joined(bad);
        EXPECT_FALSE(error.empty());
    }
}

TEST(FfmpegOptions, TranslatesLegacySpellingsInTheirOrder)
{
    // The program's file-mode line: the profile fragment comes after the
    // rate and size pieces so that it can correct them (last one wins).
    const Request request = requestOf({"-y",
                                       "-ss",
                                       "00:00:05",
                                       "-i",
                                       "/media/clip one.avi",
                                       "-r",
                                       "25",
                                       "-b",
                                       "800000",
                                       "-ab",
                                       "128000",
                                       "-ac",
                                       "2",
                                       "-aspect",
                                       "1.3333",
                                       "-t",
                                       "00:00:10",
                                       "-s",
                                       "640x480",
                                       "-ar",
                                       "44100",
                                       "-vcodec",
                                       "xvid",
                                       "-acodec",
                                       "libfaac",
                                       "-s",
                                       "320x240",
                                       "-f",
                                       "avi",
                                       "-sn",
                                       "/out/clip one.avi"});
    EXPECT_EQ(request.kind, OutputKind::Media);
    // The 3 is the descriptor ffmpeg is told to write progress to, as "-progress pipe:3".
    const std::string args = joined(mediaArguments(request, 3));
    EXPECT_NE(args.find("-progress pipe:3"), std::string::npos) << args;
    // Old spellings are renamed in place and the order is kept: -b becomes -b:v, -ab becomes -b:a,
    // xvid becomes libxvid and libfaac becomes aac. Both -s options stay, and the input gets a
    // file: prefix.
    const std::string expected = "-y -ss 00:00:05 -i file:/media/clip one.avi -r 25 -b:v 800000 -b:a 128000 "
                                 "-ac 2 -aspect 1.3333 -t 00:00:10 -s 640x480 -ar 44100 -c:v libxvid -c:a aac "
                                 "-s 320x240 -f avi -sn /out/clip one.avi";
    // Only the tail is compared, because arguments the program adds itself, such as the progress
    // pipe, come before the translated line.
    EXPECT_EQ(args.substr(args.size() - expected.size()), expected) << args;

    // Relative paths become absolute; an input never reads as an option or
    // a protocol.
    const Request relative = requestOf({"-i", "-x.mp4", "http:y.mp4"});
    EXPECT_EQ(relative.input(), "file:" + absolutePath("-x.mp4"));
    // rfind with position 0 is a prefix test, so this checks that the input starts with "file:/".
    EXPECT_EQ(relative.input().rfind("file:/", 0), 0u);
    EXPECT_EQ(relative.output, absolutePath("http:y.mp4"));
    EXPECT_EQ(relative.output.front(), '/');

    // A start at zero is no seek at all; any other start is kept.
    EXPECT_EQ(joined(requestOf({"-ss", "00:00:00", "-i", "/a.mp4", "/b.mp4"}).options), "-i file:/a.mp4");
    EXPECT_EQ(joined(requestOf({"-ss", "00:00:01", "-i", "/a.mp4", "/b.mp4"}).options), "-ss 00:00:01 -i file:/a.mp4");
}

TEST(FfmpegOptions, ASnapshotIsOneFrameWrittenToOneFile)
{
    const Request request = requestOf({"-y", "-ss", "00:02:05", "-i", "/in.mp4", "-t", "0.01", "-s", "320x240", "-f",
                                       "image2", "-sn", "/out/holiday%d.bmp"});
    EXPECT_EQ(request.kind, OutputKind::Picture);
    const Words args = mediaArguments(request, 3);
    // std::count matches whole words, so this shows the "-t 0.01" duration is gone from the line.
    EXPECT_EQ(std::count(args.begin(), args.end(), "-t"), 0);
    const std::string text = joined(args);
    EXPECT_NE(text.find("-ss 00:02:05 -i file:/in.mp4"), std::string::npos) << text;
    // The duration is replaced by a one-frame limit, and -update 1 writes that frame to the single
    // named file, even though the name holds %d.
    EXPECT_NE(text.find("-frames:v 1 -update 1 /out/holiday%d.bmp"), std::string::npos) << text;
}

TEST(FfmpegOptions, AmrNbIsRecognisedAndEncodedAtTheNearestMode)
{
    struct Case {
        Words options;
        const char *output;
        OutputKind kind;
    };
    // The upper-case .AMR and .BMP rows show the extension is matched regardless of case. "-f amr"
    // makes an AMR file whatever the extension is, and -an or another audio codec turns a 3GPP
    // output back into plain media.
    const Case cases[] = {
        {{"-acodec", "libopencore_amrnb", "-f", "3gp"}, "/o/a.3gp", OutputKind::AmrContainer},
        {{"-c:a", "amr_nb"}, "/o/a.mp4", OutputKind::AmrContainer},
        {{"-acodec", "libopencore_amrnb"}, "/o/a.AMR", OutputKind::AmrFile},
        {{"-f", "amr"}, "/o/a.bin", OutputKind::AmrFile},
        // 3GPP containers and .amr files hold AMR-NB unless told otherwise.
        {{}, "/o/a.3g2", OutputKind::AmrContainer},
        {{"-an"}, "/o/a.3gp", OutputKind::Media},
        {{"-acodec", "aac"}, "/o/a.3gp", OutputKind::Media},
        {{}, "/o/a.mp4", OutputKind::Media},
        {{}, "/o/a.BMP", OutputKind::Picture},
    };
    for (const Case &c : cases) {
        Words args{"-i", "/in.mp4"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(c.output);
        EXPECT_EQ(requestOf(args).kind, c.kind) << joined(args);
    }

    // Each rate maps to the nearest allowed one. 6000 is 100 from 5900 and 700 from 6700, so it
    // gives 5900. 1000 and 128000 clamp to the ends, 4750 and 12200. An empty text gives 12200,
    // and "12.2k" is read as 12200.
    const std::pair<const char *, int> rates[] = {
        {"7400", 7400}, {"12.2k", 12200},  {"6000", 5900}, {"4750", 4750},
        {"1000", 4750}, {"128000", 12200}, {"", 12200},    {"10200", 10200},
    };
    for (const auto &[text, rate] : rates)
        EXPECT_EQ(nearestAmrRate(text), rate) << text;

    // The decode run keeps the video options for the video and gives the
    // audio to us as 8 kHz mono PCM.
    const Request request = requestOf({"-y",      "-i",       "/in.mp4", "-b",      "300000",
                                       "-ab",     "7400",     "-ar",     "8000",    "-s",
                                       "176x144", "-vcodec",  "h263",    "-acodec", "libopencore_amrnb",
                                       "-t",      "00:00:03", "-f",      "3gp",     "/o/a.3gp"});
    // The AMR rate comes from the -ab value.
    EXPECT_EQ(request.amrBitRate, 7400);
    const std::string decode = joined(amrDecodeArguments(request, 3, "/o/v.3gp"));
    // One ffmpeg run writes two outputs: the video options go to the side file, which gets -an,
    // and the -t is repeated for the audio output, which gets -vn.
    EXPECT_NE(decode.find("-b:v 300000 -s 176x144 -c:v h263 -t 00:00:03 -f 3gp -an /o/v.3gp -t 00:00:03 -vn"),
              std::string::npos)
        << decode;
    // The audio comes back on standard output as raw 16-bit little-endian samples for the encoder
    // to read.
    EXPECT_NE(decode.find("-c:a pcm_s16le -f s16le pipe:1"), std::string::npos) << decode;
}

TEST(AmrNbEncoder, WritesWholeFramesOfTheChosenMode)
{
    AmrNbEncoder encoder(7400);
    std::string frames;
    // 2.5 frames of a tone, fed in odd pieces, then the padded rest.
    std::string pcm;
    // There are 400 samples of a square wave with a 40-sample period. At 160 samples per AMR-NB
    // frame, that is 2.5 frames.
    for (int i = 0; i < 400; ++i) {
        const auto sample = static_cast<int16_t>((i % 40 < 20) ? 8000 : -8000);
        // Each sample is written as two bytes, low byte first.
        pcm.push_back(static_cast<char>(sample & 0xff));
        pcm.push_back(static_cast<char>((sample >> 8) & 0xff));
    }
    // 800 bytes in 77-byte pieces make ten full pieces and one of 30. Odd sizes split samples
    // across calls, so feed must carry partial samples and frames over.
    for (size_t at = 0; at < pcm.size(); at += 77)
        encoder.feed(std::string_view(pcm).substr(at, 77), frames);
    // finish pads the half frame left over, which makes the third frame.
    encoder.finish(frames);
    EXPECT_EQ(encoder.framesEncoded(), 3);
    // 7.4 kbit/s frames are 20 bytes; the header byte carries mode 4.
    ASSERT_EQ(frames.size(), 60u);
    for (size_t at = 0; at < frames.size(); at += 20)
        EXPECT_EQ(static_cast<unsigned char>(frames[at]) >> 3 & 0x0f, 4);
}

TEST(ProgressReport, PrintsDecimalSecondsBeforeTheBitRateAndRewritesTheLine)
{
    ProgressReport report;
    // A block is printed when its last line has come, however it is split.
    EXPECT_EQ(report.feed("frame=100\nfps=50.0\nstream_0_0_q=2.0\nbitrate= 680.1kbits/s\n"
                          "total_size=1048576\nout_time_us=12345000\nspeed=12.5x\nprog"),
              "");
    const std::string first = report.feed("ress=continue\n");
    // 12345000 µs is shown as 12.35, 1048576 bytes as 1024kB, and fps 50.0 as 50. The frame count
    // is right-aligned, and \r returns to the line start so the next report overwrites this one.
    EXPECT_EQ(first, "frame=  100 fps= 50 q=2.0 size=    1024kB time=12.35 bitrate= 680.1kbits/s speed=12.5x\r");
    // No frames (audio), a time ffmpeg cannot tell yet: shorter, so padded.
    const std::string second = report.feed("bitrate=N/A\ntotal_size=N/A\nout_time_us=N/A\nspeed=N/A\n"
                                           "progress=continue\n");
    // Missing values make a shorter line, so it is padded with spaces to the earlier length and
    // hides every character of the line it overwrites.
    EXPECT_EQ(second.size(), first.size());
    EXPECT_EQ(second.rfind("size=       0kB time=0.00 bitrate=N/A speed=N/A ", 0), 0u) << second;
    EXPECT_EQ(second.back(), '\r');
    // The final block is printed once the run is over, ending the line.
    EXPECT_EQ(report.feed("out_time_us=30000000\nbitrate=1.0kbits/s\nprogress=end\n"), "");
    // 30000 bytes over 30 s is 30000 × 8 / 30 = 8000 bit/s, so the report shows 8.0kbits/s in
    // place of ffmpeg's 1.0kbits/s.
    report.setOwnOutputBytes(30000);
    const std::string last = report.finish();
    EXPECT_NE(last.find("time=30.00 bitrate=   8.0kbits/s"), std::string::npos) << last;
    EXPECT_EQ(last.back(), '\n');
    EXPECT_TRUE(report.sawOutput());
}
