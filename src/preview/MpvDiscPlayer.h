// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "DvdPlayStream.h"
#include "MpvSession.h"
#include "PreviewPlayers.h"

#include <mpv/stream_cb.h>

namespace tw {

// The disc player on libmpv: "vts://" addresses are an mpv stream protocol
// served by our sector reader, so a preview plays exactly the row's sector
// range. The chosen audio and subtitle streams are picked by their MPEG
// stream ids once mpv lists the tracks.
class MpvDiscPlayer : public DiscPlayer {
    Q_OBJECT
public:
    explicit MpvDiscPlayer(QObject *parent = nullptr);
    ~MpvDiscPlayer() override;

    void initPreviewWindow(const PreviewWindow &window) override;
    void play(const QString &source) override;
    void stop() override;
    void pause() override;
    int seek(int seconds) override;
    std::int32_t beginLba() override;
    bool catchPicture(const QString &path) override;

    // The DVD stream ids (0x80, 0xC0, 0x20 ...) of the audio and subtitle
    // streams being played; -1 for none.
    struct Streams {
        int audio = -1;
        int subtitle = -1;
    };
    Streams playingStreams();

private:
    static int openStream(void *player, char *uri, mpv_stream_cb_info *info);
    void drain();
    void endSoon();
    void selectTracks();

    std::unique_ptr<MpvSession> m_session;
    quint64 m_generation = 0;
    // Read by the stream's open on mpv's thread; replaced only while no
    // session exists.
    std::shared_ptr<DvdNavIndex> m_index;
    std::int32_t m_firstSector = -1;
    int m_audioSourceId = -1;
    int m_subtitleSourceId = -1;
    bool m_audioChosen = false;
    bool m_subtitleChosen = false;
};

}  // namespace tw
