// SPDX-License-Identifier: GPL-2.0-or-later
// ifo-reader: reads one title-set IFO file with libdvdread and prints its
// contents as an IFO report (with the chains whose sectors are scrambled
// marked), or with --title-sets prints the number of title
// sets of a disc image or drive. The program runs it as a child so that a
// disc damaged in a way libdvdread does not survive takes down this program
// only.
#include "DvdDisc.h"
#include "IfoReader.h"
#include "IfoReport.h"

#include <QFile>
#include <cstdio>
#include <cstring>

namespace {

bool writeOut(const QByteArray &bytes)
{
    return std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout)
        == static_cast<std::size_t>(bytes.size())
        && std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--title-sets") == 0) {
        const int count = tw::titleSetCount(QFile::decodeName(argv[2]));
        if (count < 0)
            return 1;
        return writeOut(QByteArray::number(count) + '\n') ? 0 : 1;
    }
    if (argc != 2) {
        std::fputs("usage: ifo-reader <path>/VTS_nn_0.IFO\n"
                   "       ifo-reader --title-sets <disc image or drive>\n",
                   stderr);
        return 2;
    }
    const QString ifoPath = QFile::decodeName(argv[1]);
    std::optional<tw::IfoContents> contents = tw::readIfoContents(ifoPath);
    if (!contents)
        return 1;
    tw::markScrambledChains(ifoPath, *contents);
    return writeOut(tw::writeIfoReport(*contents)) ? 0 : 1;
}
