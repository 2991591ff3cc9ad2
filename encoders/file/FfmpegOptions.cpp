// SPDX-License-Identifier: GPL-2.0-or-later
#include "FfmpegOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <unistd.h>

namespace tw::encoder {

namespace {

// Extensions for which, without -f, the format becomes image2.
bool pictureExtension(const std::string &extension)
{
    return extension == "bmp" || extension == "jpg" || extension == "jpeg" || extension == "png";
}

// Audio options, including per-stream -c:a:N and -b:a:N, which the video-only output of an AMR
// decode leaves out.
bool isAudioOption(const std::string &name)
{
    static const std::array<std::string_view, 9> names{"-c:a",      "-b:a", "-ar", "-ac",     "-af",
                                                       "-filter:a", "-q:a", "-aq", "-aframes"};
    return std::find(names.begin(), names.end(), name) != names.end() || name.rfind("-c:a:", 0) == 0
        || name.rfind("-b:a:", 0) == 0;
}

// Output options that still make sense for the decoded audio of an AMR run.
bool keptForAudioDecode(const std::string &name)
{
    // Trimming and audio filters also apply to the PCM decode, so the sound covers the same span
    // as the video part.
    return name == "-t" || name == "-to" || name == "-ss" || name == "-af" || name == "-filter:a";
}

bool isVideoFilterOption(const std::string &name)
{
    return name == "-vf" || name == "-filter:v" || name == "-filter:v:0";
}

// "00:00:00", "0", "0.000": the very start.
bool isZeroTime(const std::string &text)
{
    // Only zeros, colons and dots: "00:00:00.000" is zero, "0:01" is not, and an empty value is
    // not zero, so a bare -ss is kept.
    return !text.empty() && text.find_first_not_of("0:.") == std::string::npos;
}

void append(std::vector<std::string> &args, const Option &option)
{
    args.push_back(option.name);
    if (option.value)
        args.push_back(*option.value);
}

// -nostats with -nostdin leaves -progress as the only progress channel, and ffmpeg never reads the
// terminal.
std::vector<std::string> commonStart(const char *logLevel = "warning")
{
    return {"-nostdin", "-hide_banner", "-loglevel", logLevel, "-nostats"};
}

void appendProgress(std::vector<std::string> &args, int progressFd)
{
    // Descriptor 3, for example, gives "-progress pipe:3".
    args.insert(args.end(), {"-progress", "pipe:" + std::to_string(progressFd)});
}

}  // namespace

std::string absolutePath(const std::string &path)
{
    // Relative paths are joined to the working directory; if getcwd fails, the path is returned as
    // "./path". An empty path yields the working directory with a trailing slash.
    if (!path.empty() && path.front() == '/')
        return path;
    std::string folder(PATH_MAX, '\0');
    if (!::getcwd(folder.data(), folder.size()))
        return "./" + path;
    // Cuts the buffer at the terminator getcwd wrote.
    folder.resize(folder.find('\0'));
    // A working directory of "/" gets no second slash.
    return folder + (folder.back() == '/' ? "" : "/") + path;
}

std::string lowerExtension(const std::string &path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder name, so "dir.d/file" has no extension,
    // while "a/b.MP4" gives "mp4" and "name." gives an empty one.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

std::string Request::input() const
{
    // Only the first -i counts; with none, or one without a value, the result is empty.
    for (const Option &option : options) {
        if (option.name == "-i")
            return option.value.value_or(std::string());
    }
    return {};
}

bool Request::overwrite() const
{
    return std::any_of(options.begin(), options.end(), [](const Option &option) { return option.name == "-y"; });
}

bool Request::videoDisabled() const
{
    // Only options after the last input count, so a -vn given as an input option is ignored; a
    // lastInputIndex() of -1 makes every option count.
    for (size_t i = static_cast<size_t>(lastInputIndex() + 1); i < options.size(); ++i) {
        if (options[i].name == "-vn")
            return true;
    }
    return false;
}

bool Request::audioDisabled() const
{
    // Same rule as videoDisabled: only an -an among the output options counts.
    for (size_t i = static_cast<size_t>(lastInputIndex() + 1); i < options.size(); ++i) {
        if (options[i].name == "-an")
            return true;
    }
    return false;
}

std::vector<std::string> Request::outputWords() const
{
    std::vector<std::string> words;
    for (size_t i = static_cast<size_t>(lastInputIndex() + 1); i < options.size(); ++i)
        append(words, options[i]);
    return words;
}

Request makeRequest(const Invocation &invocation)
{
    Request request;
    request.output = absolutePath(invocation.output.value_or(std::string()));
    const int lastInput = invocation.lastInputIndex();
    for (int i = 0; i < static_cast<int>(invocation.options.size()); ++i) {
        const Option &option = invocation.options[static_cast<size_t>(i)];
        // Starting at zero is where reading starts anyway, but ffmpeg still
        // seeks for it, and in files without an index (FLV) that seek can
        // land past the first seconds of audio.
        if (i < lastInput && option.name == "-ss" && isZeroTime(option.value.value_or(std::string())))
            continue;
        Option translated = modernised(option);
        if (translated.name == "-i" && translated.value)
            translated.value = "file:" + absolutePath(*translated.value);
        request.options.push_back(std::move(translated));
    }

    const size_t firstOutput = static_cast<size_t>(request.lastInputIndex() + 1);
    std::string audioCodec;
    std::string audioRate;
    bool audioDisabled = false;
    // Only output options set the format, audio codec, audio bit rate or -an; a later -f replaces
    // an earlier one.
    for (size_t i = firstOutput; i < request.options.size(); ++i) {
        const Option &option = request.options[i];
        if (option.name == "-f" && option.value) {
            request.format = *option.value;
            request.formatGiven = true;
        } else if ((option.name == "-c:a" || option.name == "-c:a:0") && option.value)
            audioCodec = *option.value;
        else if (option.name == "-b:a" && option.value)
            audioRate = *option.value;
        else if (option.name == "-an")
            audioDisabled = true;
    }
    const std::string extension = lowerExtension(request.output);
    // Without -f the extension decides: "out.PNG" gives image2 and "out.mkv" gives mkv.
    if (request.format.empty())
        request.format = pictureExtension(extension) ? std::string("image2") : extension;

    // AMR comes from an explicit AMR-NB codec, or from the format's default when no audio codec
    // and no -an were given.
    const bool amr = isAmrNbCodec(audioCodec) || (audioCodec.empty() && !audioDisabled && amrByDefault(request.format));
    if (amr) {
        request.kind = request.format == "amr" ? OutputKind::AmrFile : OutputKind::AmrContainer;
        request.amrBitRate = nearestAmrRate(audioRate);
    } else if (request.format == "image2") {
        request.kind = OutputKind::Picture;
    }
    return request;
}

namespace {

// The output options that `keep` takes, the picture filters joined ahead of
// the caller's first video filter, or after them all as a -vf of their own.
void appendOutputOptions(std::vector<std::string> &args, const Request &request,
                         const std::function<bool(const Option &)> &keep)
{
    // filtersPlaced starts true when there are no filters, so nothing is added; filters
    // "scale=320:240" with the caller's -vf "hflip" give -vf "scale=320:240,hflip".
    bool filtersPlaced = request.videoFilters.empty();
    for (size_t i = static_cast<size_t>(request.lastInputIndex() + 1); i < request.options.size(); ++i) {
        Option option = request.options[i];
        if (!keep(option))
            continue;
        // Only the first kept video filter option is joined; later ones pass through unchanged.
        if (!filtersPlaced && isVideoFilterOption(option.name) && option.value) {
            option.value = request.videoFilters + "," + *option.value;
            filtersPlaced = true;
        }
        append(args, option);
    }
    if (!filtersPlaced)
        args.insert(args.end(), {"-vf", request.videoFilters});
}

}  // namespace

std::vector<std::string> mediaArguments(const Request &request, int progressFd)
{
    std::vector<std::string> args = commonStart();
    appendProgress(args, progressFd);
    const size_t firstOutput = static_cast<size_t>(request.lastInputIndex() + 1);
    // Input options, each -i included, go first so they stay tied to their inputs ahead of any
    // output option.
    for (size_t i = 0; i < firstOutput; ++i)
        append(args, request.options[i]);
    if (request.silentAudio) {
        // The input's options stay with it; the silence ends with the video.
        args.insert(args.end(), {"-f", "lavfi", "-i", "anullsrc", "-map", "0:v:0", "-map", "1:a:0", "-shortest"});
    }
    appendOutputOptions(args, request, [&request](const Option &option) {
        // A still picture is one frame written to one file, however long the
        // caller thought that would take.
        return request.kind != OutputKind::Picture || option.name != "-t";
    });
    if (request.dropAudio)
        args.push_back("-an");
    // One frame, with -update 1 so the single output name is written as a file rather than as a
    // numbered sequence.
    if (request.kind == OutputKind::Picture)
        args.insert(args.end(), {"-frames:v", "1", "-update", "1"});
    args.push_back(request.output);
    return args;
}

std::vector<std::string> amrDecodeArguments(const Request &request, int progressFd, const std::string &videoTemp)
{
    std::vector<std::string> args = commonStart();
    appendProgress(args, progressFd);
    // -y is global and lets ffmpeg overwrite videoTemp without prompting.
    args.push_back("-y");
    const size_t firstOutput = static_cast<size_t>(request.lastInputIndex() + 1);
    for (size_t i = 0; i < firstOutput; ++i)
        append(args, request.options[i]);
    // With a videoTemp, a first output gets the video with the caller's filters and no sound; the
    // second output always sends mono 8 kHz signed 16-bit PCM to standard output.
    if (!videoTemp.empty()) {
        appendOutputOptions(args, request,
                            [](const Option &option) { return !isAudioOption(option.name) && option.name != "-an"; });
        args.insert(args.end(), {"-an", videoTemp});
    }
    for (size_t i = firstOutput; i < request.options.size(); ++i) {
        if (keptForAudioDecode(request.options[i].name))
            append(args, request.options[i]);
    }
    args.insert(args.end(),
                {"-vn", "-sn", "-dn", "-ac", "1", "-ar", "8000", "-c:a", "pcm_s16le", "-f", "s16le", "pipe:1"});
    return args;
}

std::vector<std::string> amrMuxOptions(const Request &request)
{
    std::vector<std::string> options;
    // -f is repeated only when the caller gave it, since otherwise the format came from the
    // extension.
    if (request.formatGiven)
        options.insert(options.end(), {"-f", request.format});
    const size_t firstOutput = static_cast<size_t>(request.lastInputIndex() + 1);
    for (size_t i = firstOutput; i < request.options.size(); ++i) {
        // Only -movflags and -metadata are carried over to the final mux.
        if (request.options[i].name == "-movflags" || request.options[i].name == "-metadata")
            append(options, request.options[i]);
    }
    return options;
}

}  // namespace tw::encoder
