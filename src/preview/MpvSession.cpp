// SPDX-License-Identifier: GPL-2.0-or-later
#include "MpvSession.h"

#include "platform/StandardDescriptors.h"

#include <QGuiApplication>
#include <clocale>
#include <vector>

namespace tw {

namespace {

// Without a display there is nothing to draw into and, in practice, no
// sound device either (tests, servers).
bool headless()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace

MpvSession::MpvSession(mpv_handle *mpv, QObject *target, std::function<void()> wake)
    : m_mpv(mpv),
      m_target(target),
      m_wake(std::move(wake))
{
}

std::unique_ptr<MpvSession> MpvSession::create(const PreviewWindow &window, const Options &options, QObject *target,
                                               std::function<void()> wake)
{
    // mpv refuses to start where numbers are written with a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    occupyStandardDescriptors();
    mpv_handle *mpv = mpv_create();
    if (!mpv)
        return nullptr;
    std::unique_ptr<MpvSession> session(new MpvSession(mpv, target, std::move(wake)));

    // Embedding works only into an X11 window; elsewhere the preview runs
    // without a picture so that positions, seeks and pictures still work.
    const bool draw = window.id != 0 && QGuiApplication::platformName() == QLatin1String("xcb");
    Options all{
        {"config", "no"},
        {"load-scripts", "no"},
        {"ytdl", "no"},
        {"terminal", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"input-cursor", "no"},
        {"osc", "no"},
        {"keep-open", "no"},
        {"audio-display", "no"},
        {"sub-auto", "no"},
        {"audio-file-auto", "no"},
        // A machine without a sound device still plays the picture and the
        // time line, also of an audio-only file, which would end at once.
        {"audio-fallback-to-null", "yes"},
        {"vo", draw ? "gpu,x11" : "null"},
        // mpv's own probe of GPU contexts turns down a software-only OpenGL
        // (Xvfb, virtual machines, remote X) and goes on to contexts that
        // fail on an X desktop and close descriptors they never opened. EGL on
        // X is taken as it is; without it the plain X11 output draws.
        {"gpu-context", "x11egl"},
    };
    if (draw)
        all.append(std::pair(QByteArray("wid"), QByteArray::number(static_cast<qulonglong>(window.id))));
    if (headless())
        all.append(std::pair(QByteArray("ao"), QByteArray("null")));
    all += options;
    for (const auto &[name, value] : all) {
        // A build without scripting lacks the script options; that is fine.
        const int result = mpv_set_option_string(mpv, name.constData(), value.constData());
        if (result < 0 && result != MPV_ERROR_OPTION_NOT_FOUND)
            return nullptr;
    }
    if (mpv_initialize(mpv) < 0)
        return nullptr;
    mpv_set_wakeup_callback(mpv, &MpvSession::wakeup, session.get());
    return session;
}

MpvSession::~MpvSession()
{
    // The callback goes first: a wakeup must not reach the UI for a core that
    // is being torn down, and a pending one must not keep the teardown waiting.
    mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
    mpv_terminate_destroy(m_mpv);
}

void MpvSession::wakeup(void *session)
{
    const auto *self = static_cast<MpvSession *>(session);
    QMetaObject::invokeMethod(self->m_target, self->m_wake, Qt::QueuedConnection);
}

const mpv_event &MpvSession::nextEvent()
{
    return *mpv_wait_event(m_mpv, 0);
}

int MpvSession::command(const QList<QByteArray> &args)
{
    std::vector<const char *> argv;
    for (const QByteArray &arg : args)
        argv.push_back(arg.constData());
    argv.push_back(nullptr);
    return mpv_command(m_mpv, argv.data());
}

int MpvSession::setProperty(const char *name, const QByteArray &value)
{
    return mpv_set_property_string(m_mpv, name, value.constData());
}

std::optional<double> MpvSession::doubleProperty(const char *name)
{
    double value = 0;
    if (mpv_get_property(m_mpv, name, MPV_FORMAT_DOUBLE, &value) < 0)
        return std::nullopt;
    return value;
}

}  // namespace tw
