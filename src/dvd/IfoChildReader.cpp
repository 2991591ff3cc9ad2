// SPDX-License-Identifier: GPL-2.0-or-later
#include "IfoChildReader.h"

#include "IfoReport.h"
#include "platform/ConsoleProcess.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>

namespace tw {

namespace {

// Runs the reader and waits for its end in an event loop of its own.
std::optional<QByteArray> runAndWait(const QString &readerProgram, const std::function<void(IfoChildRun &)> &start)
{
    IfoChildRun run(readerProgram);
    QEventLoop loop;
    // Connected before the run starts, so an end signalled during start() still quits the loop.
    QObject::connect(&run, &IfoChildRun::ended, &loop, &QEventLoop::quit);
    start(run);
    // A child that ended already inside start() (e.g. one that could not start) has released
    // m_child, so the loop is skipped instead of waiting for a signal that already came.
    if (run.isRunning())
        loop.exec();
    // The ended child's object was handed to deleteLater; a caller without an
    // event loop of its own would never see it go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return run.answer();
}

}  // namespace

IfoChildRun::IfoChildRun(QString readerProgram, QObject *parent) : QObject(parent), m_program(std::move(readerProgram))
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        // Stops the child rather than ending the run here, so the answer is still reported by the
        // ended handler set up in run().
        if (m_child)
            m_child->stop();
    });
}

IfoChildRun::~IfoChildRun() = default;

void IfoChildRun::readIfo(const QString &ifoPath, int timeoutMs)
{
    run({ifoPath}, timeoutMs);
}

void IfoChildRun::countTitleSets(const QString &root, int timeoutMs)
{
    run({QStringLiteral("--title-sets"), root}, timeoutMs);
}

void IfoChildRun::run(const QStringList &arguments, int timeoutMs)
{
    // Any earlier child is cancelled first, so its late end cannot overwrite this run's answer or
    // emit ended() for it.
    cancel();
    m_answer.reset();
    m_readerMissing = false;
    m_child = std::make_unique<ConsoleProcess>();
    // The output kept is capped at the report size the parser accepts.
    m_child->keepOutput(kMaxIfoReportBytes);
    // The raw pointer is captured because m_child is released inside the handler and the lambda
    // must still read the exit code and output.
    ConsoleProcess *child = m_child.get();
    connect(child, &ConsoleProcess::ended, this, [this, child](ProcessEnd how) {
        m_timeout.stop();
        // Only a normal exit with code 0 counts; a crash, a timeout stop or a nonzero exit leaves
        // the answer empty.
        if (how == ProcessEnd::Exited && child->exitCode() == 0)
            m_answer = child->output();
        m_readerMissing = how == ProcessEnd::FailedToStart;
        // The process object goes once its signal has been delivered.
        m_child.release()->deleteLater();
        emit ended();
    });
    // The timer starts before the child so that a child that hangs while starting is still
    // stopped.
    m_timeout.start(timeoutMs);
    child->start(m_program, arguments, QString(), ProcessPriority::Normal);
}

void IfoChildRun::cancel()
{
    m_timeout.stop();
    if (!m_child)
        return;
    // Disconnecting first means a cancelled run never emits ended() and never sets an answer.
    m_child->disconnect(this);
    m_child->stop();
    // A stopped child is given its grace and then killed by its own object,
    // which goes once the child has.
    ConsoleProcess *child = m_child.release();
    // Reparenting to this keeps the still-running child owned somewhere after the release, so it
    // is deleted with the run at the latest.
    child->setParent(this);
    if (child->isRunning())
        connect(child, &ConsoleProcess::ended, child, &QObject::deleteLater);
    else
        child->deleteLater();
}

bool IfoChildRun::isRunning() const
{
    return m_child != nullptr;
}

std::optional<IfoContents> ifoContentsOf(const std::optional<QByteArray> &answer)
{
    if (!answer)
        return std::nullopt;
    return parseIfoReport(*answer);
}

int titleSetCountOf(const std::optional<QByteArray> &answer)
{
    if (!answer || !answer->endsWith('\n'))
        return -1;
    // The answer must be one or two digits and a newline: "12\n" gives 12, while "123\n", "\n" or
    // "1 \n" give -1.
    const QByteArray digits = answer->chopped(1);
    if (digits.isEmpty() || digits.size() > 2
        || !std::all_of(digits.cbegin(), digits.cend(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return digits.toInt();
}

std::optional<IfoContents> readIfoInChild(const QString &readerProgram, const QString &ifoPath, int timeoutMs)
{
    return ifoContentsOf(runAndWait(readerProgram, [&](IfoChildRun &run) { run.readIfo(ifoPath, timeoutMs); }));
}

IfoOpener childIfoOpener(const QString &readerProgram)
{
    return [readerProgram](const QString &ifoPath) -> std::optional<IfoFile> {
        std::optional<IfoContents> contents = readIfoInChild(readerProgram, ifoPath);
        if (!contents)
            return std::nullopt;
        // The child's report is wrapped like ifoOpen's result, so callers cannot tell which way
        // the IFO was read.
        return IfoFile(std::move(*contents));
    };
}

int readTitleSetCountInChild(const QString &readerProgram, const QString &root, int timeoutMs)
{
    return titleSetCountOf(runAndWait(readerProgram, [&](IfoChildRun &run) { run.countTitleSets(root, timeoutMs); }));
}

TitleSetLister childTitleSetLister(const QString &readerProgram)
{
    return [readerProgram](const QString &root) {
        // The count read in the child is turned into paths here, in the caller's process.
        return titleSetIfoPaths(root, readTitleSetCountInChild(readerProgram, root));
    };
}

}  // namespace tw
