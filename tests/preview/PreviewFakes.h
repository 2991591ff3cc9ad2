// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "preview/PreviewController.h"

#include <QFile>
#include <QStringList>

// Players and a host that record what the preview asks of them.
namespace tw::test {

// Collects every warning and information text. confirm always answers yes, so code behind a
// question always goes ahead.
class RecordingPrompts : public UserPrompts {
public:
    void warning(const QString &text) override { warnings.append(text); }
    void information(const QString &text) override { informations.append(text); }
    bool confirm(const QString &) override { return true; }
    QStringList warnings, informations;
};

// A disc player that plays nothing. It records each call, and tests drive it by setting its fields
// and calling start and end.
class FakeDiscPlayer : public DiscPlayer {
public:
    void initPreviewWindow(const PreviewWindow &) override { ++inits; }
    void play(const QString &source) override
    {
        played.append(source);
        playing = true;
    }
    void stop() override { playing = false; }
    void pause() override { ++pauses; }
    int seek(int seconds) override
    {
        seeks.append(seconds);
        return seekResult;
    }
    // Gives lba only while playing, else -1. Clearing playing therefore makes the preview see that
    // nothing plays.
    std::int32_t beginLba() override { return playing ? lba : -1; }
    // Writes a two-byte file so that a picture exists at path. Returns true only if the file
    // opened and both bytes were written.
    bool catchPicture(const QString &path) override
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("BM") == 2;
    }
    // Playback started: what mpv reports once the first frame is up.
    void start() { emit playbackStarted(); }
    // Clears playing before emitting, so handlers of playEnded already see the stopped state.
    void end()
    {
        playing = false;
        emit playEnded();
    }

    // seekResult is what every seek returns; tests set it to -1 to make a seek fail.
    int inits = 0, pauses = 0, seekResult = 0;
    std::int32_t lba = 1000;
    bool playing = false;
    QStringList played;
    QList<int> seeks;
};

// The file counterpart of the disc fake. Positions come only from report, which emits
// positionReported, and every seek succeeds.
class FakeFilePlayer : public FilePlayer {
public:
    void initPreviewWindow(const PreviewWindow &) override { ++inits; }
    void play(const QString &source) override
    {
        played.append(source);
        playing = true;
    }
    void stop() override { playing = false; }
    void pause() override { ++pauses; }
    int seek(int seconds) override
    {
        seeks.append(seconds);
        return 0;
    }
    void report(double seconds) { emit positionReported(seconds); }
    void end()
    {
        playing = false;
        emit playEnded();
    }

    int inits = 0, pauses = 0;
    bool playing = false;
    QStringList played;
    QList<int> seeks;
};

// A host with no window. Hints come back as "hint N" text, and one field backs both selectedRow
// and selectRow. Pictures are recorded, not taken, so a test must call snapshotEnded itself.
class FakeHost : public PreviewHost {
public:
    std::optional<QString> showHintLine(int n) override
    {
        hints.append(n);
        return QStringLiteral("hint %1").arg(n);
    }
    UserPrompts &prompts() override { return prompter; }
    int selectedRow() override { return selected; }
    void selectRow(int row) override { selected = row; }
    int longestRow() override { return longest; }
    PreviewWindow showPreviewPanel() override
    {
        panelShown = true;
        return {};
    }
    void hidePreviewPanel() override { panelShown = false; }
    void showPlayHint() override { ++playHints; }
    EncoderChoices currentChoices() override { return choices; }
    QString outputFolderText() override { return folder; }
    void startSnapshot(const EncoderRecord &rec) override { snapshots.append(rec); }

    RecordingPrompts prompter;
    QList<int> hints;
    // selected starts at -1, meaning no row is selected.
    int selected = -1, longest = 0, playHints = 0;
    bool panelShown = false;
    EncoderChoices choices;
    QString folder;
    QList<EncoderRecord> snapshots;
};

}  // namespace tw::test
