// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Batch.h"
#include "ConversionLog.h"
#include "EncoderRecord.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

namespace tw {

// The DVD jobs of a batch in disc mode, one after the other from the current job: the
// disc encoder's progress on the bar, with a pseudo-progress of a tick a
// second while it prepares, the job information with its elapsed and
// remaining time, and its console in the conversion log.
class DiscRun : public QObject {
    Q_OBJECT
public:
    explicit DiscRun(Batch &batch, QObject *parent = nullptr);

    // Runs the checked rows from the current job on.
    void start();
    // The user's Stop: the running job counts as stopped at once and no row
    // after it runs; its encoder is asked to stop.
    void stop();
    // Ends the run without a word (the window is closing).
    void abort();

    bool isRunning() const;
    std::optional<RunningEncoder> running() const;
    // Seconds the batch's disc runs have waited for their first progress line.
    int prepTicks() const { return m_prepTicks; }
    ConversionLog &log() { return m_log; }

signals:
    // The progress bar in hundredths (0..9999), the hint text, the job
    // information and the information group's visibility.
    void progressShown(int hundredths);
    void hintText(const QString &text);
    void jobInfo(const QString &fileName, const QString &size, const QString &path, const QString &used,
                 const QString &rest);
    void convertInfoVisible(bool visible);
    void previewPanelHidden();

private:
    void jobStep();
    void startRun(int row);
    void read(const QString &line);
    void ended(ProcessEnd how);
    void endTest();
    void showProgress(int v);
    void showJobInfo();
    void prepTick();
    void elapsedTick();

    Batch &m_batch;
    SharedState &m_state;
    JobList &m_jobs;
    RunnerHost &m_host;
    ConversionLog m_log;
    std::unique_ptr<ConsoleProcess> m_process;
    EncoderRecord m_rec;
    QTimer m_prepTimer;
    QTimer m_elapsedTimer;

    int m_prepTicks = 0;
    int m_jobSeconds = 0;
    int m_convPercent = 0;
    int m_elapsedSecs = 0;
    int m_remainSecs = 0;
    qint64 m_outSizeKB = 1;
    QString m_lastProgressLine;
    bool m_progressSeen = false;
    QStringList m_lastLines;
};

}  // namespace tw
