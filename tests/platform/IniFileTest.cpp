// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/IniFile.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using tw::IniFile;

namespace {

// Returns an empty array when the file cannot be opened.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

}  // namespace

TEST(IniFile, ReadsWithoutRegardToCaseAndFallsBackToDefaults)
{
    QTemporaryDir dir;
    // The text has CRLF endings, a leading comment, spaces around key and value, a quoted value,
    // and a second section whose name differs from the first only in case.
    IniFile ini(tw::test::writeFile(dir, "test.ini",
                                    "; comment\r\n[Main]\r\n Title = Hello World \r\nquoted=\"  x  \"\r\n"
                                    "[main]\r\ntitle=second\r\n[Other]\r\nkey=v\r\n"));
    EXPECT_EQ(ini.readString("MAIN", "TITLE", "d"), "Hello World");  // first match wins
    // The surrounding double quotes are removed and the spaces inside them kept.
    EXPECT_EQ(ini.readString("main", "quoted", "d"), "  x  ");
    EXPECT_EQ(ini.readString("main", "missing", "d"), "d");
    EXPECT_EQ(ini.readString("nosection", "key", "d"), "d");
    EXPECT_EQ(ini.readString("other", "KEY"), "v");
    // A comment line is no section header, so asking for its text finds nothing.
    EXPECT_EQ(ini.readString("; comment", "x", "d"), "d");

    IniFile absent(dir.filePath("absent.ini"));
    // A file that does not exist reads as empty, so each read returns its default.
    EXPECT_EQ(absent.readString("a", "b", "fallback"), "fallback");
    EXPECT_EQ(absent.readInt("a", "b", 7), 7);
}

TEST(IniFile, IntegersAcceptDecimalAndBothHexFormsElseTheDefault)
{
    // Hex is written with $ or 0x/0X. Surrounding spaces are trimmed; trailing junk, a bare
    // prefix, an empty value or a decimal beyond int gives the default 99. A hex value is taken as
    // 32 bits, so "$FFFFFFFF" is -1 and "-$FFFFFFFF" is 1.
    struct Case {
        const char *text;
        int expected;
    } cases[] = {
        {"42", 42},
        {"-1", -1},
        {"$FF", 255},
        {"0x1A", 26},
        {"0X1a", 26},
        {"$00F7E1D0", 0x00F7E1D0},
        {"$FFFFFFFF", -1},
        {" 12 ", 12},
        {"12abc", 99},
        {"", 99},
        {"$", 99},
        {"0x", 99},
        {"abc", 99},
        {"99999999999", 99},
        {"--3", 99},
        // Negating the smallest int is held to the range rather than undefined.
        {"-$80000000", 2147483647},
        {"-0x80000000", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-$FFFFFFFF", 1},
    };
    QTemporaryDir dir;
    QByteArray text = "[n]\n";
    // One key per case, named k0, k1 and so on, all in section [n].
    for (size_t i = 0; i < std::size(cases); ++i)
        text += "k" + QByteArray::number(static_cast<int>(i)) + "=" + cases[i].text + "\n";
    IniFile ini(tw::test::writeFile(dir, "test.ini", text));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ini.readInt("n", QStringLiteral("k%1").arg(i), 99), cases[i].expected) << "value " << cases[i].text;
    // k0 holds 42, which readBool reads as true.
    EXPECT_TRUE(ini.readBool("n", "k0", false));
    EXPECT_FALSE(ini.readBool("n", "missing", false));
}

TEST(IniFile, WritesKeepEveryOtherLineAndTheirOrder)
{
    QTemporaryDir dir;
    const QString path = tw::test::writeFile(dir, "test.ini",
                                             "; settings of the program\n[First]\nA=1\n; keep me\nB=2\n\n"
                                             "[Second]\nC=3\n");
    IniFile ini(path);
    // Replaced in its place, and the key's spelling becomes the one written, "b".
    ASSERT_TRUE(ini.writeString("first", "b", "20"));  // replaced in place
    // Placed after the section's last key, before the blank line that follows it.
    ASSERT_TRUE(ini.writeString("FIRST", "New", "x"));  // appended to its section
    // A missing section is added after the file's last line.
    ASSERT_TRUE(ini.writeInt("Third", "D", -4));  // new section at the end
    EXPECT_EQ(readFile(path),
              "; settings of the program\n[First]\nA=1\n; keep me\nb=20\nNew=x\n\n"
              "[Second]\nC=3\n[Third]\nD=-4\n");
    EXPECT_EQ(ini.readInt("third", "d", 0), -4);
}

