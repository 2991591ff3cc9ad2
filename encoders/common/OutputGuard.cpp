// SPDX-License-Identifier: GPL-2.0-or-later
#include "OutputGuard.h"

#include "ChildProcess.h"

#include <unistd.h>

namespace tw::encoder {

namespace {

bool changed(const struct stat &before, const struct stat &now)
{
    return before.st_dev != now.st_dev || before.st_ino != now.st_ino || before.st_size != now.st_size
        || before.st_mtim.tv_sec != now.st_mtim.tv_sec || before.st_mtim.tv_nsec != now.st_mtim.tv_nsec;
}

}  // namespace

OutputGuard::OutputGuard(std::string output) : m_output(std::move(output))
{
    m_existed = ::stat(m_output.c_str(), &m_before) == 0;
}

int OutputGuard::settle(int exitCode) const
{
    if (exitCode == 0)
        return exitCode;
    struct stat now { };
    if (::lstat(m_output.c_str(), &now) != 0 || !S_ISREG(now.st_mode))
        return exitCode;
    // An empty file there is the caller's claim on the name, which holds
    // nothing; left behind by a run that never began writing, it would only
    // push the next run's output to another name.
    if (m_existed && !changed(m_before, now) && now.st_size > 0)
        return exitCode;
    if (stopSignal() != 0 && opensAsMedia(findProgram("ffmpeg", "TARNWICK_FFMPEG"), m_output))
        return exitCode;
    ::unlink(m_output.c_str());
    return exitCode;
}

bool opensAsMedia(const std::string &ffmpeg, const std::string &path)
{
    if (ffmpeg.empty())
        return false;
    ChildProcess check;
    std::string error;
    // A stream copy of the first moment reads the container's index and a
    // packet of every stream, and decodes nothing.
    const std::vector<std::string> args{"-nostdin", "-hide_banner", "-v", "quiet", "-i", "file:" + path, "-map", "0",
                                        "-c",       "copy",         "-t", "0.1",   "-f", "null",         "-"};
    if (!check.start(ffmpeg, args, {.tidyUp = true}, error))
        return false;
    return check.wait() == 0;
}

bool fileExists(const std::string &path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0;
}

bool sameFile(const std::string &a, const std::string &b)
{
    struct stat first { };
    struct stat second { };
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

}  // namespace tw::encoder
