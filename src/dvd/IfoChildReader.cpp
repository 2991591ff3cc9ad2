#include "IfoChildReader.h"

#include "IfoReport.h"

#include <QProcess>

namespace tw {

std::optional<IfoContents> readIfoInChild(const QString &readerProgram, const QString &ifoPath, int timeoutMs)
{
    QProcess child;
    child.setStandardInputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(readerProgram, {ifoPath});
    if (!child.waitForStarted(timeoutMs))
        return std::nullopt;
    if (!child.waitForFinished(timeoutMs)) {
        child.kill();
        child.waitForFinished(-1);
        return std::nullopt;
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    return parseIfoReport(child.readAllStandardOutput());
}

IfoOpener childIfoOpener(const QString &readerProgram)
{
    return [readerProgram](const QString &ifoPath) -> std::optional<IfoFile> {
        std::optional<IfoContents> contents = readIfoInChild(readerProgram, ifoPath);
        if (!contents)
            return std::nullopt;
        return IfoFile(std::move(*contents));
    };
}

}  // namespace tw
