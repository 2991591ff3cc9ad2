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
    if (exitCode == 0 || stopSignal() != 0)
        return exitCode;
    struct stat now { };
    if (::lstat(m_output.c_str(), &now) != 0 || !S_ISREG(now.st_mode))
        return exitCode;
    if (!m_existed || changed(m_before, now))
        ::unlink(m_output.c_str());
    return exitCode;
}

bool sameFile(const std::string &a, const std::string &b)
{
    struct stat first { };
    struct stat second { };
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

}  // namespace tw::encoder
