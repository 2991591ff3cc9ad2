// SPDX-License-Identifier: GPL-2.0-or-later
#include "Terminal.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tw::encoder {

bool writeAll(int fd, std::string_view bytes)
{
    // This loops over partial writes and retries on EINTR. Any other error returns false with the
    // rest unwritten.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

void writeOut(std::string_view text)
{
    writeAll(STDOUT_FILENO, text);
}

void writeErr(std::string_view text)
{
    writeAll(STDERR_FILENO, text);
}

void ensureStandardDescriptors()
{
    // F_GETFD fails with EBADF only for a closed descriptor. open returns the lowest free number,
    // which is normally that same fd, so dup2 is needed only when it is not.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (opened >= 0 && opened != fd) {
                ::dup2(opened, fd);
                ::close(opened);
            }
        }
    }
}

}  // namespace tw::encoder
