// SPDX-License-Identifier: GPL-2.0-or-later
#include "profiles/BitRates.h"
#include "jobs/JobList.h"

#include <gtest/gtest.h>

using namespace tw;

namespace {

// Builds a row whose only field set is its title, enough for refreshOutputSizes to fill in a size.
JobList::Row titled(const char *title)
{
    JobList::Row row;
    row.title = QString::fromLatin1(title);
    return row;
}

}  // namespace

// setVideoRates reads a space-separated line from lowest to highest quality and fills the array
// from its last slot backwards. With "300 500 800 1000 1500", slot 4 gets 300 and slot 0 gets
// 1500.
TEST(VideoRatesLine, FirstTokenIsTheLowestQuality)
{
    VideoRates rates;
    setVideoRates(rates, QStringLiteral("300 500 800 1000 1500"));
    EXPECT_EQ(rates, (VideoRates{"1500", "1000", "800", "500", "300"}));

    // A short line reaches only the low qualities; "*" stores nothing.
    setVideoRates(rates, QStringLiteral("100 200 9999 9998 9997 9996"));
    // The sixth token, 9996, has no slot left and is dropped.
    EXPECT_EQ(rates, (VideoRates{"9997", "9998", "9999", "200", "100"}));
    setVideoRates(rates, QStringLiteral("50 60"));
    // Two tokens overwrite only slots 4 and 3; the higher slots keep the values from the previous
    // line.
    EXPECT_EQ(rates, (VideoRates{"9997", "9998", "9999", "60", "50"}));
    setVideoRates(rates, QStringLiteral("*"));
    EXPECT_EQ(rates[4], QStringLiteral("50"));
}

TEST(ProfileBitRate, Cases)
{
    const VideoRates device{"1500", "1000", "800", "500", "300"};
    const VideoRates none{"*", "1", "2", "3", "4"};
    const VideoRates broken{"1500", "1000", "lots", "500", "300"};
    // Each case gives a profile index, an extension, a frame-size text, a video quality index q
    // and an audio quality index a, with optional device rates. The expected total is a video part
    // plus an audio part. With defaults, a=2 adds 128, a=1 adds 192 and a=0 adds 320 for .avi.
    // With device rates, q picks the slot, so q=2 gives "800". A rate that is not a number makes
    // the result 1.
    const struct {
        int profile;
        const char *ext;
        const char *size;
        int q, a;
        VideoRates rates;
        int expected;
    } cases[] = {
        {119, ".mp4", "640x480", 2, 2, {}, 1598 + 128},  // 480 × 3.33 = 1598.4
        {122, ".mp4", "640x480", 0, 2, {}, 3000 + 128},  // Normal tier: 6.25
        {123, ".MP4", "640x480", 0, 2, {}, 4997 + 128},  // Excellent: 4996.8
        {118, ".mp4", "640x480", 4, 2, {}, 384 + 128},  // Mini: 0.8
        {103, ".avi", "720x480(NTSC)", 2, 0, {}, 1598 + 320},  // height up to "("
        {2, ".avi", "320x250", 1, 2, {}, 1040 + 128},  // 250 × 4.16
        {4, ".mp4", "640x482", 0, 2, {}, 3012 + 128},  // 3012.5 rounds to even
        {4, ".mp4", "640x486", 0, 2, {}, 3038 + 128},  // 3037.5 rounds to even
        {8, ".3gp", "176x144", 2, 2, {}, 480 + 7},  // AMR 7.4 → 7
        {8, ".3gp", "176x144", 2, 3, {}, 480 + 6},  // AMR 5.9 → 6
        {8, ".3gp", "176x144", 2, 4, {}, 480 + 5},  // AMR 4.75 → 5
        {5, ".mp4", "No Video", 2, 2, {}, 128},  // no height: no video rate
        {5, ".mp4", "640x480", 5, 2, {}, 128},  // the "No Video" quality entry
        {27, ".mp4", "320x240", 2, 2, device, 800 + 128},
        {27, ".mp4", "320x240", 0, 1, device, 1500 + 192},
        {15, ".aac", "No Video", 5, 2, none, 128},  // audio only: the audio rate
        {20, ".wav", "No Video", 5, 2, none, 1500},
        {71, ".amr", "No Video", 5, 0, none, 12},
        {27, ".mp4", "320x240", 2, 2, broken, 1},  // a rate that is no number
        {112, ".mpg", "PAL", 0, 0, {}, 1393},
        {113, ".mpg", "NTSC", 2, 2, {}, 1948},
        {114, ".vob", "PAL", 2, 2, {}, 3222},
        {119, ".mp4", "640x999999999", 2, 2, {}, 1000000 + 128},  // a typed height past any rate
        // The current formats: the typical rate of each constant-quality step.
        {135, ".mp4", "1280x720", 2, 2, {}, 1202 + 128},  // 720 × 1.67 = 1202.4
        {135, ".mp4", "1280x720", 0, 2, {}, 2398 + 128},  // 720 × 3.33 = 2397.6
        {136, ".mkv", "1920x1080", 4, 2, {}, 724 + 128},  // 1080 × 0.67 = 723.6
        {137, ".webm", "1280x720", 2, 2, {}, 1080 + 128},  // AV1: 1.5
        {138, ".webm", "1280x720", 2, 2, {}, 1296 + 128},  // VP9: 1.8
        {139, ".mkv", "1280x720", 2, 1, {}, 3528 + 192},  // H.264 high quality: 4.9
        {140, ".opus", "No Video", 5, 4, none, 32},
        {141, ".flac", "No Video", 5, 2, none, 850},  // lossless: by the sample rate
        {141, ".flac", "No Video", 5, 4, none, 450},
    };
    // A failing case is reported with its profile, size text and both quality indexes, so one loop
    // can cover every case.
    for (const auto &c : cases) {
        BitRateInputs in;
        in.profile = c.profile;
        in.extension = QString::fromLatin1(c.ext);
        in.sizeText = QString::fromLatin1(c.size);
        in.videoQuality = c.q;
        in.audioQuality = c.a;
        in.rates = c.rates;
        EXPECT_EQ(profileBitRate(in), c.expected) << c.profile << " " << c.size << " q" << c.q << " a" << c.a;
    }
}

