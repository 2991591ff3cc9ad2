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

    void initPreviewWindow(const PreviewWindow &window) override;
    void play(const QString &source) override;
    void stop() override;
    void pause() override;
    int seek(int seconds) override;

private:
    void drain();
    void endSoon();

    std::unique_ptr<MpvSession> m_session;
    quint64 m_generation = 0;
};

}  // namespace tw
