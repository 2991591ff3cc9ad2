// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tw::encoder {

// One option word of the command line with its value, if it takes one.
struct Option {
    std::string name;  // with its leading "-"
    std::optional<std::string> value;

    bool operator==(const Option &) const = default;
};

// Index of the last "-i" option, or -1: options before it belong to the
// input, options after it to the output.
int lastInputIndex(const std::vector<Option> &options);

// What the caller asked for: the options in their order ("-i" entries carry
// the inputs) and the output path, which comes last. Without an output the
// run is a probe of the input.
struct Invocation {
    std::vector<Option> options;
    std::optional<std::string> output;

    int lastInputIndex() const { return encoder::lastInputIndex(options); }
    bool hasInput() const { return lastInputIndex() >= 0; }
};

// The encoder command-line grammar that register.dat and mydvd.dll share.
// Options that stand alone; every other option takes the word after it as its
// value, whatever that word looks like.
bool isStandaloneOption(const std::string &word);

// The legacy spellings ffmpeg 5.1 no longer takes as they were ("-b", "-ab",
// "-vcodec", ...) and the old names of encoders ("x264", "libfaac", ...),
// translated; any other option as it is.
Option modernised(const Option &option);

// Every option that stands alone, and every legacy option name with its
// modern one: the grammar both encoder programs speak.
const std::vector<std::string> &standaloneOptions();
const std::map<std::string, std::string> &renamedOptions();

// Splits the argument vector (without the program name). Paths arrive as
// single words, so nothing is unquoted or split here. The last word is the
// output unless it is the value of the option before it, or a standalone
// option; a word that is neither an option, a value nor the last word is an
// error, as is an option whose value is missing.
std::optional<Invocation> parseInvocation(const std::vector<std::string> &args, std::string &error);

}  // namespace tw::encoder