// The size is the rate in kbit/s times the seconds, converted to bytes and then divided by
// 1048576. For example, 128 × 60 = 7680 kbit, which is 960000 bytes, or 0.9155 MB, shown as
// "0.92MB".
TEST(FormatSizeMB, FiveSignificantDigitsTwoDecimals)
{
    EXPECT_EQ(formatSizeMb(128, 60), QStringLiteral("0.92MB"));
    EXPECT_EQ(formatSizeMb(0, 60), QStringLiteral("0.00MB"));
    EXPECT_EQ(formatSizeMb(1726, 3600), QStringLiteral("740.72MB"));
    // 12345.678... keeps five significant digits: 12346.
    EXPECT_EQ(formatSizeMb(12345.678 * 8 * 1024 * 1024 / 1000, 1), QStringLiteral("12346.00MB"));
}

// Each row's duration text is turned into seconds. At 128 kbit/s, one hour is 57600000 bytes, or
// 54.93 MB. A duration that cannot be parsed counts as zero.
TEST(RefreshOutputSizes, EveryRowFromItsDuration)
{
    JobList jobs;
    SourceInfo a, b, c;
    a.duration = QStringLiteral("00:01:00");
    b.duration = QStringLiteral("01:00:00");
    c.duration = QStringLiteral("garbage");
    for (const auto &info : {a, b, c})
        jobs.append(titled("t"), info, JobSpan{});
    refreshOutputSizes(jobs, 128);
    EXPECT_EQ(jobs.cell(0, JobList::OutputSize), QStringLiteral("0.92MB"));
    EXPECT_EQ(jobs.cell(1, JobList::OutputSize), QStringLiteral("54.93MB"));
    EXPECT_EQ(jobs.cell(2, JobList::OutputSize), QStringLiteral("0.00MB"));
}
