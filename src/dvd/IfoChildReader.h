// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "DvdDisc.h"
#include "IfoFile.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

namespace tw {

class ConsoleProcess;

// How long the IFO reader program may take over one IFO file; a drive that
// has to spin up takes seconds, a reader that hangs on a damaged disc forever.
inline constexpr int kIfoReadTimeoutMs = 30000;

// One run of the IFO reader program (ifo-reader in the program folder) that
// nobody waits for: its answer comes through the event loop, so that a window
// goes on painting and answering while a slow drive or a damaged disc keeps
// the child busy, and whatever libdvdread does with a damaged disc costs the
// child only.
class IfoChildRun : public QObject {
    Q_OBJECT
public:
    explicit IfoChildRun(QString readerProgram, QObject *parent = nullptr);
    ~IfoChildRun() override;

    // "ifo-reader <ifoPath>": the answer is an IFO report (ifoContentsOf).
    void readIfo(const QString &ifoPath, int timeoutMs = kIfoReadTimeoutMs);
    // "ifo-reader --title-sets <root>": the answer is a count (titleSetCountOf).
    void countTitleSets(const QString &root, int timeoutMs = kIfoReadTimeoutMs);
    // Ends the run in progress; it reports nothing.
    void cancel();
    bool isRunning() const;

    // After ended(): the child's output when it ran to a good end in time.
    const std::optional<QByteArray> &answer() const { return m_answer; }
    // After ended(): the reader program could not be started at all.
    bool readerMissing() const { return m_readerMissing; }

signals:
    void ended();

private:
    void run(const QStringList &arguments, int timeoutMs);

    QString m_program;
    std::unique_ptr<ConsoleProcess> m_child;
    QTimer m_timeout;
    std::optional<QByteArray> m_answer;
    bool m_readerMissing = false;
};

// What the child's answers say; empty, or -1, when an answer is not exactly
// as the reader writes it.
std::optional<IfoContents> ifoContentsOf(const std::optional<QByteArray> &answer);
int titleSetCountOf(const std::optional<QByteArray> &answer);

// Reads a title-set IFO file through the IFO reader program, waiting for it.
// Empty when the child cannot read the file, crashes, runs out of time or
// reports anything but a well-formed report.
std::optional<IfoContents> readIfoInChild(const QString &readerProgram, const QString &ifoPath,
                                          int timeoutMs = kIfoReadTimeoutMs);

// An IfoOpener on readIfoInChild.
IfoOpener childIfoOpener(const QString &readerProgram);

// The number of title sets of a disc image or drive, as titleSetCount reads
// it, through the IFO reader program ("ifo-reader --title-sets <root>"),
// waiting for it: opening an image and its VIDEO_TS.IFO is as much outside
// input as a title set's IFO. -1 on any failure of the child.
int readTitleSetCountInChild(const QString &readerProgram, const QString &root, int timeoutMs = kIfoReadTimeoutMs);

// A TitleSetLister on readTitleSetCountInChild.
TitleSetLister childTitleSetLister(const QString &readerProgram);

}  // namespace tw
