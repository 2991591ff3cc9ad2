// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unistd.h>
#include <vector>

// What the fuzz targets share: the input as Qt and standard types, and a
// folder of the process's own for targets whose parser reads a file.
namespace tw::fuzz {

inline QByteArray bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Outside text arrives as UTF-8 or as anything else; both are tried.
inline QString text(const std::uint8_t *data, std::size_t size)
{
    return QString::fromUtf8(bytes(data, size));
}

// An argument vector: the input split at NUL bytes.
inline std::vector<std::string> words(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::string> result;
    const QList<QByteArray> parts = bytes(data, size).split('\0');
    for (const QByteArray &part : parts)
        result.push_back(part.toStdString());
    return result;
}

inline QStringList qwords(const std::uint8_t *data, std::size_t size)
{
    QStringList result;
    for (const std::string &word : words(data, size))
        result.append(QString::fromStdString(word));
    return result;
}

// A folder in memory-backed storage where it exists, removed at exit.
inline const QString &scratchFolder()
{
    static const struct Folder {
        QString path;
        Folder()
        {
            const QString base =
                QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
            path = base + QStringLiteral("/tw-fuzz-%1").arg(::getpid());
            QDir().mkpath(path);
        }
        ~Folder() { QDir(path).removeRecursively(); }
    } folder;
    return folder.path;
}

inline bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

}  // namespace tw::fuzz
