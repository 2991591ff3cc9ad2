// SPDX-License-Identifier: GPL-2.0-or-later
// The probe report as the window reads it, line by line, from the file
// encoder's console.
#include "FuzzInput.h"
#include "sources/MediaProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    tw::ProbeResult result;
    for (const QString &line : tw::fuzz::text(data, size).split(u'\n'))
        tw::readProbeLine(result, line);
    return 0;
}
