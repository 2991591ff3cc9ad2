// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

namespace tw {

// What a player draws into: the native window of the preview panel and its
// size. A window of 0 means there is nothing to draw into (no display).
struct PreviewWindow {
    quintptr id = 0;
    int width = 0;
    int height = 0;
};

// What the preview asks of a player. Every call is made on the UI thread and
// every signal arrives there. play returns at once; playback goes on until it
// ends by itself (playEnded) or stop is called, after which the session
// sends nothing more.
class PreviewPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Begins a new session that draws into `window`.
    virtual void initPreviewWindow(const PreviewWindow &window) = 0;
    virtual void play(const QString &source) = 0;
    virtual void stop() = 0;
    // Toggles between paused and playing.
    virtual void pause() = 0;
    // Negative when the seek cannot be made.
    virtual int seek(int seconds) = 0;

signals:
    // The end was reached or the source could not be played.
    void playEnded();
};

// Plays a DVD row from its "vts://" address. Seconds count from the start of
// the row's sector range.
class DiscPlayer : public PreviewPlayer {
    Q_OBJECT
public:
    using PreviewPlayer::PreviewPlayer;

    // The first sector of the VOBU now shown; negative when nothing plays.
    virtual std::int32_t beginLba() = 0;
    // Saves the picture now shown as a BMP file; false when none was written.
    virtual bool catchPicture(const QString &path) = 0;

signals:
    // Playback has started, or resumed after a seek.
    void playbackStarted();
};

// Plays a video file. Seconds are whole seconds on the file's own time line.
class FilePlayer : public PreviewPlayer {
    Q_OBJECT
public:
    using PreviewPlayer::PreviewPlayer;

signals:
    // The position now shown, in seconds, reported again and again while playing.
    void positionReported(double seconds);
};

}  // namespace tw
