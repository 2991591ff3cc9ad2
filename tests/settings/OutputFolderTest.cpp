// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/OutputFolder.h"
#include "jobs/UserPrompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// Collects the texts of all three prompt kinds in one list and declines every confirmation.
struct RecordedPrompts : UserPrompts {
    void warning(const QString &text) override { shown << text; }
    void information(const QString &text) override { shown << text; }
    bool confirm(const QString &text) override
    {
        shown << text;
        return false;
    }
    QStringList shown;
};

}  // namespace

// acceptOutputFolder creates every missing level, stores the new folder in outputDir and returns
// it. On failure it warns once and restores the previous folder.
TEST(OutputEdit, CreatesEveryLevelOrRestoresThePreviousFolder)
{
    QTemporaryDir dir;
    RecordedPrompts prompts;
    QString outputDir = dir.path();

    const QString made = dir.filePath(QStringLiteral("missing/deeper"));
    EXPECT_EQ(acceptOutputFolder(made, outputDir, prompts), made);
    EXPECT_TRUE(QDir(made).exists());
    EXPECT_EQ(outputDir, made);
    EXPECT_TRUE(prompts.shown.isEmpty());

    // A file where a folder should be stops even root.
    const QString file = dir.filePath(QStringLiteral("file"));
    // The temporary QFile creates an empty file and closes at the end of the statement.
    QFile(file).open(QIODevice::WriteOnly);
    // A path below a regular file and an empty path each fail, so the same warning is shown twice.
    for (const QString &bad : {file + QStringLiteral("/below"), QString()}) {
        EXPECT_EQ(acceptOutputFolder(bad, outputDir, prompts), made);
        EXPECT_EQ(outputDir, made);
    }
    EXPECT_EQ(prompts.shown, QStringList(2, QStringLiteral("Unable to create the directory.")));
}

// One warning per failed number, width and height. "640x" fails once, while "PAL" and "" fail
// twice. A zero width counts as a failure, and a suffix in parentheses after the height is
// accepted.
TEST(FrameSizeCheck, WarningsPerFailedNumber)
{
    const struct {
        const char *text;
        int warnings;
    } cases[] = {{"640x480", 0}, {"640x480(4:3)", 0}, {"720x480(NTSC)", 0}, {"640x", 1}, {"x480", 1},
                 {"0x480", 1},   {"PAL", 2},          {"NTSC", 2},          {"", 2},     {"abcx0", 2}};
    for (const auto &c : cases)
        EXPECT_EQ(frameSizeWarnings(QString::fromLatin1(c.text)), c.warnings) << c.text;
}

// Relative text is resolved against the home folder and cleaned, so "./a/../b" becomes home + "/b"
// and a doubled slash collapses. A trailing slash is kept. Only "~" alone or "~/" is expanded;
// "~other" is an ordinary folder name. Empty text stays empty.
TEST(OutputFolderText, IsMadeAbsoluteAgainstTheHomeFolder)
{
    const QString home = QDir::homePath();
    const struct {
        QString typed;
        QString folder;
    } cases[] = {
        {"Videos", home + "/Videos"},
        {"Videos/", home + "/Videos/"},
        {"./a/../b", home + "/b"},
        {"~", home},
        {"~/Films", home + "/Films"},
        {"~other", home + "/~other"},
        {"/srv/out/", "/srv/out/"},
        {"/srv//out", "/srv/out"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(absoluteOutputFolder(c.typed), c.folder) << qPrintable(c.typed);
}
