// SPDX-License-Identifier: GPL-2.0-or-later
#include "ConversionLog.h"

#include "platform/ConversionLogFile.h"
#include "platform/SafeSave.h"

namespace tw {

bool ConversionLog::enabled() const
{
    // Logging is on unless m_path equals the ConversionLogFile::kNoFile marker, which start() also
    // writes into m_path to switch logging off.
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

// Both helpers only forward to ConversionLogFile's scrambled and unscrambled.
QByteArray ConversionLog::scramble(QByteArray bytes)
{
    return ConversionLogFile::scrambled(std::move(bytes));
}

QByteArray ConversionLog::unscramble(QByteArray bytes)
{
    return ConversionLogFile::unscrambled(std::move(bytes));
}

}  // namespace tw
