// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "IfoContents.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace tw {

// One opened title-set IFO file with the operations the title reader and the
// track choice use. Out-of-range indexes give empty results, never a crash.
class IfoFile {
public:
    explicit IfoFile(IfoContents contents) : m_contents(std::move(contents)) { }

    int ifoGetNumPGCI() const { return static_cast<int>(m_contents.chains.size()); }
    int ifoGetNumAudio() const { return static_cast<int>(m_contents.audioDescs.size()); }
    QString ifoGetAudioDesc(int index) const;
    int ifoGetNumSubPic() const { return static_cast<int>(m_contents.subPicDescs.size()); }
    QString ifoGetSubPicDesc(int index) const;
    // The chain's number of cells; its length goes into `length`.
    int ifoGetPGCIInfo(int chain, IfoLength &length) const;
    // One kCellRecordSize record per cell of the chain.
    QByteArray ifoGetPGCICells(int chain) const;
    QString ifoGetVideoDesc() const { return m_contents.videoDesc; }

    const IfoContents &contents() const { return m_contents; }

private:
    IfoContents m_contents;
};

// Opens the IFO file at a path; empty when it cannot be read. The title
// reader takes one of these so that its rules can be driven without a disc.
using IfoOpener = std::function<std::optional<IfoFile>(const QString &ifoPath)>;

// Reads a title-set IFO (VTS_nn_0.IFO) with libdvdread. The path may also
// lead into a disc image or drive: "/films/film.iso/VIDEO_TS/VTS_01_0.IFO".
std::optional<IfoFile> ifoOpen(const QString &ifoPath);

}  // namespace tw
