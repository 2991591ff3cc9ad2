// SPDX-License-Identifier: GPL-2.0-or-later
// What a path given to the window or the command line is, and what a drop of
// several paths adds.
#include "sources/DroppedPaths.h"
#include "TestSupport.h"
#include "jobs/SharedState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tw;

namespace {

// Builds, in a fresh temporary folder, one of each kind of path the classifier and the drop
// planner must tell apart.
class DroppedPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *folder : {"plain", "other", "movie/video_ts", "copy/VIDEO_TS", "loose", "empty"})
            QDir(dir.path()).mkpath(folder);
        // Every file holds a single byte, so only names, folder layout and the volume marks below
        // decide a kind.
        for (const char *file : {"clip.mkv", "notes.txt", "plain/a.mp4", "other/b.avi", "other/c.txt",
                                 "copy/VIDEO_TS/VTS_01_0.IFO", "loose/vts_01_0.ifo", "image.ISO", "VTS_02_0.IFO"})
            test::writeFile(dir, file, "x");
        // Volume marks where a disc has them, under names that do not say so.
        QByteArray marked(16 * 2048 + 2048, '\0');
        // 16 * 2048 + 1 is one byte into the seventeenth 2048-byte block; the array is one block
        // longer so that block exists whole.
        marked.replace(16 * 2048 + 1, 5, "CD001");
        test::writeFile(dir, "renamed.bin", marked);
        test::writeFile(dir, "marked.mkv", marked);
        // The second file differs from the first only in its mark, so each mark on its own is
        // shown to be enough.
        QByteArray udf = marked;
        udf.replace(16 * 2048 + 1, 5, "BEA01");
        test::writeFile(dir, "udf.dat2", udf);
        // film.img holds one byte, so an .img name alone makes a disc; raw.bin is as large as a
        // marked file but has no mark, so a .bin name alone does not.
        test::writeFile(dir, "film.img", "x");
        test::writeFile(dir, "raw.bin", QByteArray(20 * 2048, 'x'));
        // Named pipes under a video name and an image name; mkfifo returns 0 on success, and both
        // must come out as not regular files whatever their names say.
        ASSERT_EQ(::mkfifo(QFile::encodeName(at("pipe.mp4")).constData(), 0600), 0);
        ASSERT_EQ(::mkfifo(QFile::encodeName(at("pipe.iso")).constData(), 0600), 0);
    }
    // Full path of a name inside the test folder.
    QString at(const char *name) const { return dir.filePath(QLatin1String(name)); }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(DroppedPaths, EachPathIsTakenByTheAddCommandOfItsKind)
{
    // Any other regular file counts as a video file, even notes.txt; a folder named VIDEO_TS in
    // any case, or one holding it, is a disc even when empty, as is a folder with an IFO file
    // loose in it; marked.mkv carries the same mark as renamed.bin yet stays a video file.
    const struct {
        const char *path;
        SourceKind kind;
    } cases[] = {
        {"clip.mkv", SourceKind::VideoFile},
        {"notes.txt", SourceKind::VideoFile},
        {"plain", SourceKind::PlainFolder},
        {"empty", SourceKind::PlainFolder},
        {"movie", SourceKind::Disc},
        {"movie/video_ts", SourceKind::Disc},
        {"copy/VIDEO_TS", SourceKind::Disc},
        {"loose", SourceKind::Disc},
        {"image.ISO", SourceKind::Disc},
        {"film.img", SourceKind::Disc},
        {"renamed.bin", SourceKind::Disc},
        {"udf.dat2", SourceKind::Disc},
        {"marked.mkv", SourceKind::VideoFile},
        {"raw.bin", SourceKind::VideoFile},
        {"pipe.mp4", SourceKind::NotRegularFile},
        {"pipe.iso", SourceKind::NotRegularFile},
        {"VTS_02_0.IFO", SourceKind::IfoFile},
        {"renamed.bin/VIDEO_TS/VTS_01_0.IFO", SourceKind::IfoFile},
        {"pipe.iso/VIDEO_TS/VTS_01_0.IFO", SourceKind::Missing},
        {"image.ISO/VIDEO_TS/VTS_01_0.IFO", SourceKind::IfoFile},
        {"image.ISO/VIDEO_TS/clip.mkv", SourceKind::Missing},
        {"clip.mkv/VIDEO_TS/VTS_01_0.IFO", SourceKind::Missing},
        {"gone.mkv", SourceKind::Missing},
        {"gone/VTS_01_0.IFO", SourceKind::Missing},
    };
    // Inside an image, an IFO path counts as an IFO file, but another name under it, a path under
    // a pipe, or one under a file that is no disc counts as missing.
    for (const auto &c : cases)
        EXPECT_EQ(classifySourcePath(at(c.path)), c.kind) << c.path;
    // /dev/null is a character device, so it is not a regular file either.
    EXPECT_EQ(classifySourcePath("/dev/null"), SourceKind::NotRegularFile);
}

