// SPDX-License-Identifier: GPL-2.0-or-later
#include "TestSupport.h"

#include "conversion/WorkingFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tw::test {
namespace {

// After a killed encoder only the working files of its own output may go;
// everything else in the output folder is the user's.
TEST(WorkingFiles, OnlyTheWorkingFilesOfTheOutputAreRemoved)
{
    QTemporaryDir folder;
    const QStringList kept{"clip.3gp",
                           "clip_1.3gp.video-a1B2c3.3gp",  // another output's
                           "clip.3gp.video-a1B2c.3gp",  // not six characters
                           "clip.3gp.video-a1B2c3",  // no extension
                           "clip.3gp.audio-a1B2c3.wav",  // audio is AMR only
                           "xclip.3gp.audio-a1B2c3.amr",
                           "clip.3gp.notes.txt"};
    const QStringList removed{"clip.3gp.video-a1B2c3.3gp", "clip.3gp.audio-Zz09aa.amr"};
    for (const QString &name : kept + removed)
        writeFile(folder, name.toUtf8().constData(), "x");
    ASSERT_TRUE(QFile::link(folder.filePath("clip.3gp"), folder.filePath("clip.3gp.video-linked.3gp")));

    removeWorkingFiles(folder.filePath("clip.3gp"));

    QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    QStringList expected = kept + QStringList{"clip.3gp.video-linked.3gp"};
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
}

// An output name near the file system's limit gives its working files a
// cut stem; a file that only shares the first part of the name stays.
TEST(WorkingFiles, TheWorkingFilesOfALongOutputNameAreTheCutOnes)
{
    QTemporaryDir folder;
    const QString output = QString(251, u'n') + ".3gp";
    const QString stem = output.left(200);
    const QStringList kept{output, stem + ".txt", QString(199, u'n') + ".video-a1B2c3.3gp"};
    const QStringList removed{stem + ".video-a1B2c3.3gp", stem + ".audio-Zz09aa.amr"};
    for (const QString &name : kept + removed)
        writeFile(folder, name.toUtf8().constData(), "x");

    removeWorkingFiles(folder.filePath(output));

    QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    QStringList expected = kept;
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
}

}  // namespace
}  // namespace tw::test
