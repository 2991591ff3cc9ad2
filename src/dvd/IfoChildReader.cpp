#include "IfoChildReader.h"

#include "IfoReport.h"

#include <QProcess>
#include <algorithm>

namespace tw {

namespace {

// Runs the reader to its end; its output, or nothing when it did not end
// well and in time.
std::optional<QByteArray> runReader(const QString &readerProgram, const QStringList &arguments, int timeoutMs)
{
    QProcess child;
    child.setStandardInputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(readerProgram, arguments);
    if (!child.waitForStarted(timeoutMs))
        return std::nullopt;
    if (!child.waitForFinished(timeoutMs)) {
        child.kill();
        child.waitForFinished(-1);
        return std::nullopt;
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    return child.readAllStandardOutput();
}

}  // namespace

std::optional<IfoContents> readIfoInChild(const QString &readerProgram, const QString &ifoPath, int timeoutMs)
{
    const std::optional<QByteArray> report = runReader(readerProgram, {ifoPath}, timeoutMs);
    if (!report)
        return std::nullopt;
    return parseIfoReport(*report);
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

int readTitleSetCountInChild(const QString &readerProgram, const QString &root, int timeoutMs)
{
    const std::optional<QByteArray> output =
        runReader(readerProgram, {QStringLiteral("--title-sets"), root}, timeoutMs);
    if (!output || !output->endsWith('\n'))
        return -1;
    const QByteArray digits = output->chopped(1);
    if (digits.isEmpty() || digits.size() > 2
        || !std::all_of(digits.cbegin(), digits.cend(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return digits.toInt();
}

TitleSetLister childTitleSetLister(const QString &readerProgram)
{
    return [readerProgram](const QString &root) {
        return titleSetIfoPaths(root, readTitleSetCountInChild(readerProgram, root));
    };
}

}  // namespace tw
