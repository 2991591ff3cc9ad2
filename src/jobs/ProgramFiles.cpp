// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProgramFiles.h"

#include "platform/IniFile.h"
#include "platform/LanguageText.h"

#include <QDir>
#include <QFileInfo>

namespace tw {

bool isProgramMissing(const QString &path)
{
    const QFileInfo info(path);
    // A directory, or a file without execute permission, counts as missing.
    return !info.isFile() || !info.isExecutable();
}

bool isDataFileMissing(const QString &path)
{
    const QFileInfo info(path);
    return !info.isFile() || !info.isReadable();
}

// The path is shown with native separators, on its own line under the translated text.
QString missingFileMessage(const IniFile *langIni, const QString &path)
{
    const QString key = QStringLiteral("The program file cannot be found, please install again.");
    return uiText(langIni, QStringLiteral("MessageDlg"), key) + u'\n' + QDir::toNativeSeparators(path);
}

}  // namespace tw
