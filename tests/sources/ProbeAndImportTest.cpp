// SPDX-License-Identifier: GPL-2.0-or-later
#include "TestSupport.h"
#include "sources/FileImport.h"
#include "sources/MediaProbe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// Each line goes through readProbeLine against the same ProbeResult in order, so a later line can
// overwrite what an earlier one set; the tests on which line wins depend on that.
ProbeResult probeOf(const QStringList &lines)
{
    ProbeResult r;
    for (const QString &line : lines)
        readProbeLine(r, line);
    return r;
}

}  // namespace

TEST(ProbeLine, ReadsTheReportLines)
{
    const ProbeResult r = probeOf({
        "  Duration: 00:01:23.45, start: 0.000000, bitrate: 1234 kb/s",
        "    Stream #0.0: Video: mpeg4, yuv420p, 640x480, 1500 kb/s, 25 fps, 25 tbr",
        "    Stream #0.1: Audio: mp3, 44100 Hz, stereo, s16, 128 kb/s",
    });
    // The duration is the eight characters after the key, so "00:01:23.45" loses its hundredths.
    // The same cut gives "N/A, bit" on a line without a time.
    EXPECT_EQ(r.duration, "00:01:23");
    EXPECT_EQ(r.overallKbps, "1234");
    EXPECT_EQ(r.videoKbps, "1500");
    EXPECT_EQ(r.videoFormat, "mpeg4");
    EXPECT_EQ(r.frame, " 25 fps, 25 tb");
    // Without a marker on the line the resolution stays empty here; only settleRates later fills
    // in a default.
    EXPECT_EQ(r.resolution, "");  // no marker on the video line
    EXPECT_EQ(r.audioKbps, "128");
    EXPECT_EQ(r.audioFormat, "mp3");
    EXPECT_EQ(r.sample, " 44100 Hz");
    EXPECT_EQ(r.channels, " stereo");
}

// With several streams, video fields come from the last video line. Format, sample and channels
// come from the first audio line.
TEST(ProbeLine, LastVideoLineAndFirstAudioLineWin)
{
    const ProbeResult r = probeOf({
        "Stream #0:0: Video: h264, yuv420p, 1920x1080 1011, 4000 kb/s, 25 fps, 25 tbr, x",
        "Stream #0:1: Video: mpeg4, yuv420p, 640x480 1011, 900 kb/s, 30 fps, 30 tbr, x",
        "Stream #0:2: Audio: ac3, 48000 Hz, 5.1, fltp, 384 kb/s",
        "Stream #0:3: Audio: aac, 44100 Hz, stereo, fltp, 96 kb/s",
        "Stream #0:4: Audio: mp2, 22050 Hz, mono, fltp",
    });
    EXPECT_EQ(r.videoFormat, "mpeg4");
    EXPECT_EQ(r.videoKbps, "900");
    EXPECT_EQ(r.resolution, "640x480");
    EXPECT_EQ(r.frame, " 30 fps, 30 tbr, ");
    EXPECT_EQ(r.audioFormat, "ac3");
    EXPECT_EQ(r.sample, " 48000 Hz");
    EXPECT_EQ(r.channels, " 5.1");
    EXPECT_EQ(r.audioKbps, "96");  // the last audio line that has a rate
}

TEST(ProbeLine, TokensFoundAnywhereOnTheLine)
{
    // The rate may stand in a later field than the key.
    ProbeResult r = probeOf({"Video: h264 1011, yuv420p, 320x240, q=2-31, 25 fps, 700 kb/s, x"});
    EXPECT_EQ(r.videoKbps, "700");
    EXPECT_EQ(r.resolution, "320x240");
    // "bitrate: N/A" carries no digits, so the overall rate stays empty rather than taking the
    // text.
    r = probeOf({"  Duration: N/A, bitrate: N/A"});
    EXPECT_EQ(r.duration, "N/A, bit");
    EXPECT_EQ(r.overallKbps, "");
}

