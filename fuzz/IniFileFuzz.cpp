// SPDX-License-Identifier: GPL-2.0-or-later
// INI files: every settings and data file of the program, some edited by hand.
#include "FuzzInput.h"
#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = tw::fuzz::scratchFolder() + QStringLiteral("/fuzz.ini");
    tw::fuzz::writeFile(path, tw::fuzz::bytes(data, size));
    tw::IniFile ini(path);
    for (const QString &section : {QStringLiteral("profiles"), QStringLiteral("output"), QStringLiteral("")}) {
        for (const QString &key : ini.sectionKeys(section)) {
            ini.readString(section, key);
            ini.readInt(section, key, 0);
        }
    }
    tw::IniFile::parseInt(tw::fuzz::text(data, size));

    // A write changes its own line only and reads back as written.
    {
        tw::IniFile::Batch batch(ini);
        ini.writeString(QStringLiteral("profiles"), QStringLiteral("selcetsubindex"), QStringLiteral("36"));
        ini.writeInt(QStringLiteral("new section"), QStringLiteral("key"), -7);
    }
    if (ini.readInt(QStringLiteral("new section"), QStringLiteral("key"), 0) != -7)
        __builtin_trap();
    return 0;
}
