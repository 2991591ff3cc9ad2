// SPDX-License-Identifier: GPL-2.0-or-later
#include "EncoderRun.h"
#include "ProfileRuns.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A video without sound converts through every profile that makes video:
// 3GPP files get no sound, PSP files (whose muxer needs it) a silent track of
// the profile's audio format, the others what their muxer makes of it.
TEST(Profiles, EveryVideoProfileConvertsAVideoWithoutSound)
{
    const QList<tw::test::ProfileFragment> fragments = tw::test::distinctProfileFragments();
    ASSERT_GT(fragments.size(), 20);
    QTemporaryDir out;
    int converted = 0;
    for (const tw::test::ProfileFragment &profile : fragments) {
        if (!profile.video)
            continue;
        SCOPED_TRACE(profile.fragment.toStdString());
        const QString target =
            out.filePath(QStringLiteral("p%1%2").arg(profile.profiles.first()).arg(profile.extension));
        const tw::test::EncoderResult result =
            tw::test::runEncoder(QStringList{"-y", "-ss", "00:00:00", "-i", tw::test::fixture("video-only.mp4")}
                                 + tw::test::windowOptions(profile, 2) + QStringList{"-sn", target});
        ASSERT_EQ(result.exitCode, 0) << result.output.constData();
        const QJsonObject made = tw::test::ffprobe(target);
        EXPECT_TRUE(made.value("format").toObject().value("format_name").toString().contains(profile.container));
        EXPECT_EQ(tw::test::streamOf(made, "video").value("codec_name").toString(), profile.videoCodec);
        if (profile.fragment.contains("-f psp")) {
            EXPECT_EQ(tw::test::streamOf(made, "audio").value("codec_name").toString(), profile.audioCodec);
            EXPECT_NEAR(made.value("format").toObject().value("duration").toString().toDouble(), 2.0, 0.3);
        }
        if (profile.fragment.contains("-f 3gp")) {
            EXPECT_EQ(tw::test::streamCount(made, "audio"), 0);
        }
        ++converted;
    }
    EXPECT_GT(converted, 15);
}
