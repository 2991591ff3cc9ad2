#include "Conversion.h"

#include "AmrNbEncoder.h"
#include "ChildProcess.h"
#include "Probe.h"
#include "ProbeReport.h"
#include "ProgressReport.h"
#include "Terminal.h"

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::encoder {

namespace {

// ffmpeg writes its progress blocks to this descriptor of its own.
constexpr int kProgressFd = 3;

bool exists(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

int fail(const std::string &message)
{
    writeErr("register.dat: " + message + "\n");
    return 1;
}

// Removes the working files of a run however it ends (short of SIGKILL).
class TempFiles {
public:
    TempFiles() = default;
    TempFiles(const TempFiles &) = delete;
    TempFiles &operator=(const TempFiles &) = delete;
    ~TempFiles()
    {
        for (const std::string &path : m_paths)
            ::unlink(path.c_str());
    }

    // A new empty file beside the output: <output>.<role>-XXXXXX.<extension>.
    std::string make(const std::string &output, const std::string &role, const std::string &extension)
    {
        std::string pattern = output + "." + role + "-XXXXXX." + extension;
        const int fd = ::mkstemps(pattern.data(), static_cast<int>(extension.size() + 1));
        if (fd < 0)
            return {};
        ::close(fd);
        m_paths.push_back(pattern);
        return pattern;
    }

private:
    std::vector<std::string> m_paths;
};

// Runs one ffmpeg, printing its progress; PCM on its standard output, if it
// writes any, goes to onPcm (which returns false to give up).
int pump(const std::string &ffmpeg, const std::vector<std::string> &args, ProgressReport &report,
         const std::function<bool(std::string_view)> &onPcm = {})
{
    ChildProcess child;
    std::string error;
    if (!child.start(ffmpeg, args, {.captureStdout = bool(onPcm), .extraFd = kProgressFd}, error))
        return fail(error);
    int progress = child.extraFd();
    int pcm = child.stdoutFd();
    std::string buffer(1 << 16, '\0');
    bool gaveUp = false;
    while (progress >= 0 || pcm >= 0) {
        pollfd fds[2] {{progress, POLLIN, 0}, {pcm, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (pollfd &entry : fds) {
            if (entry.fd < 0 || !(entry.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t got = ::read(entry.fd, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            const std::string_view bytes(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0);
            if (got <= 0) {
                child.closeRead(entry.fd == progress ? progress : pcm);
            } else if (entry.fd == progress) {
                writeOut(report.feed(bytes));
            } else if (!gaveUp && !onPcm(bytes)) {
                gaveUp = true;
                child.terminate();
            }
        }
    }
    const int code = child.wait();
    writeOut(report.finish());
    return gaveUp && code == 0 ? 1 : code;
}

int stoppedCode(int code)
{
    return stopSignal() != 0 ? 128 + stopSignal() : code;
}

int checkWritten(const Request &request, const ProgressReport &report)
{
    if (!exists(request.output) || !report.sawOutput())
        return fail("nothing was encoded into " + request.output);
    return 0;
}

// AMR frames into a file of our own, opened when the first frames are ready
// so that a run that fails early leaves nothing behind.
class AmrFileWriter {
public:
    AmrFileWriter(std::string path, bool overwrite) : m_path(std::move(path)), m_overwrite(overwrite) {}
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
            const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (m_overwrite ? O_TRUNC : O_EXCL);
            m_fd = ::open(m_path.c_str(), flags, 0644);
            if (m_fd < 0) {
                writeErr("register.dat: cannot write " + m_path + ": " + std::strerror(errno) + "\n");
                return false;
            }
            if (!writeAll(m_fd, AmrNbEncoder::kFileMagic))
                return false;
            m_bytes += AmrNbEncoder::kFileMagic.size();
        }
        if (!writeAll(m_fd, frames)) {
            writeErr("register.dat: cannot write " + m_path + ": " + std::strerror(errno) + "\n");
            return false;
        }
        m_bytes += frames.size();
        return true;
    }
    bool close()
    {
        const bool ok = m_fd < 0 || ::close(m_fd) == 0;
        m_fd = -1;
        return ok;
    }
    int64_t bytes() const { return m_bytes; }

private:
    std::string m_path;
    bool m_overwrite;
    int m_fd = -1;
    int64_t m_bytes = 0;
};

// Decodes the input's audio with ffmpeg (and writes its video to videoTemp,
// if given) while encoding the AMR-NB frames into amrPath.
int encodeAmr(const std::string &ffmpeg, const Request &request, const std::string &videoTemp,
              const std::string &amrPath, bool overwrite)
{
    AmrNbEncoder encoder(request.amrBitRate);
    AmrFileWriter writer(amrPath, overwrite);
    ProgressReport report;
    if (videoTemp.empty())
        report.setOwnOutputBytes(0);
    std::string frames;
    const int code = pump(ffmpeg, amrDecodeArguments(request, kProgressFd, videoTemp), report,
                          [&](std::string_view pcm) {
                              frames.clear();
                              encoder.feed(pcm, frames);
                              if (frames.empty())
                                  return true;
                              const bool ok = writer.write(frames);
                              if (videoTemp.empty())
                                  report.setOwnOutputBytes(writer.bytes());
                              return ok;
                          });
    if (code != 0)
        return stoppedCode(code);
    frames.clear();
    encoder.finish(frames);
    if (!frames.empty() && !writer.write(frames))
        return 1;
    if (!writer.close())
        return fail("cannot write " + amrPath);
    if (encoder.framesEncoded() == 0)
        return fail("the input has no audio to encode");
    return 0;
}

int convertAmrFile(const std::string &ffmpeg, const Request &request)
{
    if (!request.overwrite() && exists(request.output))
        return fail("File '" + request.output + "' already exists. Exiting.");
    return encodeAmr(ffmpeg, request, {}, request.output, request.overwrite());
}

// ffmpeg writes the video and decodes the audio in one run; the AMR track is
// encoded here on the way, and a quick second run copies both into the
// output container.
int convertAmrContainer(const std::string &ffmpeg, const Request &request)
{
    if (!request.overwrite() && exists(request.output))
        return fail("File '" + request.output + "' already exists. Exiting.");
    bool withVideo = false;
    if (!request.videoDisabled()) {
        const std::string ffprobe = findProgram("ffprobe", "TARNWICK_FFPROBE");
        if (ffprobe.empty())
            return fail("ffprobe was not found");
        const std::optional<QJsonObject> description = probeInput(ffprobe, request.input());
        if (!description)
            return 1;
        withVideo = hasVideo(*description);
    }
    TempFiles temps;
    const std::string extension = lowerExtension(request.output);
    const std::string videoTemp =
        withVideo ? temps.make(request.output, "video", extension.empty() ? request.format : extension) : "";
    const std::string amrTemp = temps.make(request.output, "audio", "amr");
    if (amrTemp.empty() || (withVideo && videoTemp.empty()))
        return fail("cannot write working files beside " + request.output + ": " + std::strerror(errno));

    if (const int code = encodeAmr(ffmpeg, request, videoTemp, amrTemp, true); code != 0)
        return code;
    if (stopSignal() != 0)
        return stoppedCode(1);
    ChildProcess mux;
    std::string error;
    if (!mux.start(ffmpeg, amrMuxArguments(request, videoTemp, amrTemp), {}, error))
        return fail(error);
    if (const int code = mux.wait(); code != 0)
        return stoppedCode(code);
    return exists(request.output) ? 0 : fail("nothing was written to " + request.output);
}

}  // namespace

int runConversion(const Request &request)
{
    const std::string ffmpeg = findProgram("ffmpeg", "TARNWICK_FFMPEG");
    if (ffmpeg.empty())
        return fail("ffmpeg was not found");
    try {
        switch (request.kind) {
        case OutputKind::AmrFile:
            return convertAmrFile(ffmpeg, request);
        case OutputKind::AmrContainer:
            return convertAmrContainer(ffmpeg, request);
        case OutputKind::Media:
        case OutputKind::Picture:
            break;
        }
    } catch (const std::exception &error) {
        return fail(error.what());
    }
    ProgressReport report;
    const int code = pump(ffmpeg, mediaArguments(request, kProgressFd), report);
    if (code != 0)
        return stoppedCode(code);
    return checkWritten(request, report);
}

}  // namespace tw::encoder
