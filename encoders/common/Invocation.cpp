// SPDX-License-Identifier: GPL-2.0-or-later
#include "Invocation.h"

#include <algorithm>
#include <string_view>

namespace tw::encoder {

namespace {

// parseInvocation checks this list to decide that a word does not consume the word after it.
const std::vector<std::string> kStandalone{
    "-y",
    "-n",
    "-an",
    "-vn",
    "-sn",
    "-dn",
    "-shortest",
    "-nostdin",
    "-stdin",
    "-hide_banner",
    "-stats",
    "-nostats",
    "-copyts",
    "-start_at_zero",
    "-re",
    "-benchmark",
    "-benchmark_all",
    "-dump",
    "-hex",
    "-ignore_unknown",
    "-copy_unknown",
    "-debug_ts",
    "-xerror",
    "-accurate_seek",
    "-noaccurate_seek",
    "-autorotate",
    "-noautorotate",
    "-autoscale",
    "-noautoscale",
    "-bitexact",
    "-intra",
    "-psnr",
    "-vstats",
    "-report",
    "-deinterlace",
    "-sameq",
    "-same_quant",
};

const std::map<std::string, std::string> kRenamedOptions{
    {"-b", "-b:v"},      {"-ab", "-b:a"},     {"-vcodec", "-c:v"},  {"-acodec", "-c:a"},
    {"-scodec", "-c:s"}, {"-qscale", "-q:v"}, {"-codec:a", "-c:a"}, {"-codec:v", "-c:v"},
};

// These are looked up only for the value of -c:a or -c:v after the name has been renamed. For
// example, "-vcodec x264" becomes "-c:v libx264".
const std::map<std::string, std::string> kRenamedEncoders{
    {"xvid", "libxvid"},
    {"x264", "libx264"},
    {"libfaac", "aac"},
    {"faac", "aac"},
    {"vorbis", "libvorbis"},
    {"libamr_nb", "libopencore_amrnb"},
    {"amr_nb", "libopencore_amrnb"},
    {"amrnb", "libopencore_amrnb"},
};

}  // namespace

const std::vector<std::string> &standaloneOptions()
{
    return kStandalone;
}

const std::map<std::string, std::string> &renamedOptions()
{
    return kRenamedOptions;
}

Option modernised(const Option &option)
{
    Option result = option;
    if (auto renamed = kRenamedOptions.find(option.name); renamed != kRenamedOptions.end())
        result.name = renamed->second;
    // The test uses the renamed name, so the old spellings "-acodec" and "-vcodec" also get their
    // encoder translated.
    if (result.value && (result.name == "-c:a" || result.name == "-c:v")) {
        if (auto encoder = kRenamedEncoders.find(*result.value); encoder != kRenamedEncoders.end())
            result.value = encoder->second;
    }
    return result;
}

bool isStandaloneOption(const std::string &word)
{
    // This is a linear search over the list, with exact, case-sensitive matches.
    return std::find(kStandalone.begin(), kStandalone.end(), word) != kStandalone.end();
}

int lastInputIndex(const std::vector<Option> &options)
{
    // The index is a position in the options vector, not in the argument words.
    for (int i = static_cast<int>(options.size()) - 1; i >= 0; --i) {
        if (options[static_cast<size_t>(i)].name == "-i")
            return i;
    }
    return -1;
}

std::optional<Invocation> parseInvocation(const std::vector<std::string> &args, std::string &error)
{
    Invocation result;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &word = args[i];
        const bool last = i + 1 == args.size();
        // A single "-" is not an option word, so it can be the output or an option's value.
        const bool optionWord = word.size() > 1 && word.front() == '-';
        // Standalone options are tested before the last-word check. So {"-i", "a.mp4", "-y"} has
        // no output and is a probe, while {"-i", "a.mp4", "out.mkv"} takes out.mkv as the output.
        if (optionWord && isStandaloneOption(word)) {
            result.options.push_back({word, std::nullopt});
        } else if (last) {
            result.output = word;
        } else if (optionWord) {
            // The value is taken whatever it looks like, even a word starting with "-".
            result.options.push_back({word, args[i + 1]});
            ++i;
        } else {
            error = "Unexpected argument '" + word + "': the output path comes last";
            return std::nullopt;
        }
    }
    if (!result.hasInput()) {
        // The usage text is shown only when nothing at all was given, for example an empty args.
        error = result.options.empty() && !result.output
            ? std::string("Usage: register.dat [options] -i INPUT [options] OUTPUT")
            : std::string("No input given: use -i INPUT");
        return std::nullopt;
    }
    return result;
}

}  // namespace tw::encoder
