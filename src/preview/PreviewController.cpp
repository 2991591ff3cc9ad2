// SPDX-License-Identifier: GPL-2.0-or-later
#include "PreviewController.h"
#include "jobs/BusyRefusal.h"

#include "platform/LanguageText.h"
#include "platform/TimeText.h"

#include <QDir>
#include <algorithm>
#include <cmath>

namespace tw {

namespace {

const QString kZeroTime = QStringLiteral("00:00:00");

// The timers keep running when a player reports again; only a stopped one
// is started, so that a stream of reports cannot keep postponing its tick.
void enable(QTimer &timer)
{
    if (!timer.isActive())
        timer.start();
}

// A frame stamped 54 s belongs to second 54 even where the player's double
// lands a hair below it.
int wholeSeconds(double seconds)
{
    return static_cast<int>(std::floor(seconds + 1e-3));
}

}  // namespace

PreviewController::PreviewController(SharedState &state, JobList &jobs, PreviewHost &host, DiscPlayer &disc,
                                     FilePlayer &file, QObject *parent)
    : QObject(parent),
      m_state(state),
      m_jobs(jobs),
      m_host(host),
      m_disc(disc),
      m_file(file)
{
    m_discTimer.setInterval(1000);
    m_fileTimer.setInterval(1000);
    connect(&m_discTimer, &QTimer::timeout, this, &PreviewController::discTick);
    connect(&m_fileTimer, &QTimer::timeout, this, &PreviewController::fileTick);
    connect(&m_disc, &DiscPlayer::playbackStarted, this, &PreviewController::discPlaybackStarted);
    connect(&m_disc, &DiscPlayer::playEnded, this, &PreviewController::discPlayEnded);
    connect(&m_file, &FilePlayer::positionReported, this, &PreviewController::filePositionReported);
    connect(&m_file, &FilePlayer::playEnded, this, &PreviewController::filePlayEnded);
}

QString PreviewController::text(const char *section, const char *key) const
{
    return uiText(m_state.langIni(), QString::fromUtf8(section), QString::fromUtf8(key));
}

bool PreviewController::refusedWhileBusy()
{
    return tw::refusedWhileBusy(m_state, BusyCommand::Preview, m_host.prompts(),
                                [this](int line) { return m_host.showHintLine(line); });
}

void PreviewController::setStatus(const QString &status)
{
    if (rowValid(m_previewRow))
        m_jobs.setCell(m_previewRow, JobList::Status, status);
}

void PreviewController::setPlayTime(const QString &text)
{
    m_playTime = text;
    emit playTimeChanged(text);
}

void PreviewController::showPosition(int seconds, qint64 length)
{
    setPlayTime(timeText(seconds));
    const int position =
        length > 0 ? static_cast<int>(std::clamp<qint64>((seconds * 10000LL + length / 2) / length, 0, 10000)) : 0;
    emit playBarPositionChanged(position);
    emit playFillChanged(position);
}

qint64 PreviewController::rowSeconds() const
{
    if (!rowValid(m_previewRow))
        return 0;
    return m_fileMode ? secondsOf(m_jobs.origInfos()[m_previewRow].duration)
                      : m_jobs.convertInfos()[m_previewRow].seconds;
}

void PreviewController::play()
{
    if (m_state.fileMode())
        startFilePreview();
    else
        startDiscPreview();
}

void PreviewController::startFilePreview()
{
    if (m_jobs.count() == 0)
        return;
    int row = m_host.selectedRow();
    if (!rowValid(row)) {
        row = 0;
        m_host.selectRow(row);
    }
    if (refusedWhileBusy())
        return;
    if (m_paused)
        togglePause();
    if (m_state.previewing())
        return;

    m_state.setPreviewing(true);
    m_fileMode = true;
    m_host.showPreviewPanel();
    m_previewRow = row;
    m_playSecs = 0;
    m_fileStartSecs = 0;
    setStatus(QStringLiteral("Play"));
    emit playFillChanged(0);
    if (!m_state.skinIni() || m_state.skinIni()->readBool(QStringLiteral("play"), QStringLiteral("hint"), true)) {
        m_host.showPlayHint();
        // The user may have stopped or closed while the hint was up.
        if (!m_state.previewing())
            return;
    }
    playFile(m_jobs.origInfos()[row].filename);
}

void PreviewController::playFile(const QString &path)
{
    m_file.initPreviewWindow(m_host.showPreviewPanel());
    m_filePosition = 0;
    setStatus(QStringLiteral("Play"));
    m_playPath = path;
    m_firstPosition = true;
    m_state.setPreviewing(true);
    m_file.play(m_playPath);
}

void PreviewController::startDiscPreview()
{
    if (m_jobs.count() == 0)
        return;
    int row = m_host.selectedRow();
    if (!rowValid(row)) {
        row = m_host.longestRow();
        m_host.selectRow(row);
    }
    if (refusedWhileBusy())
        return;
    if (m_paused)
        togglePause();
    if (m_state.previewing() || !rowValid(row))
        return;

    m_state.setPreviewing(true);
    m_fileMode = false;
    const PreviewWindow window = m_host.showPreviewPanel();
    m_previewRow = row;
    m_playSecs = 0;
    setStatus(QStringLiteral("play"));
    m_disc.initPreviewWindow(window);
    // The preview plays the row's whole range; the marks only shape the conversion.
    const DiscJob &convert = m_jobs.convertInfos()[row];
    JobSpan whole;
    whole.beginlba = convert.beginlba;
    whole.endlba = convert.endlba;
    m_playPath = discInputText(convert, whole);
    m_disc.play(m_playPath);
}

void PreviewController::stop()
{
    if (!m_state.previewing())
        return;
    if (m_fileMode)
        m_file.stop();
    else
        m_disc.stop();
    m_state.setPreviewing(false);
    m_paused = false;
    m_discTimer.stop();
    m_fileTimer.stop();
    m_host.hidePreviewPanel();
    emit playBarPositionChanged(0);
    emit playFillChanged(0);
    setPlayTime(kZeroTime);
    emit playBarVisibleChanged(false);
    if (m_jobs.count() > 0)
        setStatus(QStringLiteral("Stop"));
}

void PreviewController::togglePause()
{
    if (!m_state.previewing())
        return;
    m_paused = !m_paused;
    if (m_fileMode)
        m_file.pause();
    else
        m_disc.pause();
    setStatus(m_paused ? QStringLiteral("Pause") : QStringLiteral("Play"));
    QTimer &timer = m_fileMode ? m_fileTimer : m_discTimer;
    if (m_paused)
        timer.stop();
    else
        timer.start();
}

void PreviewController::discTick()
{
    ++m_playSecs;
    if (m_disc.beginLba() < 0) {
        stop();
        return;
    }
    showTick();
}

void PreviewController::fileTick()
{
    m_playSecs = filePlaySeconds();
    showTick();
}

int PreviewController::filePlaySeconds()
{
    // A seek back before the first reported position must not show a negative time.
    return std::max(0, wholeSeconds(m_filePosition) - m_fileStartSecs);
}

// The exact place of the frame on screen: a picture is taken of that frame,
// not of the whole second the display shows.
QString PreviewController::filePictureTime() const
{
    return timeTextMs(filePositionMs());
}

qint64 PreviewController::filePositionMs() const
{
    return std::max<qint64>(0, std::llround((m_filePosition - m_fileStartSecs) * 1000));
}

// The timer shows the position once a second; the marks and steps must not
// take a position that is up to a second old, or one from before a seek
// made while paused.
void PreviewController::followFilePlayer()
{
    if (m_state.previewing() && m_fileMode)
        fileTick();
}

// Both timers' second: the position shown, unless the user is dragging the
// bar, or the end once the row's length is reached.
void PreviewController::showTick()
{
    if (m_seekDrag)
        return;
    const qint64 seconds = rowSeconds();
    if (m_playSecs < seconds)
        showPosition(m_playSecs, seconds);
    else
        stop();
}

void PreviewController::discPlaybackStarted()
{
    if (!m_state.previewing() || m_fileMode)
        return;
    emit playBarVisibleChanged(true);
    if (!m_paused)
        enable(m_discTimer);
}

void PreviewController::filePositionReported(double seconds)
{
    if (!m_state.previewing() || !m_fileMode)
        return;
    emit playBarVisibleChanged(true);
    m_filePosition = seconds;
    // The time line's origin is where the player first shows the file, not
    // where it has got to by the first tick of the display.
    if (m_firstPosition) {
        m_fileStartSecs = std::max(0, wholeSeconds(seconds));
        m_firstPosition = false;
    }
    if (m_paused)
        fileTick();
    else
        enable(m_fileTimer);
}

void PreviewController::discPlayEnded()
{
    if (m_state.previewing() && !m_fileMode)
        stop();
}

void PreviewController::filePlayEnded()
{
    if (m_state.previewing() && m_fileMode)
        stop();
}

void PreviewController::beginSeekDrag()
{
    m_seekDrag = true;
}

void PreviewController::dragSeekTo(int position)
{
    if (!m_seekDrag || m_jobs.count() == 0 || !rowValid(m_previewRow))
        return;
    m_barPos = std::clamp(position, 0, 10000);
    const bool fileMode = m_state.previewing() ? m_fileMode : m_state.fileMode();
    const qint64 length =
        fileMode ? secondsOf(m_jobs.origInfos()[m_previewRow].duration) : m_jobs.convertInfos()[m_previewRow].seconds;
    if (!fileMode || !m_state.previewing())
        setPlayTime(timeText(m_barPos * length / 10000));
    emit playFillChanged(m_barPos);
}

void PreviewController::seekTo(int position)
{
    m_seekDrag = false;
    if (m_state.converting() || !m_state.previewing() || !rowValid(m_previewRow))
        return;
    m_barPos = std::clamp(position, 0, 10000);
    const qint64 length = rowSeconds();
    if (m_fileMode) {
        const int target = static_cast<int>(m_barPos * length / 10000) + m_fileStartSecs;
        if (m_file.seek(target) >= 0) {
            m_filePosition = target;
            fileTick();
        }
        return;
    }
    if (!m_discTimer.isActive())
        return;
    m_discTimer.stop();
    m_playSecs = std::max<int>(1, static_cast<int>(m_barPos * length / 10000));
    if (m_playSecs > length || m_disc.seek(m_playSecs) < 0)
        stop();
    else
        emit playFillChanged(m_barPos);
}

bool PreviewController::markAllowed(bool inOrder)
{
    if (!inOrder)
        m_host.prompts().warning(text("MessageDlg", "The end time must be later than the begin time."));
    return inOrder;
}

void PreviewController::showConversionTime(int row)
{
    const JobSpan &span = m_jobs.jobSpans()[row];
    m_jobs.setCell(row, JobList::ConversionTime, timeText(span.endtime - span.begintime));
}

void PreviewController::markBegin()
{
    setMark(false);
}

void PreviewController::markEnd()
{
    setMark(true);
}

void PreviewController::setMark(bool end)
{
    if (!rowValid(m_previewRow))
        return;
    followFilePlayer();
    JobSpan &span = m_jobs.jobSpan(m_previewRow);
    // A disc row plays from its own start, while its marks count from the
    // start of its title, as a chapter's begin and end do.
    const int seconds =
        secondsOf(m_playTime) + (m_state.fileMode() ? 0 : m_jobs.convertInfos()[m_previewRow].begintime);
    std::int32_t lba = end ? span.endlba : span.beginlba;
    if (!m_state.fileMode()) {
        lba = m_disc.beginLba();
        if (lba < 0)
            return;
    }
    // A file's mark is the frame on screen, to the millisecond the player
    // gives; the display shows its whole second.
    const qint64 ms =
        m_state.fileMode() && m_state.previewing() && m_fileMode ? filePositionMs() : seconds * qint64(1000);
    const bool inOrder = end ? ms > span.beginMs() && (m_state.fileMode() || lba >= span.beginlba)
                             : ms < span.endMs() && (m_state.fileMode() || lba <= span.endlba);
    if (!markAllowed(inOrder))
        return;
    (end ? span.endtime : span.begintime) = static_cast<std::int32_t>(ms / 1000);
    (end ? span.endms : span.beginms) = static_cast<std::int16_t>(ms % 1000);
    (end ? span.endlba : span.beginlba) = lba;
    if (end)
        emit endTimeChanged(timeText(seconds));
    else
        emit beginTimeChanged(timeText(seconds));
    showConversionTime(m_previewRow);
}

void PreviewController::stepTo(int seconds)
{
    m_playSecs = seconds;
    showPosition(seconds, rowSeconds());
    if (m_fileMode) {
        // Until the player reports from the new place, the position is the
        // one it was sent to, so that a second step goes on from there.
        if (m_file.seek(seconds + m_fileStartSecs) >= 0)
            m_filePosition = seconds + m_fileStartSecs;
        return;
    }
    m_discTimer.stop();
    if (m_disc.seek(seconds) < 0)
        stop();
}

void PreviewController::stepBack()
{
    if (!m_state.previewing())
        return;
    followFilePlayer();
    const int t = secondsOf(m_playTime);
    if (t <= kStepSeconds)
        return;
    stepTo(t - kStepSeconds);
}

void PreviewController::stepForward()
{
    if (!m_state.previewing())
        return;
    followFilePlayer();
    const int t = secondsOf(m_playTime);
    if (t + kStepSeconds >= rowSeconds())
        return;
    stepTo(t + kStepSeconds);
}

void PreviewController::takeSnapshot()
{
    if (m_jobs.count() == 0 || !rowValid(m_previewRow))
        return;
    followFilePlayer();
    QString folder = m_host.outputFolderText().trimmed();
    if (folder.isEmpty()) {
        m_host.prompts().warning(text("MessageDlg", "Please choose an output folder."));
        return;
    }
    if (!QDir().mkpath(folder)) {
        m_host.prompts().warning(text("MessageDlg", "The output folder cannot be created or written to.") + u'\n'
                                 + folder);
        return;
    }
    if (!folder.endsWith(u'/'))
        folder.append(u'/');
    m_state.setOutputFolder(folder);
    const QString path =
        chooseOutputName(folder, m_jobs.row(m_previewRow).title, QStringLiteral(".bmp"), m_snapshotNames);
    if (!m_state.fileMode()) {
        if (!m_disc.catchPicture(path))
            m_host.prompts().warning(text("MessageDlg", "The picture could not be saved.") + u'\n' + path);
        return;
    }
    m_snapshotNames.insert(path);
    m_snapshotQueue.append(snapshotRecord(m_jobs.origInfos()[m_previewRow].filename, path, m_host.currentChoices(),
                                          m_state.previewing() && m_fileMode ? filePictureTime() : m_playTime));
    if (!m_snapshotRunning)
        startNextSnapshot();
}

void PreviewController::startNextSnapshot()
{
    m_snapshotRunning = !m_snapshotQueue.isEmpty();
    if (m_snapshotRunning)
        m_host.startSnapshot(m_snapshotQueue.takeFirst());
}

void PreviewController::snapshotEnded(const QString &output, bool ok)
{
    if (!m_snapshotNames.remove(output))
        return;
    if (!ok)
        m_host.prompts().warning(text("MessageDlg", "The picture could not be saved.") + u'\n' + output);
    startNextSnapshot();
}

}  // namespace tw
