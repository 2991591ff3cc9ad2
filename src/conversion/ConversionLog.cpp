#include "ConversionLog.h"

#include "platform/ConversionLog.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace tw {

namespace {

bool writeAll(const QString &path, const QByteArray &bytes, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | flags, 0600);
    if (fd < 0)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
    return done == bytes.size();
}

}  // namespace

bool ConversionLog::enabled() const
{
    return m_path != QLatin1String(ConversionLogFile::kNoFile);
}

void ConversionLog::start()
{
    if (enabled() && !writeAll(m_path, {}, O_TRUNC))
        m_path = QLatin1String(ConversionLogFile::kNoFile);
}

void ConversionLog::append(const QString &text)
{
    if (enabled())
        writeAll(m_path, scramble(text.toUtf8()), O_APPEND);
}

QByteArray ConversionLog::scramble(QByteArray bytes)
{
    return ConversionLogFile::scrambled(std::move(bytes));
}

QByteArray ConversionLog::unscramble(QByteArray bytes)
{
    return ConversionLogFile::unscrambled(std::move(bytes));
}

}  // namespace tw
