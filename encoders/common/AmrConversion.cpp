// SPDX-License-Identifier: GPL-2.0-or-later
#include "AmrConversion.h"

#include "AmrNbEncoder.h"
#include "ChildProcess.h"
#include "FfmpegRun.h"
#include "OutputGuard.h"
#include "Terminal.h"
#include "WorkingFileName.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace tw::encoder {

namespace {

// The eight AMR-NB mode rates in bit/s, in ascending order.
constexpr std::array<int, 8> kAmrRates{4750, 5150, 5900, 6700, 7400, 7950, 10200, 12200};

// Removes the working files of a run however it ends (short of SIGKILL).
class TempFiles {
public:
    TempFiles() = default;
    TempFiles(const TempFiles &) = delete;
    TempFiles &operator=(const TempFiles &) = delete;
    ~TempFiles()
    {
        // Unlinks every path that make created, on each return path and during exception
        // unwinding. The output no longer needs them once the mux has copied them.
        for (const std::string &path : m_paths)
            ::unlink(path.c_str());
    }

    // A new empty file beside the output, named by working::stem.
    std::string make(const std::string &output, const std::string &role, const std::string &extension)
    {
        const std::size_t slash = output.rfind('/');
        const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
        // For output "/out/clip.3gp", role "audio" and extension "amr", this is the folder
        // "/out/", then working::stem of "clip.3gp", then ".audio-XXXXXX.amr".
        std::string pattern =
            output.substr(0, nameAt) + working::stem(output.substr(nameAt)) + "." + role + "-XXXXXX." + extension;
        // The suffix length extension.size() + 1 covers the dot and the extension ("amr" gives 4),
        // so mkstemps replaces the six X just before them.
        const int fd = ::mkstemps(pattern.data(), static_cast<int>(extension.size() + 1));
        if (fd < 0)
            return {};
        ::close(fd);
        // Only files that were actually created are recorded, so the destructor unlinks nothing
        // else.
        m_paths.push_back(pattern);
        return pattern;
    }

private:
    std::vector<std::string> m_paths;
};

// AMR frames into a file of our own, opened when the first frames are ready
// so that a run that fails early leaves nothing behind.
class AmrFileWriter {
public:
    AmrFileWriter(std::string path, bool overwrite, std::string who)
        : m_path(std::move(path)),
          m_overwrite(overwrite),
          m_who(std::move(who))
    {
    }
    AmrFileWriter(const AmrFileWriter &) = delete;
    AmrFileWriter &operator=(const AmrFileWriter &) = delete;
    ~AmrFileWriter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool write(std::string_view frames)
    {
        if (m_fd < 0) {
            // Without overwrite, O_EXCL refuses a file that has appeared since convertAmr's
            // existence check, instead of replacing it.
            const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (m_overwrite ? O_TRUNC : O_EXCL);
            m_fd = ::open(m_path.c_str(), flags, 0644);
            // The magic is written once, before the first frames.
            if (m_fd < 0 || !writeAll(m_fd, AmrNbEncoder::kFileMagic))
                return failed();
            // The count includes the magic, so it matches the file size used for progress.
            m_bytes += static_cast<int64_t>(AmrNbEncoder::kFileMagic.size());
        }
        if (!writeAll(m_fd, frames))
            return failed();
        m_bytes += static_cast<int64_t>(frames.size());
        return true;
    }
    bool close()
    {
        // Closing when no frame was ever written counts as success. encodeAmr then reports the
        // missing audio through framesEncoded.
        const bool ok = m_fd < 0 || ::close(m_fd) == 0;
        m_fd = -1;
        return ok;
    }
    int64_t bytes() const { return m_bytes; }

private:
    // Reads errno from the open, write or close that just failed. It returns false so that callers
    // can return its result directly.
    bool failed()
    {
        writeErr(m_who + ": cannot write " + m_path + ": " + std::strerror(errno) + "\n");
        return false;
    }

    std::string m_path;
    bool m_overwrite;
    std::string m_who;
    int m_fd = -1;
    int64_t m_bytes = 0;
};

// Decodes the audio with ffmpeg (which writes the video to videoTemp, if
// given) while encoding the AMR-NB frames into amrPath.
int encodeAmr(const AmrJob &job, const std::string &videoTemp, const std::string &amrPath, bool overwrite)
{
    AmrNbEncoder encoder(job.bitRate);
    AmrFileWriter writer(amrPath, overwrite, job.who);
    ProgressReport report(job.hundredths);
    // With no video working file, ffmpeg writes no file of its own, so the report is given our
    // byte count, starting at 0.
    if (videoTemp.empty())
        report.setOwnOutputBytes(0);
    std::string frames;
    FfmpegIo io;
    io.feedInput = job.feedInput;
    // PCM arrives in pieces of any size; the encoder holds back the bytes of a partial frame. A
    // false return reports a write failure to runFfmpeg.
    io.onOutput = [&](std::string_view pcm) {
        frames.clear();
        encoder.feed(pcm, frames);
        // No whole frame yet. Writing nothing here also keeps the file from being created before
        // there are frames.
        if (frames.empty())
            return true;
        const bool ok = writer.write(frames);
        if (videoTemp.empty())
            report.setOwnOutputBytes(writer.bytes());
        return ok;
    };
    const int code = runFfmpeg(job.ffmpeg, job.decodeArguments(videoTemp), report, io, job.who);
    if (code != 0)
        return stoppedCode(code);
    frames.clear();
    encoder.finish(frames);
    // write has already printed the reason, so only the code is returned.
    if (!frames.empty() && !writer.write(frames))
        return 1;
    if (!writer.close())
        return fail(job.who, "cannot write " + amrPath + ": " + std::strerror(errno));
    // Zero frames means no PCM came at all, and in that case the writer never created a file.
    if (encoder.framesEncoded() == 0)
        return fail(job.who, "the input has no audio to encode");
    return 0;
}

}  // namespace

