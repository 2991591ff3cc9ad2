// What a path handed to the window from outside is, and what a drop of
// several paths adds.
#include "sources/DroppedPaths.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

class DroppedPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *folder : {"plain", "other", "movie/video_ts", "copy/VIDEO_TS", "loose", "empty"})
            QDir(dir.path()).mkpath(folder);
        for (const char *file : {"clip.mkv", "notes.txt", "plain/a.mp4", "other/b.avi", "other/c.txt",
                                 "copy/VIDEO_TS/VTS_01_0.IFO", "loose/vts_01_0.ifo", "image.ISO", "VTS_02_0.IFO"})
            test::writeFile(dir, file, "x");
    }
    QString at(const char *name) const { return dir.filePath(QLatin1String(name)); }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(DroppedPaths, EachPathIsTakenByTheAddCommandOfItsKind)
{
    const struct {
        const char *path;
        DroppedKind kind;
    } cases[] = {
        {"clip.mkv", DroppedKind::VideoFile},
        {"notes.txt", DroppedKind::VideoFile},
        {"plain", DroppedKind::PlainFolder},
        {"empty", DroppedKind::PlainFolder},
        {"movie", DroppedKind::Disc},
        {"movie/video_ts", DroppedKind::Disc},
        {"copy/VIDEO_TS", DroppedKind::Disc},
        {"loose", DroppedKind::Disc},
        {"image.ISO", DroppedKind::Disc},
        {"VTS_02_0.IFO", DroppedKind::IfoFile},
        {"image.ISO/VIDEO_TS/VTS_01_0.IFO", DroppedKind::IfoFile},
        {"image.ISO/VIDEO_TS/clip.mkv", DroppedKind::Missing},
        {"clip.mkv/VIDEO_TS/VTS_01_0.IFO", DroppedKind::Missing},
        {"gone.mkv", DroppedKind::Missing},
        {"gone/VTS_01_0.IFO", DroppedKind::Missing},
    };
    for (const auto &c : cases)
        EXPECT_EQ(classifyDroppedPath(at(c.path)), c.kind) << c.path;
}

TEST_F(DroppedPaths, ADropAddsOneKindOfRows)
{
    const struct {
        QStringList dropped;
        QString disc;
        QStringList ifoFiles;
        QString folder;
        QStringList videoFiles;
        QString button;
    } cases[] = {
        {{"clip.mkv", "notes.txt", "gone.mkv"}, {}, {}, {}, {"clip.mkv", "notes.txt"}, "bt_open"},
        {{"clip.mkv", "plain", "other"}, {}, {}, "plain", {"other/b.avi", "clip.mkv"}, "btn_openfolder"},
        {{"clip.mkv", "VTS_02_0.IFO", "plain"}, {}, {"VTS_02_0.IFO"}, {}, {}, "bt_ifo"},
        {{"clip.mkv", "VTS_02_0.IFO", "image.ISO", "movie"}, "image.ISO", {}, {}, {}, "bt_dvdopen"},
        {{"gone.mkv"}, {}, {}, {}, {}, {}},
    };
    const auto paths = [this](const QStringList &names) {
        QStringList full;
        for (const QString &name : names)
            full << dir.filePath(name);
        return full;
    };
    for (const auto &c : cases) {
        const DropPlan plan = planDrop(paths(c.dropped));
        const QString dropped = c.dropped.join(' ');
        EXPECT_EQ(plan.disc, c.disc.isEmpty() ? QString() : dir.filePath(c.disc)) << dropped.toStdString();
        EXPECT_EQ(plan.ifoFiles, paths(c.ifoFiles)) << dropped.toStdString();
        EXPECT_EQ(plan.folder, c.folder.isEmpty() ? QString() : dir.filePath(c.folder)) << dropped.toStdString();
        EXPECT_EQ(plan.videoFiles, paths(c.videoFiles)) << dropped.toStdString();
        EXPECT_EQ(plan.commandButton(), c.button) << dropped.toStdString();
        EXPECT_EQ(plan.isEmpty(), c.button.isEmpty()) << dropped.toStdString();
    }
}

TEST_F(DroppedPaths, AnImageChosenAmongIfoFilesStandsForItsTitleSets)
{
    const QString image = test::fixturesFolder() + "/dvd/disc.iso";
    EXPECT_EQ(ifoPathsOf({at("VTS_02_0.IFO"), image, at("image.ISO")}, readTitleSetIfoPaths),
              (QStringList{at("VTS_02_0.IFO"), image + "/VIDEO_TS/VTS_01_0.IFO", image + "/VIDEO_TS/VTS_02_0.IFO",
                           at("image.ISO")}));
    EXPECT_EQ(discImageAbove(image + "/VIDEO_TS/VTS_02_0.IFO"), image);
    EXPECT_EQ(discImageAbove(at("copy/VIDEO_TS/VTS_01_0.IFO")), QString());
}
