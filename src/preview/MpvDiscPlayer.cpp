// SPDX-License-Identifier: GPL-2.0-or-later
#include "MpvDiscPlayer.h"

#include <QImage>

namespace tw {

namespace {

// mpv names a program stream's tracks by their MPEG ids: private stream 1
// sub-streams (AC3 0x80, subpictures 0x20) by the sub-stream id, MPEG audio
// by its whole stream id 0x1C0.. .
int sourceId(const QString &idText)
{
    // MPEG audio ids 0xC0 to 0xDF get 0x100 added to match mpv's src-id: 0xC0 becomes 0x1C0, while
    // AC3 0x80 and subpicture 0x20 stay as they are.
    const int id = dvdStreamId(idText);
    return id >= 0xC0 && id <= 0xDF ? 0x100 + id : id;
}

const mpv_node *mapValue(const mpv_node &map, const char *key)
{
    // Non-maps and missing keys give nullptr; the keys are searched in order.
    if (map.format != MPV_FORMAT_NODE_MAP)
        return nullptr;
    for (int i = 0; i < map.u.list->num; ++i) {
        if (qstrcmp(map.u.list->keys[i], key) == 0)
            return &map.u.list->values[i];
    }
    return nullptr;
}

qint64 intValue(const mpv_node &map, const char *key)
{
    const mpv_node *value = mapValue(map, key);
    // -1 when the key is missing or is not an integer.
    return value && value->format == MPV_FORMAT_INT64 ? value->u.int64 : -1;
}

QByteArray textValue(const mpv_node &map, const char *key)
{
    const mpv_node *value = mapValue(map, key);
    return value && value->format == MPV_FORMAT_STRING ? QByteArray(value->u.string) : QByteArray();
}

// The mpv_node of a property or command result, freed when it goes.
struct Node {
    // Zeroed, so the destructor runs on an empty node when the call failed and filled nothing.
    mpv_node node{};
    ~Node() { mpv_free_node_contents(&node); }
};

}  // namespace

MpvDiscPlayer::MpvDiscPlayer(QObject *parent) : DiscPlayer(parent)
{
}

MpvDiscPlayer::~MpvDiscPlayer() = default;

void MpvDiscPlayer::initPreviewWindow(const PreviewWindow &window)
{
    // The old core goes first: m_index may only be replaced while no core can open a stream with
    // it.
    m_session.reset();
    // A queued playEnded from the earlier session is dropped once the generation differs.
    ++m_generation;
    m_index = std::make_shared<DvdNavIndex>();
    m_firstSector = -1;
    // The stream's own clock is kept, so that the times of the navigation
    // packs and mpv's positions compare directly. Program streams seek to
    // the GOP after the target unless the demuxer starts a second earlier.
    m_session = MpvSession::create(window,
                                   {{"rebase-start-time", "no"},
                                    {"hr-seek-demuxer-offset", "1.0"},
                                    {"demuxer", "lavf"},
                                    {"demuxer-lavf-format", "mpeg"},
                                    {"sid", "no"}},
                                   this, [this] { drain(); });
    // Without a session, play() ends at once through endSoon.
    if (!m_session)
        return;
    // Registers "vts" with this player as the user data that openStream receives; if that fails,
    // the session is dropped.
    if (mpv_stream_cb_add_ro(m_session->handle(), "vts", this, &MpvDiscPlayer::openStream) < 0) {
        m_session.reset();
        return;
    }
    // Observed without a value, so each change arrives only as a property-change event, which
    // makes drain call selectTracks.
    mpv_observe_property(m_session->handle(), 0, "track-list", MPV_FORMAT_NONE);
}

int MpvDiscPlayer::openStream(void *player, char *uri, mpv_stream_cb_info *info)
{
    // Runs on mpv's thread; it shares only m_index with the UI thread, and the index guards itself
    // with its own lock.
    auto *self = static_cast<MpvDiscPlayer *>(player);
    auto stream = std::make_unique<DvdPlayStream>(self->m_index);
    if (!stream->open(QString::fromUtf8(uri)))
        return MPV_ERROR_LOADING_FAILED;
    // mpv owns the stream from here, and close_fn deletes it.
    info->cookie = stream.release();
    info->read_fn = [](void *cookie, char *buffer, uint64_t size) -> int64_t {
        return static_cast<DvdPlayStream *>(cookie)->read(buffer, static_cast<qint64>(size));
    };
    info->seek_fn = [](void *cookie, int64_t offset) -> int64_t {
        // seek_fn must return the new position, so a successful seek returns the requested offset.
        return static_cast<DvdPlayStream *>(cookie)->seek(offset) ? offset : int64_t(MPV_ERROR_GENERIC);
    };
    info->size_fn = [](void *cookie) -> int64_t { return static_cast<DvdPlayStream *>(cookie)->size(); };
    info->close_fn = [](void *cookie) { delete static_cast<DvdPlayStream *>(cookie); };
    return 0;
}

void MpvDiscPlayer::endSoon()
{
    m_session.reset();
    // Queued, so playEnded arrives after play() has returned; the captured generation drops it if
    // stop or initPreviewWindow ran in between.
    QMetaObject::invokeMethod(
        this,
        [this, generation = m_generation] {
            if (generation == m_generation)
                emit playEnded();
        },
        Qt::QueuedConnection);
}

void MpvDiscPlayer::play(const QString &source)
{
    const std::optional<DvdAddress> address = parseDvdAddress(source);
    if (!m_session || !address) {
        endSoon();
        return;
    }
    // Kept as beginLba's answer until a navigation pack is indexed.
    m_firstSector = static_cast<std::int32_t>(address->firstSector);
    m_audioSourceId = sourceId(address->audioId);
    m_subtitleSourceId = sourceId(address->subId);
    m_audioChosen = false;
    m_subtitleChosen = false;
    // An audio id of "0" turns audio off before loading.
    if (address->audioId == QLatin1String("0"))
        m_session->setProperty("aid", "no");
    if (m_session->command({"loadfile", source.toUtf8()}) < 0)
        endSoon();
}

void MpvDiscPlayer::stop()
{
    m_session.reset();
    // Drops any playEnded that endSoon has queued.
    ++m_generation;
}

void MpvDiscPlayer::pause()
{
    if (m_session)
        m_session->command({"cycle", "pause"});
}

int MpvDiscPlayer::seek(int seconds)
{
    // mpv keeps the stream's own clock, so seconds count from the first VOBU's start; with a start
    // of 0.5 s, seek(10) asks for "10.500". Until that start is known, -1 is returned.
    const std::optional<double> start = m_index ? m_index->startSeconds() : std::nullopt;
    if (!m_session || !start)
        return -1;
    return m_session->command({"seek", QByteArray::number(*start + seconds, 'f', 3), "absolute"});
}

std::int32_t MpvDiscPlayer::beginLba()
{
    if (!m_session)
        return -1;
    // time-pos uses the stream's clock, the same one as the navigation packs' ptm.
    const std::optional<double> position = m_session->doubleProperty("time-pos");
    if (!position)
        return m_firstSector;
    return m_index->sectorAt(*position, m_firstSector);
}

bool MpvDiscPlayer::catchPicture(const QString &path)
{
    if (!m_session)
        return false;
    // The result is a map holding w, h, stride, format and data.
    const char *args[] = {"screenshot-raw", "subtitles", nullptr};
    Node result;
    if (mpv_command_ret(m_session->handle(), args, &result.node) < 0)
        return false;
    const qint64 width = intValue(result.node, "w");
    const qint64 height = intValue(result.node, "h");
    const qint64 stride = intValue(result.node, "stride");
    const mpv_node *data = mapValue(result.node, "data");
    // Needs bgr0, a positive size, a stride of at least 4 bytes per pixel and data covering stride
    // × height bytes.
    if (textValue(result.node, "format") != "bgr0" || width <= 0 || height <= 0 || stride < width * 4 || !data
        || data->format != MPV_FORMAT_BYTE_ARRAY || data->u.ba->size < size_t(stride * height))
        return false;
    // bgr0 is 0xffRRGGBB read as a little-endian word: Qt's RGB32.
    const QImage frame(static_cast<const uchar *>(data->u.ba->data), int(width), int(height), int(stride),
                       QImage::Format_RGB32);
    // The QImage wraps mpv's buffer without copying, so it is saved before result frees the node.
    return frame.save(path, "BMP");
}

MpvDiscPlayer::Streams MpvDiscPlayer::playingStreams()
{
    Streams playing;
    Node tracks;
    if (!m_session || mpv_get_property(m_session->handle(), "track-list", MPV_FORMAT_NODE, &tracks.node) < 0
        || tracks.node.format != MPV_FORMAT_NODE_ARRAY)
        return playing;
    for (int i = 0; i < tracks.node.u.list->num; ++i) {
        const mpv_node &track = tracks.node.u.list->values[i];
        const mpv_node *selected = mapValue(track, "selected");
        if (!selected || selected->format != MPV_FORMAT_FLAG || !selected->u.flag)
            continue;
        const QByteArray type = textValue(track, "type");
        const int source = static_cast<int>(intValue(track, "src-id"));
        // Undoes sourceId's offset so that callers see the DVD id: 0x1C0 becomes 0xC0.
        if (type == "audio")
            playing.audio = source >= 0x100 ? source - 0x100 : source;
        else if (type == "sub")
            playing.subtitle = source;
    }
    return playing;
}

void MpvDiscPlayer::selectTracks()
{
    // drain calls this only while m_session exists.
    Node tracks;
    if (mpv_get_property(m_session->handle(), "track-list", MPV_FORMAT_NODE, &tracks.node) < 0
        || tracks.node.format != MPV_FORMAT_NODE_ARRAY)
        return;
    for (int i = 0; i < tracks.node.u.list->num; ++i) {
        const mpv_node &track = tracks.node.u.list->values[i];
        const QByteArray type = textValue(track, "type");
        const qint64 source = intValue(track, "src-id");
        const QByteArray id = QByteArray::number(intValue(track, "id"));
        // Each stream is set only once; a failed set leaves the flag false, so the next track-list
        // change tries again.
        if (type == "audio" && !m_audioChosen && source == m_audioSourceId)
            m_audioChosen = m_session->setProperty("aid", id) >= 0;
        else if (type == "sub" && !m_subtitleChosen && source == m_subtitleSourceId)
            m_subtitleChosen = m_session->setProperty("sid", id) >= 0;
    }
}

void MpvDiscPlayer::drain()
{
    // A single wakeup empties the whole queue, stopping at MPV_EVENT_NONE or when the session
    // ends.
    while (m_session) {
        const mpv_event &event = m_session->nextEvent();
        switch (event.event_id) {
        case MPV_EVENT_NONE: return;
        case MPV_EVENT_END_FILE:
            // The session is dropped before the signal, and the loop returns because no core is
            // left to ask.
            m_session.reset();
            emit playEnded();
            return;
        case MPV_EVENT_FILE_LOADED:
        case MPV_EVENT_PROPERTY_CHANGE: selectTracks(); break;
        case MPV_EVENT_PLAYBACK_RESTART: emit playbackStarted(); break;
        default: break;
        }
    }
}

}  // namespace tw
