// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "PreviewPlayers.h"
#include "conversion/CommandLine.h"
#include "jobs/JobList.h"
#include "jobs/SharedState.h"
#include "jobs/UserPrompts.h"

#include <QObject>
#include <QSet>
#include <QTimer>
#include <optional>

namespace tw {

// What the preview needs from the window around it.
class PreviewHost {
public:
    virtual ~PreviewHost() = default;
    virtual std::optional<QString> showHintLine(int n) = 0;
    virtual UserPrompts &prompts() = 0;
    // The job list's selected row, -1 for none; selecting one shows it.
    virtual int selectedRow() = 0;
    virtual void selectRow(int row) = 0;
    // The DVD row with the largest sector span.
    virtual int longestRow() = 0;
    // Shows the panel pl_play and gives its native window to draw into.
    virtual PreviewWindow showPreviewPanel() = 0;
    virtual void hidePreviewPanel() = 0;
    // The wait window in its play-hint form, modal.
    virtual void showPlayHint() = 0;
    // The profile and settings choices as they are now (a picture's frame size).
    virtual EncoderChoices currentChoices() = 0;
    // The output folder as the settings dialog holds it.
    virtual QString outputFolderText() = 0;
    // Runs the file encoder once with this record (slot 0); the window hands
    // its end back through snapshotEnded.
    virtual void startSnapshot(const EncoderRecord &rec) = 0;
};

// Plays the previewed job in the panel, keeps the position display, and
// takes the trim marks, the 30-second steps and the still pictures from it.
// File rows play in the file player, DVD rows in the disc player; both draw
// into the panel that the host shows. The skin's objects are driven through
// the signals.
class PreviewController : public QObject {
    Q_OBJECT
public:
    static constexpr int kStepSeconds = 30;

    PreviewController(SharedState &state, JobList &jobs, PreviewHost &host, DiscPlayer &disc, FilePlayer &file,
                      QObject *parent = nullptr);

    // The row the preview, the marks and the snapshot work on; the list
    // click sets it, and each start.
    int previewRow() const { return m_previewRow; }
    void setPreviewRow(int row) { m_previewRow = row; }

    // Play, Stop and Pause as the buttons and skin objects call them.
    void play();
    void startFilePreview();
    void startDiscPreview();
    void stop();
    void togglePause();

    // The scroll bar play_bar: pressed, dragged to a position (0..10000),
    // released at a position.
    void beginSeekDrag();
    void dragSeekTo(int position);
    void seekTo(int position);

    // Begin and end marks, 30 seconds back and forward, a still picture.
    void markBegin();
    void markEnd();
    void stepBack();
    void stepForward();
    void takeSnapshot();
    // The end of a file encoder run started for a picture.
    void snapshotEnded(const QString &output, bool ok);

    // The one-second position ticks of disc and file previews.
    void discTick();
    void fileTick();
    bool discTimerActive() const { return m_discTimer.isActive(); }
    bool fileTimerActive() const { return m_fileTimer.isActive(); }

    bool paused() const { return m_paused; }
    bool seekDragging() const { return m_seekDrag; }
    int playSecs() const { return m_playSecs; }
    int fileStartSecs() const { return m_fileStartSecs; }
    const QString &playPath() const { return m_playPath; }
    // The text of play_time: the position the marks and pictures take.
    const QString &playTimeText() const { return m_playTime; }

signals:
    void playTimeChanged(const QString &text);  // skin text play_time
    void playBarPositionChanged(int position);  // play_bar, 0..10000
    void playBarVisibleChanged(bool visible);  // play_bar
    void playFillChanged(int fraction);  // fill playpos, ten-thousandths
    void beginTimeChanged(const QString &text);  // skin text begin_time
    void endTimeChanged(const QString &text);  // skin text End_time

private:
    bool rowValid(int row) const { return row >= 0 && row < m_jobs.count(); }
    QString text(const char *section, const char *key) const;
    bool refusedWhileBusy();
    void setStatus(const QString &status);
    void setPlayTime(const QString &text);
    void showPosition(int seconds, qint64 length);
    void showTick();
    // Seconds from the file's first shown position to the one now reported.
    int filePlaySeconds();
    QString filePictureTime() const;
    void followFilePlayer();
    // The file player's position from the start of the row's time line.
    qint64 filePositionMs() const;
    void playFile(const QString &path);
    qint64 rowSeconds() const;
    // The begin or end mark at the shown position (disc rows: and the sector
    // shown).
    void setMark(bool end);
    // A mark that would put the end at or before the begin is refused.
    bool markAllowed(bool inOrder);
    void showConversionTime(int row);
    void stepTo(int seconds);
    void startNextSnapshot();

    void discPlaybackStarted();
    void filePositionReported(double seconds);
    void discPlayEnded();
    void filePlayEnded();

    QTimer m_discTimer;
    QTimer m_fileTimer;
    int m_previewRow = -1;
    SharedState &m_state;
    JobList &m_jobs;
    PreviewHost &m_host;
    DiscPlayer &m_disc;
    FilePlayer &m_file;

    bool m_fileMode = true;  // which player the current preview uses
    bool m_paused = false;
    bool m_seekDrag = false;
    int m_barPos = 0;
    int m_playSecs = 0;
    double m_filePosition = 0;
    bool m_firstPosition = false;
    int m_fileStartSecs = 0;
    QString m_playPath;
    QString m_playTime = QStringLiteral("00:00:00");

    // File pictures wait for the encoder one at a time; their names stay
    // taken until each is written.
    QList<EncoderRecord> m_snapshotQueue;
    bool m_snapshotRunning = false;
    QSet<QString> m_snapshotNames;
};

}  // namespace tw
