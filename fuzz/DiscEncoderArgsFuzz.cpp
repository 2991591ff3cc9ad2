// SPDX-License-Identifier: GPL-2.0-or-later
// mydvd.dll's command line: the option grammar with its vts:// input and the
// ffmpeg arguments made from it.
#include "DiscRequest.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QString error;
    const std::optional<tw::disc::DiscRequest> request =
        tw::disc::parseDiscRequest(tw::fuzz::qwords(data, size), &error);
    if (!request)
        return 0;
    tw::disc::outputWords(*request);
    tw::disc::outputFormat(*request);
    tw::disc::discAudio(*request);
    tw::disc::amrBitRate(*request);
    tw::disc::ffmpegArguments(*request, tw::disc::DiscPlan{});
    return 0;
}
