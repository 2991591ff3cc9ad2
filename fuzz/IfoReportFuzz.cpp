// SPDX-License-Identifier: GPL-2.0-or-later
// The IFO reader program's report, which the window takes from a child that
// read a damaged disc.
#include "FuzzInput.h"
#include "dvd/IfoReport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::optional<tw::IfoContents> contents = tw::parseIfoReport(tw::fuzz::bytes(data, size));
    if (!contents)
        return 0;
    // A report that was taken is written back byte for byte.
    if (tw::writeIfoReport(*contents) != tw::fuzz::bytes(data, size))
        __builtin_trap();
    return 0;
}
