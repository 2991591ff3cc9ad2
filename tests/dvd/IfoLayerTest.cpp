// SPDX-License-Identifier: GPL-2.0-or-later
#include "DvdFixtures.h"
#include "dvd/DvdDisc.h"
#include "dvd/DvdPackets.h"
#include "dvd/DvdSectorReader.h"
#include "dvd/IfoFile.h"
#include "dvd/IfoReader.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::test;

namespace {

// Collects each cell's playing length in whole seconds, in cell order, so a chain's timing can be
// checked against one list literal; a chain with no cells gives an empty list.
QList<int> cellSeconds(const IfoChain &chain)
{
    QList<int> out;
    for (const IfoCell &c : chain.cells)
        out.append(c.length.totalSeconds());
    return out;
}

}  // namespace

TEST(IfoLayer, ReadsTheTitleSetsOfTheAuthoredDisc)
{
    // Title set 1 of the fixture disc has two audio streams and one subtitle stream; asking for
    // audio index 2, one past the last, gives an empty description.
    const std::optional<IfoFile> first = ifoOpen(discIfo(1));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ifoGetVideoDesc(), "MPEG-2 720x576 PAL 4:3");
    ASSERT_EQ(first->ifoGetNumAudio(), 2);
    EXPECT_EQ(first->ifoGetAudioDesc(0), "English AC3 2ch 48000Hz (0x80)");
    EXPECT_EQ(first->ifoGetAudioDesc(1), "German AC3 2ch 48000Hz (0x81)");
    EXPECT_EQ(first->ifoGetAudioDesc(2), "");
    ASSERT_EQ(first->ifoGetNumSubPic(), 1);
    EXPECT_EQ(first->ifoGetSubPicDesc(0), "English (0x20)");

    ASSERT_EQ(first->ifoGetNumPGCI(), 4);
    IfoLength length;
    // ifoGetPGCIInfo returns the chain's cell count, 3 here, and fills length with the chain's
    // total time. That total, 13 s, is checked on its own because the cells' whole seconds, 3, 0
    // and 9, add up to only 12.
    ASSERT_EQ(first->ifoGetPGCIInfo(0, length), 3);
    EXPECT_EQ(length.totalSeconds(), 13);
    EXPECT_EQ(cellSeconds(first->contents().chains[0]), (QList<int>{3, 0, 9}));
    EXPECT_EQ(cellSeconds(first->contents().chains[1]), (QList<int>{4}));
    // Titles 3 and 4 play the very same sectors.
    EXPECT_EQ(first->contents().chains[2].cells, first->contents().chains[3].cells);

    // Cells follow one another through the title set.
    const QList<IfoCell> &cells = first->contents().chains[0].cells;
    // The first cell starts at sector 0. Each later cell, and the first cell of the next chain,
    // begins one sector after the one before it ends, so the chains lie back to back.
    EXPECT_EQ(cells[0].firstSector, 0u);
    EXPECT_EQ(cells[1].firstSector, cells[0].lastSector + 1);
    EXPECT_EQ(first->contents().chains[1].cells[0].firstSector, cells[2].lastSector + 1);

    const std::optional<IfoFile> second = ifoOpen(discIfo(2));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->ifoGetAudioDesc(0), "French AC3 2ch 48000Hz (0x80)");
    EXPECT_EQ(second->ifoGetNumSubPic(), 0);
    EXPECT_EQ(second->ifoGetNumPGCI(), 1);
}

TEST(IfoLayer, CellRecordsHaveTheSeventeenByteLayout)
{
    const std::optional<IfoFile> ifo = ifoOpen(discIfo(1));
    ASSERT_TRUE(ifo);
    const QByteArray records = ifo->ifoGetPGCICells(0);
    // ifoGetPGCICells gives a chain's raw cell records, kCellRecordSize bytes each, so chain 0
    // with three cells gives three records; chain index 4, past the last, gives an empty array.
    ASSERT_EQ(records.size(), 3 * kCellRecordSize);
    const char *third = records.constData() + 2 * kCellRecordSize;
    const IfoCell &cell = ifo->contents().chains[0].cells[2];
    // Bytes 0 to 3 and 4 to 7 of a record hold the first and last sector, little-endian. Bytes 13
    // to 15 of the third record, the 9-second cell, read 0, 0 and 9, and decodeCellRecord must
    // turn the record back into the same cell.
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(third), cell.firstSector);
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(third + 4), cell.lastSector);
    EXPECT_EQ(third[13], 0);
    EXPECT_EQ(third[14], 0);
    EXPECT_EQ(third[15], 9);
    EXPECT_EQ(decodeCellRecord(third), cell);
    EXPECT_TRUE(ifo->ifoGetPGCICells(4).isEmpty());
}

