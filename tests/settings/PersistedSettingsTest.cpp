// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/PersistedSettings.h"
#include "TestSupport.h"
#include "jobs/JobList.h"
#include "jobs/SharedState.h"
#include "profiles/ProfilePicker.h"
#include "profiles/ProfileSelection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

// Only the last extension of the executable name is replaced, so "tarn.wick" gives "tarn.ini". The
// choices file is the same name with "pro " in front.
TEST(SettingsFileNames, FollowTheExecutable)
{
    const struct {
        const char *exe, *settings;
    } cases[] = {{"tarnwick", "tarnwick.ini"},
                 {"tarnwick.exe", "tarnwick.ini"},
                 {"tarn.wick", "tarn.ini"},
                 {"Tarnwick-MP4", "Tarnwick-MP4.ini"}};
    for (const auto &c : cases) {
        EXPECT_EQ(settingsFileName(QString::fromLatin1(c.exe)), QLatin1String(c.settings));
        EXPECT_EQ(choicesFileName(QString::fromLatin1(c.exe)), QLatin1String("pro ") + QLatin1String(c.settings));
    }
}

namespace {

// The executable is named "tarnwick", so the settings file is tarnwick.ini in the temporary
// folder. The file is written and read as raw bytes so that it can be compared exactly.
class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        state.setAppFolder(test::appFolder());
        state.setExecutableName(QStringLiteral("tarnwick"));
    }

    void writeSettings(const QByteArray &text)
    {
        QFile file(dir.filePath(QStringLiteral("tarnwick.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QByteArray readSettings()
    {
        QFile file(dir.filePath(QStringLiteral("tarnwick.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    SharedState state;
    SettingsLists lists;
    JobList jobs;
    ProfileSelection selection{state, lists};
    PersistedSettings settings{dir.path(), QStringLiteral("tarnwick")};
};

}  // namespace

// With no settings file, loading succeeds with the defaults, applies profile 8 and marks the
// selection as loaded.
TEST_F(Settings, FirstStartDefaults)
{
    EXPECT_TRUE(settings.loadSettings(state, selection));
    EXPECT_EQ(state.chosenCategory(), 1);
    EXPECT_EQ(state.chosenProfile(), 8);
    EXPECT_EQ(selection.appliedProfile, 8);
    EXPECT_EQ(state.outputFolder(), defaultOutputDir());
    EXPECT_TRUE(state.outputFolder().endsWith(QLatin1String("/Tarnwick/")));
    EXPECT_EQ(state.highestSlot(), 3);
    EXPECT_EQ(state.completionChoice(), 0);
    EXPECT_TRUE(selection.settingsLoaded);

    // Both files appear with the first writes.
    settings.saveSettings(state);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("tarnwick.ini"))));
}

TEST_F(Settings, StoredValuesAndTheirCorrections)
{
    // With both profile indexes at -1, loading lands on profile 103 in category 1. A ThCount of 25
    // is limited to 10.
    writeSettings("[profiles]\nselcetindex=-1\nselcetsubindex=-1\nFinishSelcet=2\n[ThCount]\nThCount=25\n");
    settings.loadSettings(state, selection);
    EXPECT_EQ(state.chosenCategory(), 1);
    EXPECT_EQ(state.chosenProfile(), 103);
    EXPECT_EQ(selection.appliedProfile, 103);
    EXPECT_EQ(state.completionChoice(), 2);
    EXPECT_EQ(state.highestSlot(), 10);

    // A negative ThCount is raised to 0.
    writeSettings("[ThCount]\nThCount=-4\n");
    settings.loadSettings(state, selection);
    EXPECT_EQ(state.highestSlot(), 0);

    // An edition keyword sets the category at every start.
    state.setExecutableName(QStringLiteral("tarnwick-ipod"));
    writeSettings("[profiles]\nselcetindex=7\n");
    settings.loadSettings(state, selection);
    EXPECT_EQ(state.chosenCategory(), 3);
    EXPECT_EQ(state.chosenProfile(), 27);
}

// A profile saved by another program (the shared list of old) that the
// edition does not offer could never be chosen again in it.
TEST_F(Settings, AnEditionStartsFromItsOwnDefaultOverAProfileItDoesNotOffer)
{
    // Each row gives an executable name, the profile saved in the file and the profile expected at
    // start. A saved profile the edition does not offer gives way to the edition's default, while
    // plain "tarnwick" keeps 36.
    const struct {
        const char *exeName;
        int saved, started;
    } cases[] = {
        {"tarnwick-wmv", 36, 7}, {"tarnwick-wmv", 7, 7},   {"tarnwick-ipod", 36, 27}, {"tarnwick-ipod", 30, 30},
        {"tarnwick-mp3", 8, 17}, {"tarnwick-mp3", 19, 19}, {"tarnwick", 36, 36},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.exeName + std::to_string(c.saved));
        state.setExecutableName(QString::fromLatin1(c.exeName));
        writeSettings(QByteArray("[profiles]\nselcetsubindex=") + QByteArray::number(c.saved) + '\n');
        settings.loadSettings(state, selection);
        EXPECT_EQ(state.chosenProfile(), c.started);
        EXPECT_TRUE(editionOffers(state.executableName(), state.chosenProfile()));
    }
}

TEST_F(Settings, SurviveARestartByteForByte)
{
    // Loading and saving must give back the same bytes in the same section order, so no key may be
    // added, dropped or reordered on the way.
    const QByteArray stored = "[output]\npath=/tmp/out dir/\n"
                              "[profiles]\nselcetindex=4\nselcetsubindex=36\nFinishSelcet=1\n"
                              "[ThCount]\nThCount=5\n"
                              "[plane]\nvideo=0\naudio=0\n"
                              "[Load]\nMain=0\n"
                              "[BluRay]\nPath=/media/disc\n";
    writeSettings(stored);
    ASSERT_TRUE(settings.loadSettings(state, selection));
    EXPECT_EQ(state.outputFolder(), QStringLiteral("/tmp/out dir/"));
    EXPECT_EQ(state.chosenProfile(), 36);
    EXPECT_EQ(state.highestSlot(), 5);
    settings.saveSettings(state);
    EXPECT_EQ(readSettings(), stored);

    // The next run reads what this one wrote.
    SharedState next;
    next.setAppFolder(test::appFolder());
    next.setExecutableName(state.executableName());
    ProfileSelection nextSelection{next, lists};
    PersistedSettings again{dir.path(), QStringLiteral("tarnwick")};
    ASSERT_TRUE(again.loadSettings(next, nextSelection));
    EXPECT_EQ(next.chosenCategory(), 4);
    EXPECT_EQ(next.completionChoice(), 1);
}

TEST_F(Settings, MissingProfileDataStillLoadsTheRest)
{
    writeSettings("[profiles]\nFinishSelcet=2\n[ThCount]\nThCount=6\n");
    selection.setProfilesPopPath(dir.filePath(QStringLiteral("no such.pop")));
    // Without profile data, loading reports failure, but the completion choice and thread slot are
    // still read.
    EXPECT_FALSE(settings.loadSettings(state, selection));
    EXPECT_EQ(state.completionChoice(), 2);
    EXPECT_EQ(state.highestSlot(), 6);
}

TEST_F(Settings, AProfileIndexThatNamesNoProfileFallsBackToTheDefault)
{
    // Zero, negative, too large and INT_MAX indexes all fall back to profile 8 in category 1, and
    // the saved file holds 8 afterwards.
    for (const char *index : {"0", "500", "-7", "2147483647"}) {
        writeSettings(QByteArray("[profiles]\nselcetindex=4\nselcetsubindex=") + index + "\n");
        ASSERT_TRUE(settings.loadSettings(state, selection)) << index;
        EXPECT_EQ(state.chosenProfile(), 8) << index;
        EXPECT_EQ(state.chosenCategory(), 1) << index;
        EXPECT_EQ(selection.appliedProfile, 8) << index;
        EXPECT_FALSE(selection.profileName.isEmpty()) << index;
        EXPECT_TRUE(settings.saveSettings(state));
        EXPECT_TRUE(readSettings().contains("selcetsubindex=8\n")) << readSettings().constData();
    }
}

// A relative folder is resolved against home when loaded and saved in its absolute form.
TEST_F(Settings, ARelativeOutputFolderIsTakenFromTheHomeFolder)
{
    writeSettings("[output]\npath=Videos\n");
    settings.loadSettings(state, selection);
    EXPECT_EQ(state.outputFolder(), QDir::homePath() + QStringLiteral("/Videos"));
    EXPECT_TRUE(settings.saveSettings(state));
    EXPECT_TRUE(readSettings().contains("path=" + QDir::homePath().toUtf8() + "/Videos\n"));
}

TEST(SettingsSave, ASettingsFolderThatCannotBeWrittenIsReported)
{
    QTemporaryDir dir;
    // The settings folder is a regular file here, so saving cannot create a file inside it and
    // reports failure.
    const QString notAFolder = test::writeFile(dir, "file", "x");
    SharedState state;
    state.setAppFolder(test::appFolder());
    state.setExecutableName(QStringLiteral("tarnwick"));
    SettingsLists lists;
    ProfileSelection selection{state, lists};
    PersistedSettings settings{notAFolder, QStringLiteral("tarnwick")};
    settings.loadSettings(state, selection);
    EXPECT_FALSE(settings.saveSettings(state));
}

TEST(SettingsSave, OnlySettingsFilesTooLargeToBeOursAreSetAside)
{
    QTemporaryDir dir;
    // One byte over 1 MiB. The same size is used for a file that is not a settings file, to show
    // that the name decides as well as the size.
    const QByteArray huge(1024 * 1024 + 1, ';');
    const QString big = test::writeFile(dir, "tarnwick.ini", huge);
    const QString small = test::writeFile(dir, "pro tarnwick.ini", "[a]\nb=1\n");
    const QString other = test::writeFile(dir, "arrow.png", huge);
    // Only the large tarnwick.ini is renamed with ".bad" appended, and the renamed path is
    // returned. A second call finds nothing left to rename.
    EXPECT_EQ(setAsideOversizedSettings(dir.path()), QStringList({big + ".bad"}));
    EXPECT_FALSE(QFile::exists(big));
    EXPECT_TRUE(QFile::exists(small));
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_EQ(setAsideOversizedSettings(dir.path()), QStringList());
}
