// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Batch.h"
#include "EncoderRecord.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <array>
#include <memory>

namespace tw {

// The file encoders of a batch in file mode: up to highestSlot + 1 at once, one
// per slot, each slot taking the next queued job when its run ends.
class FileSlots : public QObject {
    Q_OBJECT
public:
    static constexpr int kSlots = 11;

    explicit FileSlots(Batch &batch, QObject *parent = nullptr);

    // The queue of the ticked rows and their encoder records, with output
    // names in `folder`; false, the user told why, when a row's choices make
    // no command line.
    bool prepare(const QString &folder);
    // Starts the first jobs of the queue, one per slot.
    void start();
    // Asks every running encoder to stop.
    void stop();

    int runningCount() const;
    QList<RunningEncoder> running() const;
    // The outputs of the jobs whose runs have not ended.
    QStringList outputsInUse() const;

    const QList<int> &queue() const { return m_queue; }
    const QList<EncoderRecord> &records() const { return m_recs; }
    int topSlot() const { return m_topSlot; }

private:
    struct Slot {
        std::unique_ptr<ConsoleProcess> process;
        int job = -1;
        int queuePos = -1;
        bool done = true;
        QStringList lastLines;  // the run's last console lines
    };
    void startQueuePosition(int q, int slot);
    void slotRead(int slot, const QString &line);
    void slotEnded(int slot, ProcessEnd how);

    Batch &m_batch;
    SharedState &m_state;
    JobList &m_jobs;
    RunnerHost &m_host;
    QList<int> m_queue;
    QList<EncoderRecord> m_recs;
    std::array<Slot, kSlots> m_slots;
    int m_topSlot = -1;
};

}  // namespace tw
