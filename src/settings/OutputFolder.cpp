// SPDX-License-Identifier: GPL-2.0-or-later
#include "OutputFolder.h"

#include "jobs/UserPrompts.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace tw {

namespace {

bool nonZeroInt(const QString &text)
{
    const auto value = IniFile::parseInt(text);
    return value && *value != 0;
}

}  // namespace

QString absoluteOutputFolder(const QString &typed)
{
    if (typed.isEmpty())
        return typed;
    QString folder = typed;
    if (folder == u'~' || folder.startsWith(QLatin1String("~/")))
        folder.remove(0, 1).prepend(QDir::homePath());
    folder = QDir::cleanPath(QDir(QDir::homePath()).absoluteFilePath(folder));
    // The runner adds the separator before a file name; one that was typed stays.
    return typed.endsWith(u'/') && !folder.endsWith(u'/') ? folder + u'/' : folder;
}

QString acceptOutputFolder(const QString &typed, QString &outputFolder, UserPrompts &prompts)
{
    const QString folder = absoluteOutputFolder(typed);
    // An empty text names no folder; the current one would be taken silently.
    // Every missing level is made: the default folder lies in ~/Videos, which
    // a new account may not have.
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        prompts.information(QStringLiteral("Unable to create the directory."));
        return outputFolder;
    }
    outputFolder = folder;
    return folder;
}

int frameSizeWarnings(const QString &sizeText)
{
    int warnings = 0;
    const qsizetype x = sizeText.indexOf(u'x');
    if (x < 0 || !nonZeroInt(sizeText.left(x)))
        ++warnings;
    QString height;
    if (x >= 0) {
        const qsizetype paren = sizeText.indexOf(u'(', x + 1);
        height = sizeText.mid(x + 1, paren < 0 ? -1 : paren - x - 1);
    }
    if (!nonZeroInt(height))
        ++warnings;
    return warnings;
}

QString frameSizeWarningText(const IniFile *langIni)
{
    const QString sentence =
        QStringLiteral("Invalid height or width, please input again or select from the pull-down menu.");
    return langIni ? langIni->readString(QStringLiteral("MessageDlg"), sentence, sentence) : sentence;
}

}  // namespace tw
