// SPDX-License-Identifier: GPL-2.0-or-later
// register.dat's command line: the option grammar and the ffmpeg arguments
// made from it.
#include "FfmpegOptions.h"
#include "FuzzInput.h"
#include "Invocation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string error;
    const std::optional<tw::encoder::Invocation> invocation =
        tw::encoder::parseInvocation(tw::fuzz::words(data, size), error);
    if (!invocation || !invocation->output)
        return 0;
    const tw::encoder::Request request = tw::encoder::makeRequest(*invocation);
    request.outputWords();
    tw::encoder::mediaArguments(request, 3);
    return 0;
}
