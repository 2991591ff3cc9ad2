// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "ConsoleLine.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace tw {

enum class ProcessPriority { Normal, Idle };

// What a child gets should this program die without stopping it (killed by
// SIGKILL, or a crash): it is killed, or, for an encoder that must close its
// output so that a player opens it, asked to stop as stop() asks.
enum class WhenOrphaned { Killed, AskedToStop };

// How a child run ended, as the callers need to know it.
enum class ProcessEnd {
    Exited,  // ran to its end; exitCode() tells how it went
    Crashed,  // died of a signal it did not ask for
    Stopped,  // stopped by stop()
    FailedToStart,  // missing or not executable
};

// One child program with its console: started from an argument vector (never
// through a shell), stdout and stderr merged, its console line reported after
// each line feed and after each read, and its end reported; all signals arrive
// on the thread that owns the object. The child leads a process group of its
// own, so stop() ends it together with every program it started, and the
// kernel ends it should this program die first. The program's children run
// through this class (the desktop's URL opener aside), also one that answers
// on its standard output (keepOutput) or talks with the program over its
// pipes (streamOutput).
class ConsoleProcess : public QObject {
    Q_OBJECT
public:
    // How long a stopped child may take to clean up before it is killed: an
    // encoder gives its ffmpeg up to 8 s to finish its output (flush the
    // encoder's delayed frames, write the index, on a busy machine at idle
    // priority), checks it for up to 2 s and removes its working files.
    static constexpr int kStopGraceMs = 12000;

    explicit ConsoleProcess(QObject *parent = nullptr);
    // A child still running is asked to end and given the grace time, here
    // with the thread blocked: nothing is left to show its end.
    ~ConsoleProcess() override;

    void start(const QString &program, const QStringList &arguments, const QString &workingFolder,
               ProcessPriority priority, WhenOrphaned whenOrphaned = WhenOrphaned::Killed);
    // For a child that answers on its standard output rather than talking on
    // a console: from the next start on, the output is kept as it comes (read
    // it with output() once the child has ended) instead of being reported
    // line by line, and the standard error goes nowhere. A child that writes
    // more than `limit` bytes is stopped.
    void keepOutput(qint64 limit);
    const QByteArray &output() const { return m_output; }
    // For a child that talks with this program over its pipes: from the next
    // start on, its standard input takes what write() gives, its standard
    // output is reported as it comes (outputRead) instead of line by line,
    // and its standard error goes nowhere.
    void streamOutput();
    // Bytes for the standard input of a child started after streamOutput();
    // they wait in order while it is starting.
    void write(const QByteArray &bytes);
    // Asks the child and everything it started to end (SIGTERM to the group)
    // and kills the group (SIGKILL) if the child has not ended within
    // kStopGraceMs; returns at once. No further line reports follow;
    // ended(ProcessEnd::Stopped) is emitted when the child is gone.
    void stop();

    // Ends the child and everything it started at once (SIGKILL to the
    // group), for a child that has nothing to clean up; returns at once. No
    // further reports follow; ended(ProcessEnd::Stopped) is emitted when the
    // child is gone.
    void kill();

    // Blocks until a stopped child is gone, killing it when its grace runs
    // out; for an owner that goes away and has no event loop left.
    void waitForStop();

    bool isRunning() const;
    // The child outlived its grace and was killed: what it was writing is
    // unfinished.
    bool wasKilled() const { return m_killed; }
    qint64 pid() const;
    int exitCode() const { return m_exitCode; }

signals:
    void lineReported(const QString &line);
    void outputRead(const QByteArray &bytes);
    void ended(tw::ProcessEnd how);

private:
    // Where the child's standard output goes.
    enum class OutputUse { Console, Kept, Streamed };

    void separateOutput(OutputUse use);
    void readOutput();
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onError(QProcess::ProcessError error);
    void signalGroup(int signal);
    void killGroup();

    QProcess m_process;
    ConsoleLine m_console;
    QTimer m_killTimer;
    qint64 m_groupId = 0;
    int m_exitCode = 0;
    OutputUse m_outputUse = OutputUse::Console;
    qint64 m_outputLimit = -1;
    QByteArray m_output;
    bool m_stopping = false;
    bool m_killed = false;
    bool m_endReported = true;
};

}  // namespace tw
