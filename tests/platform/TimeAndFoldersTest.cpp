// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/AppFolders.h"
#include "platform/ConversionLogFile.h"
#include "platform/DisplayText.h"
#include "platform/Utc8Time.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <utime.h>

using namespace std::chrono;

TEST(Utc8Time, StampsInUtcPlusEightWhateverTheLocalZone)
{
    // 2023-12-31 20:30:05 UTC is already the next day and year in UTC+8.
    const auto when = sys_days(year(2023) / 12 / 31) + hours(20) + minutes(30) + seconds(5);
    // tzset makes the C library reread TZ after setenv. Each zone must give the same stamp, so the
    // conversion cannot depend on local time.
    for (const char *zone : {"UTC", "America/Los_Angeles", "Asia/Kolkata"}) {
        setenv("TZ", zone, 1);
        tzset();
        // 20:30:05 plus eight hours is 04:30:05 on 2024-01-01, written as year, month, day, hour,
        // minute and second with no separators.
        EXPECT_EQ(tw::utc8Stamp(when), "20240101043005") << zone;
    }
    // Unsets TZ so later tests use the system's zone again.
    unsetenv("TZ");
    tzset();
}

TEST(Utc8Time, VersionStampFromTheFileTimeOrTheErrorCode)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tarnwick");
    // Creates an empty file; the temporary QFile closes it at the end of the statement.
    QFile(path).open(QIODevice::WriteOnly);
    utimbuf times{};
    times.actime = times.modtime = 1700000000;  // 2023-11-14 22:13:20 UTC
    ASSERT_EQ(utime(QFile::encodeName(path).constData(), &times), 0);
    // 22:13:20 UTC plus eight hours is 06:13:20 on 2023-11-15, prefixed with "Ver:".
    EXPECT_EQ(tw::versionStamp(path), "Ver:20231115061320");
    // A missing file yields the error-code form instead of a stamp.
    EXPECT_EQ(tw::versionStamp(dir.filePath("missing")), "error code:2");
}

TEST(AppFolders, FollowTheXdgVariablesAndArePrivate)
{
    QTemporaryDir dir;
    setenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")).constData(), 1);
    setenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")).constData(), 1);
    // The XDG base directory rules ignore relative paths, so the state folder falls back to
    // ~/.local/state.
    setenv("XDG_STATE_HOME", "relative/ignored", 1);
    EXPECT_EQ(tw::AppFolders::settingsFolder(), dir.filePath("config/tarnwick"));
    EXPECT_EQ(tw::AppFolders::markersFolder(), dir.filePath("data/tarnwick"));
    EXPECT_EQ(tw::AppFolders::stateFolder(), QDir::homePath() + "/.local/state/tarnwick");
    // The settings and markers folders exist after the getters run, so the getters create them,
    // owner-only. The state folder's mode is not checked.
    for (const QString &folder : {dir.filePath("config/tarnwick"), dir.filePath("data/tarnwick")}) {
        struct stat st { };
        ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_STATE_HOME");
}

TEST(ConversionLogFile, CreatesAnEmptyPrivateFileAndNeverFollowsALink)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("state");
    // The state folder does not exist yet, so a returned log path shows that createEmpty makes the
    // folder.
    const QString log = tw::ConversionLogFile::createEmpty(folder);
    EXPECT_EQ(log, folder + "/yrlogfg");
    {
        QFile file(log);
        file.open(QIODevice::Append);
        file.write("old run");
    }
    // A second call reuses the same name and truncates the earlier run's text to zero bytes.
    EXPECT_EQ(tw::ConversionLogFile::createEmpty(folder), log);
    EXPECT_EQ(QFileInfo(log).size(), 0);
    EXPECT_EQ(QFileInfo(log).permissions() & 0x0077, 0);  // nothing for group and others

    // A link planted in place of the log must not redirect the write.
    const QString target = dir.filePath("victim");
    {
        QFile victim(target);
        victim.open(QIODevice::WriteOnly);
        victim.write("keep");
    }
    QFile::remove(log);
    ASSERT_TRUE(QFile::link(target, log));
    // With a link at the log path the call returns "nofile", and the link's target keeps its 4
    // bytes.
    EXPECT_EQ(tw::ConversionLogFile::createEmpty(folder), "nofile");
    EXPECT_EQ(QFileInfo(target).size(), 4);

    // A folder that cannot be created also gives "nofile".
    EXPECT_EQ(tw::ConversionLogFile::createEmpty("/proc/no-such-place"), "nofile");
}

// Each bidirectional embedding, override or isolate control (U+202A to U+202E, U+2066 to U+2069)
// is replaced by its code point in brackets. Everything else passes through unchanged.
TEST(DisplayName, ControlsThatReorderANameAreShownAndTheRestKept)
{
    const struct {
        QString name, shown;
    } cases[] = {
        {"holiday.mp4", "holiday.mp4"},
        {QString::fromUtf8("clip\u202E4pm.exe"), "clip[U+202E]4pm.exe"},
        {QString::fromUtf8("\u202Aa\u202Bb\u202Cc\u202Dd\u2066e\u2067f\u2068g\u2069"),
         "[U+202A]a[U+202B]b[U+202C]c[U+202D]d[U+2066]e[U+2067]f[U+2068]g[U+2069]"},
        // Right-to-left letters and the plain marks reorder nothing by themselves.
        {QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD\u200F.mp4"),
         QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD\u200F.mp4")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tw::displayName(c.name), c.shown);
}
