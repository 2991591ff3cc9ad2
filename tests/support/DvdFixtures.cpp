// SPDX-License-Identifier: GPL-2.0-or-later
#include "DvdFixtures.h"

namespace tw::test {

QString dvdFixture(const QString &name)
{
    // TW_DVD_FIXTURES is a build-time string, and name is appended after a slash.
    return QStringLiteral(TW_DVD_FIXTURES "/") + name;
}

QString mydvdProgram()
{
    return QStringLiteral(TW_MYDVD);
}

QString discIfo(int titleSet)
{
    // The title set is padded to two digits: 1 gives "disc/VIDEO_TS/VTS_01_0.IFO", and 12 gives
    // "VTS_12_0.IFO".
    return dvdFixture(QStringLiteral("disc/VIDEO_TS/VTS_%1_0.IFO").arg(titleSet, 2, 10, QLatin1Char('0')));
}

JobList::Row fileRow(const QString &title)
{
    // Apart from the title, every field keeps its default value.
    JobList::Row row;
    row.title = title;
    return row;
}

IfoChain fakeChain(int seconds, std::initializer_list<FakeCell> cells)
{
    IfoChain chain;
    // The chain's length and each cell's length are made from whole seconds, and the cells keep
    // the order they are given in.
    chain.length = IfoLength::fromSeconds(seconds);
    for (const FakeCell &c : cells)
        chain.cells.append({c.first, c.last, IfoLength::fromSeconds(c.seconds)});
    return chain;
}

IfoContents fakeIfo(QList<IfoChain> chains, int audioStreams, int subStreams)
{
    IfoContents contents;
    contents.videoDesc = QStringLiteral("MPEG-2 720x576 PAL 16:9");
    // Languages repeat every four streams. Audio ids count up in hex from 0x80 and subpicture ids
    // from 0x20, so audio stream 2 reads "French AC3 6ch 48000Hz (0x82)".
    static const char *languages[] = {"English", "German", "French", "Spanish"};
    for (int i = 0; i < audioStreams; ++i)
        contents.audioDescs.append(
            QStringLiteral("%1 AC3 6ch 48000Hz (0x%2)").arg(QLatin1String(languages[i % 4])).arg(0x80 + i, 0, 16));
    for (int i = 0; i < subStreams; ++i)
        contents.subPicDescs.append(
            QStringLiteral("%1 (0x%2)").arg(QLatin1String(languages[i % 4])).arg(0x20 + i, 0, 16));
    contents.chains = std::move(chains);
    return contents;
}

IfoOpener FakeIfoFiles::opener()
{
    // The lambda captures this, so this FakeIfoFiles must outlive the opener. A path must match a
    // key exactly; any other path gives nullopt, the same as an unreadable file.
    return [this](const QString &path) -> std::optional<IfoFile> {
        const auto it = files.constFind(path);
        if (it == files.constEnd())
            return std::nullopt;
        return IfoFile(*it);
    };
}

}  // namespace tw::test