// Worked cases: overall 1000 with audio 128 leaves video 872 (1000 - 128), and overall 1000 with
// video 900 leaves audio 100. A missing or non-numeric rate falls back to video 768 and audio 128,
// and an empty resolution becomes 320x240. Overall 1000 with neither stream rate gives video all
// 1000 and audio the default 128.
TEST(FileImport, SettlesTheBitRates)
{
    const struct {
        const char *overall, *video, *audio, *resolution;
        const char *wantVideo, *wantAudio, *wantResolution;
    } cases[] = {
        {"1000", "", "128", "", "872", "128", "320x240"}, {"1000", "", "", "640x480", "1000", "128", "640x480"},
        {"", "", "", "", "768", "128", "320x240"},        {"1000", "900", "", "", "900", "100", "320x240"},
        {"", "900", "", "", "900", "128", "320x240"},     {"", "abc", "x", "", "768", "128", "320x240"},
    };
    for (const auto &c : cases) {
        ProbeResult probe;
        probe.overallKbps = c.overall;
        probe.videoKbps = c.video;
        probe.audioKbps = c.audio;
        probe.resolution = c.resolution;
        const SettledRates r = settleRates(probe);
        EXPECT_EQ(r.videobit, c.wantVideo) << c.overall << "/" << c.video << "/" << c.audio;
        EXPECT_EQ(r.audiobit, c.wantAudio) << c.overall << "/" << c.video << "/" << c.audio;
        EXPECT_EQ(r.resolution, c.wantResolution);
    }
}

// Only files directly in the folder with a video extension are listed, matched without regard to
// case (a.AVI). The .txt, .gif, extensionless and subfolder files are left out.
TEST(FileImport, FolderListTakesVideoFilesOfTheFolderOnly)
{
    QTemporaryDir dir;
    for (const char *name : {"a.AVI", "b.mkv", "c.txt", "d.asx", "e.gif", "noext", "sub/f.mp4"}) {
        QDir().mkpath(QFileInfo(dir.filePath(name)).absolutePath());
        // Opening for writing creates the empty file; the temporary QFile closes it at the end of
        // the statement.
        QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
    }
    QStringList names;
    for (const QString &path : folderVideoFiles(dir.path()))
        names << QFileInfo(path).fileName();
    // Sorted here because this test checks only which files are taken; the next test checks their
    // order.
    names.sort();
    EXPECT_EQ(names, (QStringList{"a.AVI", "b.mkv", "d.asx"}));
}

// Names compare without regard to case and with digit runs by value: clip1, Clip2, clip10. Of two
// names that differ only in case, the upper-case one comes first.
TEST(FileImport, FolderFilesComeInTheOrderAPersonReadsTheirNames)
{
    QTemporaryDir dir;
    const QStringList names = {"clip10.mp4", "Clip2.mkv", "clip1.avi", "b.MP4", "a.mp4", "A.mp4"};
    for (const QString &name : names)
        QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
    QStringList listed;
    for (const QString &path : folderVideoFiles(dir.path()))
        listed << QFileInfo(path).fileName();
    EXPECT_EQ(listed, (QStringList{"A.mp4", "a.mp4", "b.MP4", "clip1.avi", "Clip2.mkv", "clip10.mp4"}));
}

// Each filter has Qt's "label (patterns)" form, the first gathers every supported pattern, and the
// last matches every file with "*".
TEST(FileImport, DialogFiltersInOrderWithQtPatterns)
{
    const QStringList filters = openDialogFilters();
    ASSERT_EQ(filters.size(), 35);
    EXPECT_TRUE(filters[0].startsWith("All Support Files (*.3gp *.3g2 "));
    EXPECT_TRUE(filters[0].contains(" *dvr-ms "));
    EXPECT_EQ(filters[6], "Digital Video Files (*.dv;*.dif) (*.dv *.dif)");
    EXPECT_EQ(filters[20], "MPV Files(*.mpv) (*.mpv)");
    EXPECT_EQ(filters[34], "All File (*.*) (*)");
    EXPECT_EQ(folderVideoExtensions().size(), 22);
}