bool isAmrNbCodec(const std::string &codec)
{
    return codec == "libopencore_amrnb" || codec == "amr_nb" || codec == "amrnb" || codec == "libamr_nb";
}

bool amrByDefault(const std::string &format)
{
    return format == "amr" || format == "3gp" || format == "3g2";
}

int nearestAmrRate(const std::string &bitRate)
{
    char *end = nullptr;
    double value = std::strtod(bitRate.c_str(), &end);
    // A text with no number falls back to the highest rate.
    if (end == bitRate.c_str())
        return kAmrRates.back();
    if (*end == 'k' || *end == 'K')
        value *= 1000;
    else if (*end == 'M')
        value *= 1000000;
    // The search starts at the highest rate, and a strict comparison over ascending rates gives
    // ties to the lower rate. For example, "7000" is 300 from 6700 and 400 from 7400, so it gives
    // 6700. "6300" is 400 from both 5900 and 6700, so it gives 5900.
    int best = kAmrRates.back();
    for (int rate : kAmrRates) {
        if (std::abs(rate - value) < std::abs(best - value))
            best = rate;
    }
    return best;
}

std::vector<std::string> amrMuxArguments(const std::string &videoTemp, const std::string &amrTemp,
                                         const std::vector<std::string> &muxOptions, bool overwrite,
                                         const std::string &output)
{
    // Copying our own working files raises only warnings about them.
    std::vector<std::string> args{"-nostdin", "-hide_banner", "-loglevel", "error", "-nostats"};
    if (overwrite)
        args.push_back("-y");
    if (videoTemp.empty()) {
        // Only an AMR track. With video, the video comes from the first input and the audio from
        // the second.
        args.insert(args.end(), {"-i", "file:" + amrTemp, "-map", "0:a"});
    } else {
        args.insert(args.end(), {"-i", "file:" + videoTemp, "-i", "file:" + amrTemp, "-map", "0:v", "-map", "1:a"});
    }
    args.insert(args.end(), {"-c", "copy"});
    args.insert(args.end(), muxOptions.begin(), muxOptions.end());
    // The file: prefix makes ffmpeg read every name as a plain file, even one containing a colon.
    args.push_back("file:" + output);
    return args;
}

int convertAmr(const AmrJob &job)
{
    // An early check for a friendlier message. The O_EXCL open and ffmpeg's own refusal without -y
    // still guard later.
    if (!job.overwrite && fileExists(job.output))
        return fail(job.who, "File '" + job.output + "' already exists. Exiting.");
    try {
        // An .amr output is written directly, with no working files and no mux run.
        if (job.amrFile)
            return encodeAmr(job, {}, job.output, job.overwrite);

        TempFiles temps;
        const std::string videoTemp =
            job.withVideo ? temps.make(job.output, "video", job.videoExtension) : std::string();
        const std::string amrTemp = temps.make(job.output, "audio", "amr");
        if (amrTemp.empty() || (job.withVideo && videoTemp.empty()))
            return fail(job.who, "cannot write working files beside " + job.output + ": " + std::strerror(errno));

        // Overwrite is needed because mkstemps has already created the working files, empty.
        if (const int code = encodeAmr(job, videoTemp, amrTemp, true); code != 0)
            return code;
        // A stop that came after decoding had finished still skips the mux and returns 128 + the
        // signal.
        if (stopSignal() != 0)
            return stoppedCode(1);
        ChildProcess mux;
        std::string error;
        if (!mux.start(job.ffmpeg, amrMuxArguments(videoTemp, amrTemp, job.muxOptions, job.overwrite, job.output), {},
                       error))
            return fail(job.who, error);
        if (const int code = mux.wait(); code != 0)
            return stoppedCode(code);
        // The mux exiting with 0 is not trusted on its own; the output must also exist.
        return fileExists(job.output) ? 0 : fail(job.who, "nothing was written to " + job.output);
    } catch (const std::exception &error) {
        // This catches, among others, the AmrNbEncoder constructor's error when the library cannot
        // be set up.
        return fail(job.who, error.what());
    }
}

}  // namespace tw::encoder
