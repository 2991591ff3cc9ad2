// SPDX-License-Identifier: GPL-2.0-or-later
// Saved files hold their old content or the new one whole, on a disk that
// fills up and where a link stands in place of the file.
#include "platform/SafeSave.h"
#include "SmallDisk.h"
#include "TestSupport.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace tw;

namespace {

// Returns the whole content, or an empty array when the file cannot be opened, so a missing file
// fails the content checks instead of stopping the test.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Gives the permission bits, set-id and sticky bits included, of what the path resolves to, since
// stat follows links. Returns 0 when stat fails, which matches no expected mode.
unsigned mode(const QString &path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// One saving path under test. `what` names it in failure messages and `save` returns its success,
// so each test runs the same checks over every entry of kSavers.
struct Saver {
    const char *what;
    std::function<bool(const QString &path, const QByteArray &text)> save;
};

// Every way the program saves a whole file.
const Saver kSavers[] = {
    {"replace", [](const QString &path, const QByteArray &text) { return SafeSave::replace(path, text); }},
    {"owner-only replace",
     [](const QString &path, const QByteArray &text) {
         return SafeSave::replace(path, text, nullptr, SafeSave::Access::OwnerOnly);
     }},
    {"INI write",
     [](const QString &path, const QByteArray &text) {
         // fromLatin1 maps each byte to one character, so the 32 KiB test text stays 32 KiB inside
         // the INI value.
         IniFile ini(path);
         return ini.writeString("new", "value", QString::fromLatin1(text));
     }},
    {"INI batch",
     [](const QString &path, const QByteArray &text) {
         // Only commit's result is checked. On a full disk this path must report the failure
         // there, even if the writes inside the batch returned success.
         IniFile ini(path);
         IniFile::Batch batch(ini);
         ini.writeString("new", "a", QString::fromLatin1(text));
         ini.writeString("new", "b", "1");
         return batch.commit();
     }},
};

}  // namespace

TEST(SafeSave, AFullDiskLeavesTheOldContentAndNoStrayFile)
{
    // A 64 KiB tmpfs makes the disk run out of space at a known size instead of filling the real
    // disk.
    test::SmallDisk disk("64k");
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here: " << disk.error().toStdString();
    const QByteArray old = "[old]\nkept=1\n";
    const QByteArray large(32 * 1024, 'x');
    for (const Saver &saver : kSavers) {
        const QString path = disk.filePath("settings.ini");
        // Each round starts again from the old content, because the previous round ended by saving
        // "small" over it.
        ASSERT_TRUE(SafeSave::replace(path, old)) << saver.what;
        // Room for part of the new content: the last writes fail, not the first.
        ASSERT_TRUE(disk.fill(8 * 1024)) << saver.what;
        EXPECT_FALSE(saver.save(path, large)) << saver.what;
        EXPECT_EQ(readFile(path), old) << saver.what;
        // Only the filler and the target may remain; a temporary file left by the failed save
        // would be a third entry. QDir sorts by name, so ".filler" comes first.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList({".filler", "settings.ini"}))
            << saver.what;
        // Freeing the filler must let the same saver succeed, which shows the failure came from
        // space alone and left nothing half-done.
        QFile::remove(disk.filePath(".filler"));
        EXPECT_TRUE(saver.save(path, "small")) << saver.what;
        EXPECT_NE(readFile(path), old) << saver.what;
    }

    // An append that does not fit leaves the file as it was, not cut in a line.
    const QString log = disk.filePath("log");
    ASSERT_TRUE(SafeSave::append(log, "line one\n"));
    // Less room than for the replaces, so the 32 KiB append cannot fit.
    ASSERT_TRUE(disk.fill(4 * 1024));
    QString reason;
    EXPECT_FALSE(SafeSave::append(log, large, &reason));
    // A failed append must fill in the reason out-parameter.
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(readFile(log), "line one\n");
}

TEST(SafeSave, ALinkInPlaceOfTheFileIsReplacedAndWhatItPointsToKept)
{
    QTemporaryDir dir;
    const QString victim = test::writeFile(dir, "victim", "[victim]\nkeep=1\n");
    // Sets 0644. The mode is checked after each save to show that no mode change went through the
    // link, which matters for the owner-only saver.
    QFile::setPermissions(victim, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    for (const Saver &saver : kSavers) {
        const QString path = dir.filePath("saved.ini");
        // Removes the regular file the previous saver left, so every saver meets a fresh link.
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(victim, path));
        EXPECT_TRUE(saver.save(path, "new")) << saver.what;
        EXPECT_EQ(readFile(victim), "[victim]\nkeep=1\n") << saver.what;
        EXPECT_EQ(mode(victim), 0644u) << saver.what;
        EXPECT_FALSE(QFileInfo(path).isSymLink()) << saver.what;
        // Uses contains rather than equality because the INI savers wrap the text in a key.
        EXPECT_TRUE(readFile(path).contains("new")) << saver.what;
    }
}

TEST(SafeSave, AFileKeepsItsModeUnlessMadeOwnerOnly)
{
    QTemporaryDir dir;
    const QString path = test::writeFile(dir, "shared.ini", "old");
    // Owner read and write plus group and other read, which are the bits 0644.
    const auto shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, shared));
    ASSERT_TRUE(SafeSave::replace(path, "new"));
    EXPECT_EQ(mode(path), 0644u);
    // Owner-only drops group and other read, so 0644 becomes 0600.
    ASSERT_TRUE(SafeSave::replace(path, "newer", nullptr, SafeSave::Access::OwnerOnly));
    EXPECT_EQ(mode(path), 0600u);
    EXPECT_EQ(readFile(path), "newer");
}

TEST(SafeSave, AFileTooLargeToBeOursIsSetAsideOverAnOlderOne)
{
    QTemporaryDir dir;
    // A file of exactly kMaxOwnFileSize bytes is not too large, so the limit is inclusive.
    const QString path = test::writeFile(dir, "queue.json", QByteArray(SafeSave::kMaxOwnFileSize, ' '));
    EXPECT_FALSE(SafeSave::tooLarge(path));
    // An older set-aside copy that setAside must replace.
    test::writeFile(dir, "queue.json.bad", "older");
    ASSERT_TRUE(SafeSave::append(path, " "));
    EXPECT_TRUE(SafeSave::tooLarge(path));
    EXPECT_EQ(SafeSave::setAside(path), path + ".bad");
    EXPECT_FALSE(QFile::exists(path));
    // The .bad file has the new size, so the older copy was overwritten, not kept.
    EXPECT_EQ(QFileInfo(path + ".bad").size(), SafeSave::kMaxOwnFileSize + 1);
    // With nothing left at path, setAside returns QString().
    EXPECT_EQ(SafeSave::setAside(path), QString());
}
