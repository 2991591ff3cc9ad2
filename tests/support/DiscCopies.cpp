// SPDX-License-Identifier: GPL-2.0-or-later
#include "DiscCopies.h"

#include <QDir>
#include <QFile>
#include <functional>

namespace tw::test {

namespace {

constexpr qsizetype kSector = 2048;

// Copies the VIDEO_TS files, letting `change` edit each file's bytes.
QString copyDisc(const QString &disc, const QString &copy,
                 const std::function<void(const QString &name, QByteArray &bytes)> &change)
{
    const QDir from(disc + "/VIDEO_TS");
    if (!QDir().mkpath(copy + "/VIDEO_TS"))
        return {};
    for (const QString &name : from.entryList(QDir::Files)) {
        QFile file(from.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QByteArray bytes = file.readAll();
        change(name, bytes);
        QFile out(copy + "/VIDEO_TS/" + name);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return {};
    }
    return copy;
}

}  // namespace

QString scrambledCopy(const QString &disc, const QString &copy)
{
    return copyDisc(disc, copy, [](const QString &name, QByteArray &bytes) {
        // VTS_nn_m.VOB with m from 1: the titles, not the menus.
        if (!name.startsWith("VTS_") || !name.endsWith(".VOB") || name.at(7) == u'0')
            return;
        for (qsizetype sector = 0; sector + kSector <= bytes.size(); sector += kSector) {
            auto *pack = reinterpret_cast<unsigned char *>(bytes.data() + sector);
            const int at = 14 + (pack[13] & 0x07);
            // A video packet right after the pack header: the first flags
            // byte of its PES header carries the scrambling control bits.
            if (pack[at] == 0 && pack[at + 1] == 0 && pack[at + 2] == 1 && pack[at + 3] == 0xE0)
                pack[at + 6] |= 0x10;
        }
    });
}

QString damagedSetCopy(const QString &disc, const QString &copy, int titleSet)
{
    const QString prefix = QStringLiteral("VTS_%1_0.").arg(titleSet, 2, 10, QLatin1Char('0'));
    return copyDisc(disc, copy, [&prefix](const QString &name, QByteArray &bytes) {
        if (name.startsWith(prefix) && bytes.size() > 0x0b)
            bytes.replace(0x0a, 2, "\xff\xff", 2);
    });
}

}  // namespace tw::test
