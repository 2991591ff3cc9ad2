// SPDX-License-Identifier: GPL-2.0-or-later
#include "MarkerFiles.h"

#include "platform/SafeSave.h"
#include "platform/Utc8Time.h"

#include <QFile>

namespace tw {

MarkerFiles::MarkerFiles(QString folder, const QString &exeName)
{
    const QString base = std::move(folder) + u'/' + baseName(exeName);
    m_report = base + QLatin1String("-ft.dat");
    m_runBefore = base + QLatin1String(".dat");
}

QString MarkerFiles::baseName(const QString &exeName)
{
    if (exeName.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return exeName.chopped(4);
    return exeName;
}

QString MarkerFiles::installTimeText(std::chrono::system_clock::time_point when)
{
    // The stamp's date and clock parts, with the one blank between them that
    // the report has always carried.
    QString text = utc8Stamp(when);
    text.insert(text.size() - 6, u' ');
    return text;
}

bool MarkerFiles::reportOwed() const
{
    return QFile::exists(m_report);
}

bool MarkerFiles::hasRunBefore() const
{
    return QFile::exists(m_runBefore);
}

bool MarkerFiles::createRunBeforeMarker() const
{
    return SafeSave::replace(m_runBefore, {});
}

bool MarkerFiles::writeReportMarker(const QString &installTime) const
{
    return SafeSave::replace(m_report, installTime.toUtf8() + "\r\n");
}

std::optional<QString> MarkerFiles::installTime() const
{
    QFile file(m_report);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One short line is all the file ever holds; a larger file is not ours.
    QByteArray line = file.read(256);
    const qsizetype end = line.indexOf('\n');
    if (end >= 0)
        line.truncate(end);
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

void MarkerFiles::removeReportMarker() const
{
    QFile::remove(m_report);
}

}  // namespace tw