TEST(IfoLayer, TheDiscImageReadsLikeTheFolder)
{
    // The image is opened through a path that runs inside disc.iso. Each title set must give the
    // same audio descriptions, chain count and cell lists as the folder copy.
    for (int set : {1, 2}) {
        const std::optional<IfoFile> folder = ifoOpen(discIfo(set));
        const std::optional<IfoFile> image =
            ifoOpen(dvdFixture(QStringLiteral("disc.iso/VIDEO_TS/VTS_0%1_0.IFO").arg(set)));
        ASSERT_TRUE(folder && image);
        EXPECT_EQ(image->contents().audioDescs, folder->contents().audioDescs);
        ASSERT_EQ(image->ifoGetNumPGCI(), folder->ifoGetNumPGCI());
        for (int c = 0; c < folder->ifoGetNumPGCI(); ++c)
            EXPECT_EQ(image->contents().chains[c].cells, folder->contents().chains[c].cells);
    }
}

TEST(IfoLayer, WhatIsNoTitleSetCannotBeRead)
{
    // Each path must be refused: a file cut short, a file of noise, the menu IFO, a title-set
    // number the disc lacks, and a folder that does not exist.
    for (const QString &path : {dvdFixture("damaged/VIDEO_TS/VTS_01_0.IFO"),  // cut short
                                dvdFixture("damaged/VIDEO_TS/VTS_02_0.IFO"),  // noise
                                dvdFixture("disc/VIDEO_TS/VIDEO_TS.IFO"),  // the menu
                                dvdFixture("disc/VIDEO_TS/VTS_07_0.IFO"),  // not there
                                dvdFixture("nowhere/VIDEO_TS/VTS_01_0.IFO")})
        EXPECT_FALSE(ifoOpen(path)) << qPrintable(path);
}

TEST(IfoLayer, StreamIdsAndColours)
{
    // audioStreamId takes a format code and a stream index. The cases show the index added to the
    // format's first id: AC3 with index 1 gives 0x81, MPEG-2 extended with index 2 gives 0xC2.
    EXPECT_EQ(audioStreamId(0, 1), 0x81);  // AC3
    EXPECT_EQ(audioStreamId(2, 0), 0xC0);  // MPEG-1
    EXPECT_EQ(audioStreamId(3, 2), 0xC2);  // MPEG-2 extended
    EXPECT_EQ(audioStreamId(4, 0), 0xA0);  // LPCM
    EXPECT_EQ(audioStreamId(6, 1), 0x89);  // DTS
    // Video-range black, Y 0x10 with neutral Cr and Cb of 0x80, must map to RGB black, and Y 0xEB
    // to full white.
    EXPECT_EQ(ycrcbToRgb(0x00108080), 0x000000u);
    EXPECT_EQ(ycrcbToRgb(0x00eb8080), 0xffffffu);
}

TEST(IfoLayer, LocatesTheRootAndTitleSetOfAnIfoPath)
{
    // Each case pairs an IFO path with the folder above VIDEO_TS and the number taken from the
    // VTS_nn_0 name. Names match in any letter case, and a path without VIDEO_TS gives the IFO's
    // own folder. The menu IFO, or a number with a letter in it, gives title set 0.
    struct Case {
        const char *path;
        const char *root;
        int titleSet;
    } cases[] = {
        {"/media/dvd/VIDEO_TS/VTS_01_0.IFO", "/media/dvd", 1},
        {"/home/u/My Film/video_ts/vts_12_0.ifo", "/home/u/My Film", 12},
        {"/films/film.iso/VIDEO_TS/VTS_03_0.IFO", "/films/film.iso", 3},
        {"/VIDEO_TS/VTS_01_0.IFO", "/", 1},
        {"/copies/VTS_02_0.IFO", "/copies", 2},
        {"/media/dvd/VIDEO_TS/VIDEO_TS.IFO", "/media/dvd", 0},
        {"/media/dvd/VIDEO_TS/VTS_1a_0.IFO", "/media/dvd", 0},
    };
    for (const Case &c : cases) {
        const IfoLocation where = locateIfo(QString::fromUtf8(c.path));
        EXPECT_EQ(where.root, QString::fromUtf8(c.root)) << c.path;
        EXPECT_EQ(where.titleSet, c.titleSet) << c.path;
    }
    // The title-set IFOs under a root are listed in title-set order, here read inside the image.
    EXPECT_EQ(
        readTitleSetIfoPaths(dvdFixture("disc.iso")),
        (QStringList{dvdFixture("disc.iso/VIDEO_TS/VTS_01_0.IFO"), dvdFixture("disc.iso/VIDEO_TS/VTS_02_0.IFO")}));
}

