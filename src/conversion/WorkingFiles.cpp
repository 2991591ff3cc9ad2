// SPDX-License-Identifier: GPL-2.0-or-later
#include "WorkingFiles.h"

#include "WorkingFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tw {

bool isWorkingFileOf(const QString &fileName, const QString &outputName)
{
    // The stem is computed on the encoded file name and decoded back; a dot must follow it.
    const QString stem = QFile::decodeName(working::stem(QFile::encodeName(outputName).toStdString()).c_str()) + u'.';
    if (outputName.isEmpty() || !fileName.startsWith(stem))
        return false;
    // After the stem only "video-" or "audio-" with six letters or digits may follow, then a
    // single extension, which must be amr for audio.
    static const QRegularExpression rest(
        QStringLiteral("^(video-[A-Za-z0-9]{6}\\.[^./]+|audio-[A-Za-z0-9]{6}\\.amr)$"));
    return rest.match(fileName.mid(stem.size())).hasMatch();
}

void removeWorkingFiles(const QString &outputPath)
{
    const QFileInfo output(outputPath);
    const QDir folder = output.absoluteDir();
    const QFileInfoList entries =
        folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // Symbolic links are left alone, and only files directly in the output's folder are
        // examined.
        if (!entry.isSymLink() && isWorkingFileOf(entry.fileName(), output.fileName()))
            QFile::remove(entry.absoluteFilePath());
    }
}

}  // namespace tw
