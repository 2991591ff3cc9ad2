// SPDX-License-Identifier: GPL-2.0-or-later
#include "EncoderRun.h"

#include "TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace tw::test {

QString encoderPath()
{
    // The encoder program lives in the test application folder that appFolder() reports.
    return appFolder() + QLatin1String("/register.dat");
}

EncoderResult runEncoder(const QStringList &args, const QString &workingFolder, const QProcessEnvironment &environment)
{
    QProcess process;
    // With merged channels, output holds stdout and stderr interleaved in the order the program
    // wrote them.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment);
    // An empty folder leaves the child in the test's own working directory.
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(encoderPath(), args);
    // The wait is capped at 120 s and its result is ignored, so a run that goes past the cap is
    // reported with whatever output exists by then.
    process.waitForFinished(120000);
    EncoderResult result;
    result.output = process.readAll();
    // A crash is reported as exit code -1 rather than as whatever exitCode() holds.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

QJsonObject ffprobe(const QString &path)
{
    QProcess process;
    // The "file:" prefix makes ffprobe take the path as a plain file, even if it contains a colon.
    // The options ask for JSON with the format and every stream.
    process.start(QStringLiteral("ffprobe"),
                  {"-v", "error", "-print_format", "json", "-show_format", "-show_streams", "file:" + path});
    process.waitForFinished(30000);
    // Empty or unparsable output gives an empty object.
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

bool playable(const QString &path)
{
    const QJsonObject description = ffprobe(path);
    // ffprobe writes the duration as a JSON string; a missing duration converts to 0, which counts
    // as not playable.
    return !streamOf(description, "video").isEmpty()
        && description.value("format").toObject().value("duration").toString().toDouble() > 0;
}

QJsonObject streamOf(const QJsonObject &description, const QString &type)
{
    // The first stream whose codec_type equals type is returned; with none, the result is an empty
    // object.
    for (const QJsonValue &stream : description.value("streams").toArray()) {
        if (stream.toObject().value("codec_type").toString() == type)
            return stream.toObject();
    }
    return {};
}

QList<qint64> childrenOf(qint64 pid)
{
    // This is the Linux /proc list of the children of the main thread, whose task id equals pid.
    // If it cannot be read, the result is an empty list.
    QFile file(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    QList<qint64> children;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &id : file.readAll().split(' ')) {
            // The ids are separated by spaces, and the trailing space leaves an empty piece, which
            // is skipped here.
            if (!id.trimmed().isEmpty())
                children.append(id.trimmed().toLongLong());
        }
    }
    return children;
}

}  // namespace tw::test
