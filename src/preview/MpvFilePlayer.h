// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "MpvSession.h"
#include "PreviewPlayers.h"

namespace tw {

// The file player on libmpv: each preview is a fresh mpv core drawing into
// the panel, reporting the position on the file's own time line.
class MpvFilePlayer : public FilePlayer {
    Q_OBJECT
public:
    explicit MpvFilePlayer(QObject *parent = nullptr);
    ~MpvFilePlayer() override;

    void InitPreviewWindow(const PreviewWindow &window) override;
    void Play(const QString &source) override;
    void Stop() override;
    void Pause() override;
    int Seek(int seconds) override;

private:
    void drain();
    void endSoon();

    std::unique_ptr<MpvSession> m_session;
    quint64 m_generation = 0;
};

}  // namespace tw