TEST_F(DroppedPaths, ADropAddsOneKindOfRows)
{
    // Each case lists the names dropped, what the plan should hold of each kind, its command's
    // button name, and the paths left out with their reasons.
    const struct {
        QStringList dropped;
        QString disc;
        QStringList ifoFiles;
        QString folder;
        QStringList videoFiles;
        QString button;
        QList<LeftOutFile> leftOut = {};
    } cases[] = {
        {{"clip.mkv", "notes.txt", "gone.mkv", "pipe.mp4"},
         {},
         {},
         {},
         {"clip.mkv", "notes.txt"},
         "bt_open",
         {{"gone.mkv", LeftOutReason::Missing}, {"pipe.mp4", LeftOutReason::NotRegularFile}}},
        {{"clip.mkv", "plain", "other"}, {}, {}, "plain", {"other/b.avi", "clip.mkv"}, "btn_openfolder"},
        {{"clip.mkv", "VTS_02_0.IFO", "plain"}, {}, {"VTS_02_0.IFO"}, {}, {}, "bt_ifo"},
        {{"clip.mkv", "VTS_02_0.IFO", "image.ISO", "movie"}, "image.ISO", {}, {}, {}, "bt_dvdopen"},
        {{"gone.mkv"}, {}, {}, {}, {}, {}, {{"gone.mkv", LeftOutReason::Missing}}},
    };
    // Turns names into full paths in the test folder, keeping their order.
    const auto paths = [this](const QStringList &names) {
        QStringList full;
        for (const QString &name : names)
            full << dir.filePath(name);
        return full;
    };
    // The cases show the precedence: a disc beats IFO files, which beat folders and files; the
    // first folder becomes the folder, later folders give their video files (b.avi but not c.txt)
    // ahead of the dropped files, and the folder's own files are not repeated; a drop of only
    // missing paths plans nothing and has no button.
    for (const auto &c : cases) {
        const DropPlan plan = planDrop(paths(c.dropped));
        const QString dropped = c.dropped.join(' ');
        // An empty expected name means no disc at all, a null string, not the test folder's path.
        EXPECT_EQ(plan.disc, c.disc.isEmpty() ? QString() : dir.filePath(c.disc)) << dropped.toStdString();
        EXPECT_EQ(plan.ifoFiles, paths(c.ifoFiles)) << dropped.toStdString();
        EXPECT_EQ(plan.folder, c.folder.isEmpty() ? QString() : dir.filePath(c.folder)) << dropped.toStdString();
        EXPECT_EQ(plan.videoFiles, paths(c.videoFiles)) << dropped.toStdString();
        EXPECT_EQ(plan.commandButton(), c.button) << dropped.toStdString();
        // A plan is empty exactly when it names no button.
        EXPECT_EQ(plan.isEmpty(), c.button.isEmpty()) << dropped.toStdString();
        QList<LeftOutFile> leftOut;
        for (const LeftOutFile &file : c.leftOut)
            leftOut.append({dir.filePath(file.path), file.reason});
        EXPECT_EQ(plan.leftOut, leftOut) << dropped.toStdString();
    }
}

