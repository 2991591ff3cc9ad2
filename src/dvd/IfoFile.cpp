// SPDX-License-Identifier: GPL-2.0-or-later
#include "IfoFile.h"

#include "IfoReader.h"

namespace tw {

QString IfoFile::ifoGetAudioDesc(int index) const
{
    // QList::value gives an empty string for an index out of range, so a bad track index shows as
    // an empty description.
    return m_contents.audioDescs.value(index);
}

QString IfoFile::ifoGetSubPicDesc(int index) const
{
    return m_contents.subPicDescs.value(index);
}

int IfoFile::ifoGetPGCIInfo(int chain, IfoLength &length) const
{
    // On a bad index, length is left untouched and 0 cells are reported.
    if (chain < 0 || chain >= ifoGetNumPGCI())
        return 0;
    const IfoChain &c = m_contents.chains.at(chain);
    length = c.length;
    return static_cast<int>(c.cells.size());
}

QByteArray IfoFile::ifoGetPGCICells(int chain) const
{
    if (chain < 0 || chain >= ifoGetNumPGCI())
        return {};
    const QList<IfoCell> &cells = m_contents.chains.at(chain).cells;
    // Example: a chain of 3 cells gives 3 × 17 = 51 bytes, one record after another in cell order.
    QByteArray records(static_cast<qsizetype>(cells.size()) * kCellRecordSize, '\0');
    for (qsizetype i = 0; i < cells.size(); ++i)
        encodeCellRecord(cells.at(i), records.data() + i * kCellRecordSize);
    return records;
}

std::optional<IfoFile> ifoOpen(const QString &ifoPath)
{
    // Everything is read here at once; the IfoFile only answers from the copy it holds.
    std::optional<IfoContents> contents = readIfoContents(ifoPath);
    if (!contents)
        return std::nullopt;
    return IfoFile(std::move(*contents));
}

}  // namespace tw