TEST(SectorReader, ServesExactlyTheRangeFromFolderAndImage)
{
    const std::optional<IfoFile> ifo = ifoOpen(discIfo(1));
    ASSERT_TRUE(ifo);
    const IfoCell chapter = ifo->contents().chains[0].cells[2];

    // The expected bytes are read straight from the VOB at the cell's sectors, 2048 bytes each, to
    // compare with what the reader serves.
    QFile vob(dvdFixture("disc/VIDEO_TS/VTS_01_1.VOB"));
    ASSERT_TRUE(vob.open(QIODevice::ReadOnly));
    ASSERT_TRUE(vob.seek(qint64(chapter.firstSector) * 2048));
    const QByteArray expected = vob.read(qint64(chapter.lastSector - chapter.firstSector + 1) * 2048);

    for (const QString &root : {dvdFixture("disc"), dvdFixture("disc.iso")}) {
        DvdSectorReader reader;
        ASSERT_TRUE(reader.open(root, 1, chapter.firstSector, chapter.lastSector)) << qPrintable(reader.errorString());
        EXPECT_EQ(reader.size(), expected.size());
        QByteArray got;
        // 100000 bytes is 48 sectors plus 1696 bytes, so reads end partway into a sector.
        char chunk[100000];  // not a whole number of sectors
        for (qint64 n; (n = reader.read(chunk, sizeof chunk)) > 0;)
            got.append(chunk, n);
        EXPECT_TRUE(got == expected) << qPrintable(root);
        // Once the range is used up, read returns 0 instead of serving bytes past the cell.
        EXPECT_EQ(reader.read(chunk, sizeof chunk), 0);

        // Seek offsets count from the cell's first byte, so 4096 + 17 lands 17 bytes into the
        // range's third sector. Seeking past size() is refused.
        ASSERT_TRUE(reader.seek(4096 + 17));
        ASSERT_EQ(reader.read(chunk, 10), 10);
        EXPECT_EQ(QByteArray(chunk, 10), expected.mid(4096 + 17, 10));
        EXPECT_FALSE(reader.seek(reader.size() + 1));
        // Every VOBU of a cell starts with a navigation pack.
        EXPECT_TRUE(isNavPack(reinterpret_cast<const unsigned char *>(expected.constData())));
    }
}

TEST(SectorReader, RefusesRangesOutsideTheTitleSet)
{
    DvdSectorReader reader;
    // Refused: a range starting beyond the title set, a first sector after the last, the absent
    // title set 9, and a missing root.
    EXPECT_FALSE(reader.open(dvdFixture("disc"), 1, 999999, 1000000));
    EXPECT_FALSE(reader.open(dvdFixture("disc"), 1, 20, 10));
    DvdSectorReader noSet;
    EXPECT_FALSE(noSet.open(dvdFixture("disc"), 9, 0, 10));
    DvdSectorReader noDisc;
    EXPECT_FALSE(noDisc.open(dvdFixture("nowhere"), 1, 0, 10));

    DvdSectorReader pastEnd;
    // A last sector far past the title set's end is cut to its final sector instead of refused, as
    // long as the first sector lies inside.
    ASSERT_TRUE(pastEnd.open(dvdFixture("disc"), 2, 0, 4000000));
    EXPECT_EQ(pastEnd.lastSector(), pastEnd.titleSetSectors() - 1);
}
