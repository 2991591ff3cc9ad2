// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The names of the working files an encoder keeps beside its output, in one
// place for the encoders that make them and the program that sweeps up after
// a killed one: "<stem>.<role>-XXXXXX.<extension>".
#include <cstddef>
#include <string>

namespace tw::working {

// The stem is the output's file name, cut (at a character boundary) to a
// length that leaves room for the rest within the 255 bytes a file name may
// have: an output name near that limit must not make its working files'
// names too long to be made.
inline constexpr std::size_t kMaxStemBytes = 200;

inline std::string stem(const std::string &outputFileName)
{
    if (outputFileName.size() <= kMaxStemBytes)
        return outputFileName;
    std::size_t cut = kMaxStemBytes;
    while (cut > 0 && (static_cast<unsigned char>(outputFileName[cut]) & 0xC0) == 0x80)
        --cut;
    return outputFileName.substr(0, cut);
}

}  // namespace tw::working
