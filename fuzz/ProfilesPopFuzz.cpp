// SPDX-License-Identifier: GPL-2.0-or-later
// profiles.pop: the profile groups, and the tokens of their size and rate lines.
#include "FuzzInput.h"
#include "profiles/BitRates.h"
#include "profiles/ProfileTokens.h"
#include "profiles/ProfilesPop.h"

// The input is written once as profiles.pop and read for each k. The list includes zero, a
// negative index and 1 << 29 beside small ones, so reads for indices the file may not have are
// exercised too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = tw::fuzz::scratchFolder() + QStringLiteral("/profiles.pop");
    tw::fuzz::writeFile(path, tw::fuzz::bytes(data, size));
    for (const int k : {1, 2, 8, 36, 103, 131, 0, -1, 1 << 29}) {
        const std::optional<tw::ProfileLines> lines = tw::readProfileLines(path, k);
        if (!lines)
            continue;
        tw::profileLineTokens(lines->frameSizes.value_or(QString()));
        // A fresh VideoRates is made per index and filled from the group's rate line, or from an
        // empty string when the group has none. Each size token of the same group is then priced
        // against these rates.
        tw::VideoRates rates;
        tw::setVideoRates(rates, lines->videoRates.value_or(QString()));
        for (const QString &sizeText : tw::profileLineTokens(lines->frameSizes.value_or(QString()))) {
            tw::BitRateInputs in;
            in.profile = k;
            in.sizeText = sizeText;
            in.rates = rates;
            tw::profileBitRate(in);
        }
    }
    return 0;
}
