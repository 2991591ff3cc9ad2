// SPDX-License-Identifier: GPL-2.0-or-later
// The encoders' progress lines, as the runner reads them from their console.
#include "FuzzInput.h"
#include "conversion/Progress.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const int seconds = tw::progressSeconds(tw::fuzz::text(data, size));
    if (seconds < 0 || seconds > 100000)
        __builtin_trap();
    int numbers[3] = {};
    std::memcpy(numbers, data, std::min(size, sizeof numbers));
    // The job's length comes from outside (the probe, the IFO file); the
    // preparation ticks are the runner's own count, 0..10000.
    const int prepTicks = static_cast<int>(static_cast<unsigned>(numbers[1]) % 10001);
    const int hundredths = tw::progressHundredths(seconds, numbers[0], prepTicks);
    tw::statusText(hundredths);
    tw::remainingSeconds(hundredths, numbers[2]);
    return 0;
}