TEST_F(DroppedPaths, AnImageChosenAmongIfoFilesStandsForItsTitleSets)
{
    // The real image's title sets are read in its place, between the paths around it; image.ISO
    // yields no title sets and stays as given.
    const QString image = test::fixturesFolder() + "/dvd/disc.iso";
    EXPECT_EQ(ifoPathsOf({at("VTS_02_0.IFO"), image, at("image.ISO")}, readTitleSetIfoPaths),
              (QStringList{at("VTS_02_0.IFO"), image + "/VIDEO_TS/VTS_01_0.IFO", image + "/VIDEO_TS/VTS_02_0.IFO",
                           at("image.ISO")}));
    // Gives the image that a path inside it names, and a null string for a path in an ordinary
    // folder.
    EXPECT_EQ(discImageAbove(image + "/VIDEO_TS/VTS_02_0.IFO"), image);
    EXPECT_EQ(discImageAbove(at("copy/VIDEO_TS/VTS_01_0.IFO")), QString());
}

// A drop asks before it takes the list's rows away: only where the rows are of
// the other kind, and never while the program is busy, when the command
// refuses as its button would.
TEST(DropQuestion, ADropAsksOnlyWhereItWouldReplaceRowsOfTheOtherKind)
{
    // Four plans, each with just one kind set.
    DropPlan disc, videos, folder, ifo;
    disc.disc = QStringLiteral("/media/film");
    videos.videoFiles = QStringList{QStringLiteral("/v/a.mkv")};
    folder.folder = QStringLiteral("/v");
    ifo.ifoFiles = QStringList{QStringLiteral("/d/VTS_01_0.IFO")};
    // At most one busy state is set per case.
    enum Busy { Idle, Converting, Previewing, ReadingFiles };
    struct Case {
        const char *what;
        bool fileRows;
        int rows;
        const DropPlan &plan;
        Busy busy;
        bool asks;
    };
    // Replacing title rows with files or a folder, or file rows with a disc, asks; IFO files or a
    // disc on title rows, files on file rows, an empty list, any busy state and an empty plan do
    // not.
    const Case cases[] = {
        {"a disc on files", true, 3, disc, Idle, true},
        {"files on files", true, 3, videos, Idle, false},
        {"a disc on an empty list", true, 0, disc, Idle, false},
        {"files on titles", false, 3, videos, Idle, true},
        {"a folder on titles", false, 3, folder, Idle, true},
        {"IFO files on titles", false, 3, ifo, Idle, false},
        {"a disc on titles", false, 3, disc, Idle, false},
        {"a disc on files while converting", true, 3, disc, Converting, false},
        {"files on titles while previewing", false, 3, videos, Previewing, false},
        {"a disc on files while files are read", true, 3, disc, ReadingFiles, false},
        {"nothing", true, 3, DropPlan{}, Idle, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh state per case, so no busy flag carries over.
        SharedState state;
        state.setFileMode(c.fileRows);
        state.setConverting(c.busy == Converting);
        state.setPreviewing(c.busy == Previewing);
        state.setReadingFiles(c.busy == ReadingFiles);
        EXPECT_EQ(dropAsksToClearList(c.plan, state, c.rows), c.asks);
    }
}

TEST(DropQuestion, AFolderReplacesTheListAfterAskingAndFilesReplaceOnlyDiscRows)
{
    SharedState state;
    // Checks whether adding that kind, with that many rows, clears the list and whether it asks
    // first.
    const auto check = [&](AddedKind kind, int rows, bool clears, bool asks) {
        const ListAddition addition = listAddition(kind, state, rows);
        EXPECT_EQ(addition.clearsList, clears);
        EXPECT_EQ(addition.asksFirst, asks);
    };
    // In file mode a folder always clears the list but asks only if rows exist, while files are
    // appended without asking.
    check(AddedKind::Folder, 0, true, false);
    check(AddedKind::Folder, 2, true, true);
    check(AddedKind::Files, 2, false, false);
    // While files are being read, a folder neither clears nor asks.
    state.setReadingFiles(true);
    check(AddedKind::Folder, 2, false, false);
    state.setReadingFiles(false);
    // With title rows, files clear them without asking, whereas a folder still asks.
    state.setFileMode(false);
    check(AddedKind::Files, 2, true, false);
    check(AddedKind::Folder, 2, true, true);
}
