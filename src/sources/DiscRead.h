// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "DiscDiscovery.h"
#include "TitleReader.h"
#include "dvd/IfoChildReader.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace tw {

// Reads a disc, or chosen IFO files and disc images, into the title reader
// without waiting for it: the IFO reader program runs through the event loop,
// one title set at a time, and each title set's rows are added as soon as it
// has been read. The steps and rules are those of loadDisc (Add DVD) and
// TitleReader::addIfoFiles (Add IFO Files).
class DiscRead : public QObject {
    Q_OBJECT
public:
    DiscRead(TitleReader &reader, QString readerProgram, QObject *parent = nullptr);

    struct Outcome {
        bool ifoFiles = false;  // Add IFO Files, else Add DVD
        DiscLoad disc;  // Add DVD
        TitleReader::AddResult added;  // Add IFO Files
        bool cancelled = false;
        bool readerMissing = false;  // the IFO reader program could not be started
        QStringList ifoPaths;  // the title sets it read
    };

    // Add DVD on a folder, disc image or drive, once the list was emptied
    // (TitleReader::startDisc).
    void startDisc(const QString &folder, bool generalDvd = true);
    // Add IFO Files on the chosen IFO files and disc images.
    void startIfoFiles(const QStringList &chosen);
    // Ends the read in progress; the rows read so far stay, and finished()
    // follows with `cancelled` set.
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    void finished(const tw::DiscRead::Outcome &outcome);

private:
    using Plan = std::function<IfoSearch(const TitleSetLister &)>;
    void start(bool ifoFiles, Plan plan);
    void nextStep();
    void runEnded();
    void finish(bool cancelled);

    TitleReader &m_reader;
    IfoChildRun m_run;
    bool m_running = false;
    Plan m_plan;
    Outcome m_outcome;
    // The disc images the plan lists, and what their counts gave.
    QStringList m_toCount;
    QString m_counting;
    QMap<QString, QStringList> m_listed;
    bool m_planned = false;
    QStringList m_paths;
    int m_next = 0;
};

}  // namespace tw
