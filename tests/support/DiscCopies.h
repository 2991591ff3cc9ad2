// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace tw::test {

// Copies of a generated DVD folder, changed as a broken or encrypted disc
// would be; each returns `copy`, or empty when it cannot be made.

// The title VOB files' video packets marked scrambled, as an encrypted disc
// reads without decryption.
QString scrambledCopy(const QString &disc, const QString &copy);

// Bytes 0x0a-0x0b of title set `titleSet`'s IFO file and of its backup
// overwritten.
QString damagedSetCopy(const QString &disc, const QString &copy, int titleSet);

}  // namespace tw::test
