#include "ConversionLog.h"

#include "platform/ConversionLog.h"
#include "platform/SafeSave.h"

namespace tw {

bool ConversionLog::enabled() const
{
    return m_path != QLatin1String(ConversionLogFile::kNoFile);
}

void ConversionLog::start()
{
    if (enabled() && !SafeSave::replace(m_path, {}, nullptr, SafeSave::Access::OwnerOnly))
        m_path = QLatin1String(ConversionLogFile::kNoFile);
}

void ConversionLog::append(const QString &text)
{
    if (enabled())
        SafeSave::append(m_path, scramble(text.toUtf8()));
}

QByteArray ConversionLog::scramble(QByteArray bytes)
{
    for (char &b : bytes)
        b = static_cast<char>((static_cast<unsigned char>(b) + 100) % 256);
    return bytes;
}

QByteArray ConversionLog::unscramble(QByteArray bytes)
{
    for (char &b : bytes)
        b = static_cast<char>((static_cast<unsigned char>(b) + 156) % 256);
    return bytes;
}

}  // namespace tw
