// SPDX-License-Identifier: GPL-2.0-or-later
#include "Conversion.h"

#include "AmrConversion.h"
#include "ChildProcess.h"
#include "FfmpegRun.h"
#include "OutputGuard.h"
#include "PictureRules.h"
#include "Probe.h"
#include "ProgressReport.h"

namespace tw::encoder {

namespace {

// The name this tool's messages are printed under.
constexpr const char *kWho = "register.dat";

std::string withoutFilePrefix(const std::string &input)
{
    // Strips the "file:" that makeRequest puts on each -i, so "file:/a/b.avi" compares as
    // "/a/b.avi".
    return input.rfind("file:", 0) == 0 ? input.substr(5) : input;
}

// The input's own picture and sound decide the filters, the silent track of
// a muxer that needs sound, and whether a 3GPP file gets an AMR track.
Request adaptedToSource(Request request, const SourceFacts &source)
{
    // Picture filters are built only when the source has video and the output keeps it.
    if (source.video && !request.videoDisabled()) {
        const PictureFilters filters =
            pictureFilters(outputPicture(request.outputWords()), source.displayAspect, source.interlaced);
        request.videoFilters = filters.chain();
    }
    // A source without sound: an AMR container with video becomes a plain media run with sound
    // dropped, and a psp file with video gets a silent track instead.
    if (!source.audio && !request.audioDisabled()) {
        if (request.kind == OutputKind::AmrContainer && source.video) {
            request.kind = OutputKind::Media;
            request.dropAudio = true;
        } else if (request.format == "psp" && source.video && !request.videoDisabled()) {
            request.silentAudio = true;
        }
    }
    return request;
}

int convertAmr(const std::string &ffmpeg, const Request &request, const SourceFacts &source)
{
    AmrJob job;
    job.ffmpeg = ffmpeg;
    job.who = kWho;
    job.output = request.output;
    job.overwrite = request.overwrite();
    job.bitRate = request.amrBitRate;
    job.amrFile = request.kind == OutputKind::AmrFile;
    job.withVideo = !job.amrFile && source.video && !request.videoDisabled();
    const std::string extension = lowerExtension(request.output);
    job.videoExtension = extension.empty() ? request.format : extension;
    job.decodeArguments = [&request](const std::string &videoTemp) {
        return amrDecodeArguments(request, kProgressFd, videoTemp);
    };
    job.muxOptions = amrMuxOptions(request);
    return encoder::convertAmr(job);
}

int convert(const std::string &ffmpeg, const Request &request)
{
    const std::string input = withoutFilePrefix(request.input());
    if (sameFile(input, request.output))
        return fail(kWho, "the output " + request.output + " is the input itself; it is not overwritten");

    SourceFacts source;
    // An AMR-file run is not probed, so its SourceFacts stay default-constructed.
    if (request.kind != OutputKind::AmrFile) {
        const std::optional<QJsonObject> description = probeInput(request.input());
        // The probe cannot be interrupted: a stop that came meanwhile is
        // answered here, before an encoder starts.
        if (!description || stopSignal() != 0)
            return 1;
        source = sourceFacts(*description);
    }
    const Request run = adaptedToSource(request, source);
    // adaptedToSource may have turned an AMR container into a plain media run, so the adjusted
    // kind decides here.
    if (run.kind == OutputKind::AmrFile || run.kind == OutputKind::AmrContainer)
        return convertAmr(ffmpeg, run, source);

    ProgressReport report;
    const int code = runFfmpeg(ffmpeg, mediaArguments(run, kProgressFd), report, {}, kWho);
    if (code != 0)
        return stoppedCode(code);
    // Exit 0 alone is not enough: the output file must exist and the progress report must have
    // seen output.
    if (!fileExists(run.output) || !report.sawOutput())
        return fail(kWho, "nothing was encoded into " + run.output);
    return 0;
}

}  // namespace

int runConversion(const Request &request)
{
    const std::string ffmpeg = findProgram("ffmpeg", "TARNWICK_FFMPEG");
    if (ffmpeg.empty())
        return fail(kWho, "ffmpeg was not found");
    const OutputGuard guard(request.output);
    // A stop that came while the input was probed ends the run too.
    const int code = convert(ffmpeg, request);
    // Every non-zero code goes through stoppedCode before the guard settles it.
    return guard.settle(code != 0 ? stoppedCode(code) : code);
}

}  // namespace tw::encoder