TEST(IniFile, WriteCreatesTheFile)
{
    QTemporaryDir dir;
    // The file does not exist yet; the write creates it with just the one section and key.
    IniFile ini(dir.filePath("new.ini"));
    ASSERT_TRUE(ini.writeString("s", "k", "v"));
    EXPECT_EQ(readFile(dir.filePath("new.ini")), "[s]\nk=v\n");
}

TEST(IniFile, AValueWithALineBreakCannotAddALine)
{
    QTemporaryDir dir;
    const QString path = tw::test::writeFile(dir, "test.ini", "[s]\nk=old\n");
    IniFile ini(path);
    // The value holds a CR LF pair, a lone LF and a lone CR.
    ASSERT_TRUE(ini.writeString("s", "k", "a\r\n[evil]\ninjected=1\rz"));
    EXPECT_FALSE(ini.hasKey("evil", "injected"));
    EXPECT_FALSE(ini.hasKey("s", "injected"));
    // Each break became one space, the CR LF pair counting as one: "a\r\n[evil]" reads as "a
    // [evil]".
    EXPECT_EQ(ini.readString("s", "k"), "a [evil] injected=1 z");
    // The file still has exactly two lines.
    EXPECT_EQ(readFile(path).count('\n'), 2);
}

TEST(IniFile, SeesEditsMadeOnDisk)
{
    QTemporaryDir dir;
    const QString path = tw::test::writeFile(dir, "test.ini", "[s]\nk=1\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readInt("s", "k", 0), 1);
    // The file is rewritten at once with a text of the same size, yet the next read sees 2.
    tw::test::writeFile(dir, "test.ini", "[s]\nk=2\n");  // same size, written at once
    EXPECT_EQ(ini.readInt("s", "k", 0), 2);
    QFile::remove(path);
    // Once the file is removed, reads fall back to the default.
    EXPECT_EQ(ini.readInt("s", "k", 0), 0);
}

TEST(IniFile, AnOverlayTakesTheWritesAndWinsTheReadsWhileTheShippedFileStays)
{
    QTemporaryDir dir, user;
    const QByteArray shipped = "[ini]\ncount=6\nindex=0\nbshow=1\n";
    const QString path = tw::test::writeFile(dir, "test.ini", shipped);
    IniFile ini(path);
    // The overlay lives in a separate folder and does not exist until the first write.
    ini.setOverlay(user.filePath("pages.ini"));

    EXPECT_EQ(ini.readInt("ini", "index", -1), 0);  // shipped, nothing changed yet
    EXPECT_TRUE(ini.writeInt("ini", "index", 3));
    EXPECT_TRUE(ini.writeInt("ini", "bshow", 0));
    EXPECT_EQ(ini.readInt("ini", "index", -1), 3);
    EXPECT_FALSE(ini.readBool("ini", "bshow", true));
    EXPECT_EQ(ini.readInt("INI", "count", -1), 6);
    // Keys come from both files in the shipped order, and one written to the overlay is not listed
    // twice.
    EXPECT_EQ(ini.sectionKeys("ini"), (QStringList{"count", "index", "bshow"}));
    EXPECT_EQ(readFile(path), shipped);
    // The overlay holds only the written keys, under the shipped section name.
    EXPECT_EQ(readFile(user.filePath("pages.ini")), "[ini]\nindex=3\nbshow=0\n");

    // A shipped file that could be written (a build folder, a run as root)
    // still keeps the user's choices out of it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // Given a user folder, openShipped puts the overlay there under the shipped file's name, even
    // though the shipped file could now be written.
    const auto opened = IniFile::openShipped(path, user.path());
    EXPECT_EQ(opened->overlayPath(), user.filePath("test.ini"));
    EXPECT_TRUE(opened->writeInt("ini", "index", 5));
    EXPECT_EQ(readFile(path), shipped);
    // A separate IniFile opened straight on the overlay sees the value.
    EXPECT_EQ(IniFile(user.filePath("test.ini")).readInt("ini", "index", -1), 5);
}

TEST(IniFile, ABatchWritesTheFileOnceAndReadsSeeItsWrites)
{
    QTemporaryDir dir;
    QByteArray big = "[keep]\n";
    // Twenty thousand keys come before [a], so every write that reached the disk would rewrite all
    // of them.
    for (int i = 0; i < 20000; ++i)
        big += "line" + QByteArray::number(i) + "=some value to make the file large\n";
    const QString path = tw::test::writeFile(dir, "big.ini", big + "[a]\nx=1\n");
    IniFile ini(path);
    {
        // While the Batch lives, writes are held back from the disk but reads already return them.
        IniFile::Batch batch(ini);
        EXPECT_TRUE(ini.writeString("a", "x", "2"));
        EXPECT_TRUE(ini.writeInt("b", "y", 3));
        // "A" matches [a] whatever the case; the value is stored with its quotes and read back
        // without them.
        EXPECT_TRUE(ini.writeString("A", "z", "\"q\""));
        EXPECT_EQ(readFile(path), big + "[a]\nx=1\n");  // nothing written yet
        EXPECT_EQ(ini.readString("a", "x"), "2");
        EXPECT_EQ(ini.readInt("B", "Y", 0), 3);
        EXPECT_EQ(ini.readString("a", "z"), "q");
        EXPECT_TRUE(batch.commit());
    }
    // One commit makes all three changes: x replaced in place, z appended to [a] and [b] added at
    // the end.
    EXPECT_EQ(readFile(path), big + "[a]\nx=2\nz=\"q\"\n[b]\ny=3\n");
    EXPECT_EQ(IniFile(path).readString("a", "x"), "2");
}

// Settings saved again and again with the same values (a batch saves them
// with its job list) leave the file as it is: a write replaces the file, so
// one that happened would show as another inode.
TEST(IniFile, WritingTheSameValuesLeavesTheFileAlone)
{
    QTemporaryDir dir;
    const QString path = tw::test::writeFile(dir, "same.ini", "[a]\nx=1\ny=two\n");
    // Returns the file's inode number; replacing the file gives a new inode, so an unchanged
    // number means nothing was written.
    const auto identity = [&] {
        struct stat info { };
        ::stat(QFile::encodeName(path).constData(), &info);
        return info.st_ino;
    };
    const ino_t before = identity();
    IniFile ini(path);
    // The value 1 is already in the file, yet the call still reports success.
    EXPECT_TRUE(ini.writeInt("a", "x", 1));
    {
        IniFile::Batch batch(ini);
        EXPECT_TRUE(ini.writeString("a", "y", "two"));
        EXPECT_TRUE(batch.commit());
    }
    EXPECT_EQ(identity(), before);
    // A different value is written as usual, in place.
    EXPECT_TRUE(ini.writeString("a", "y", "three"));
    EXPECT_EQ(readFile(path), "[a]\nx=1\ny=three\n");
}

TEST(IniFile, AWriteThatCannotBeMadeIsReportedAndLeavesReadsOnTheFile)
{
    // A file where the folder should be stops even root.
    QTemporaryDir dir;
    // The parent of this path is a regular file, so no file can be created there.
    const QString path = tw::test::writeFile(dir, "notafolder", "x") + "/s.ini";
    IniFile ini(path);
    EXPECT_FALSE(ini.writeString("a", "x", "2"));
    // The failed write is not kept in memory; the read returns the default.
    EXPECT_EQ(ini.readString("a", "x", "none"), "none");
    IniFile::Batch batch(ini);
    // Inside a batch the write is only held, so it reports success and the failure shows at
    // commit, which stays false when repeated.
    EXPECT_TRUE(ini.writeString("a", "x", "3"));
    EXPECT_FALSE(batch.commit());
    EXPECT_FALSE(batch.commit());
    // After the failed commit the held value is gone, even with the batch still in scope.
    EXPECT_EQ(ini.readString("a", "x", "none"), "none");
}
