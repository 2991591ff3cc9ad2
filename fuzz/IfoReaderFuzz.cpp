// SPDX-License-Identifier: GPL-2.0-or-later
// A title-set IFO file of a damaged disc, read as the window reads it: by the
// IFO reader program in a child, whose report the window checks. The input
// is written as VTS_01_0.IFO and its backup into a VIDEO_TS folder of its own.
#include "FuzzInput.h"
#include "dvd/IfoChildReader.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString folder = tw::fuzz::scratchFolder() + QStringLiteral("/disc/VIDEO_TS");
    static const bool made = QDir().mkpath(folder);
    if (!made)
        return 0;
    const QByteArray ifo = tw::fuzz::bytes(data, size);
    tw::fuzz::writeFile(folder + QStringLiteral("/VTS_01_0.IFO"), ifo);
    tw::fuzz::writeFile(folder + QStringLiteral("/VTS_01_0.BUP"), ifo);
    const std::optional<tw::IfoContents> contents =
        tw::readIfoInChild(QStringLiteral(TW_IFO_READER), folder + QStringLiteral("/VTS_01_0.IFO"), 10000);
    if (contents) {
        for (const tw::IfoChain &chain : contents->chains) {
            if (chain.cells.size() > 255)
                __builtin_trap();
        }
    }
    return 0;
}
