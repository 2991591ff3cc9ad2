// ifo-reader: reads one title-set IFO file with libdvdread and prints its
// contents as an IFO report. The program runs it as a child so that a disc
// damaged in a way libdvdread does not survive takes down this program only.
#include "IfoReader.h"
#include "IfoReport.h"

#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: ifo-reader <path>/VTS_nn_0.IFO\n", stderr);
        return 2;
    }
    const std::optional<tw::IfoContents> contents = tw::readIfoContents(QFile::decodeName(argv[1]));
    if (!contents)
        return 1;
    const QByteArray report = tw::writeIfoReport(*contents);
    if (std::fwrite(report.constData(), 1, static_cast<std::size_t>(report.size()), stdout)
            != static_cast<std::size_t>(report.size())
        || std::fflush(stdout) != 0)
        return 1;
    return 0;
}
