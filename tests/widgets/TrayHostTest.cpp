// SPDX-License-Identifier: GPL-2.0-or-later
#include "widgets/TrayIcon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QWidget>
#include <QtCore/qtestsupport_core.h>
#include <memory>

#include <unistd.h>

using namespace tw;

namespace {

// A private X display with a notification area: Xvfb and Debian's trayer.
class TrayDesktop {
public:
    bool start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        if (xvfb.isEmpty() || trayer.isEmpty())
            return false;
        // A display of our own, never one that another program uses.
        int number = 400 + getpid() % 500;
        while (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))
               || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            ++number;
        m_display = QStringLiteral(":%1").arg(number);
        m_xvfb.start(xvfb,
                     {m_display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24"),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        if (!QTest::qWaitFor([&] { return QFile::exists(socket); }, 10000))
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        m_trayer.setProcessEnvironment(env);
        m_trayer.start(trayer,
                       {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--widthtype"),
                        QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("120"),
                        QStringLiteral("--heighttype"), QStringLiteral("pixel"), QStringLiteral("--height"),
                        QStringLiteral("24")});
        return m_trayer.waitForStarted(5000);
    }
    QString display() const { return m_display; }
    ~TrayDesktop()
    {
        for (QProcess *process : {&m_trayer, &m_xvfb}) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

private:
    QString m_display;
    QProcess m_xvfb;
    QProcess m_trayer;
};

}  // namespace

TEST(TrayHost, RunBackgroundHidesTheWindowUntilALeftClickOnTheIcon)
{
    TrayDesktop desktop;
    if (!desktop.start())
        GTEST_SKIP() << "Xvfb and trayer are needed";
    qputenv("DISPLAY", desktop.display().toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int argc = 1;
    char name[] = "tray_host_tests";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));

    QWidget window;
    window.show();
    // No icon of its own: a stock one stands in, or nothing could be shown.
    auto tray = std::make_unique<TrayIcon>(&window);
    tray->hideToTray();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(tray->iconShown());

    // Right and middle clicks leave the window where it is.
    tray->iconActivated(QSystemTrayIcon::Context);
    tray->iconActivated(QSystemTrayIcon::MiddleClick);
    EXPECT_FALSE(window.isVisible());

    tray->iconActivated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(tray->iconShown());

    // Leaving the program with the window hidden takes the icon away too.
    tray->hideToTray();
    EXPECT_TRUE(tray->iconShown());
    tray.reset();
}

namespace {

// What the notification area shows along the top edge of the screen.
QImage topStrip()
{
    return QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 800, 24).toImage();
}

int colours(const QImage &image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            seen.insert(image.pixel(x, y));
    return static_cast<int>(seen.size());
}

}  // namespace

// The program folder's picture may be missing (a broken install): the icon
// must still show a picture, or nothing on screen brings the window back.
TEST(TrayHost, TheIconDrawsAPictureWhenItsFileIsMissing)
{
    TrayDesktop desktop;
    if (!desktop.start())
        GTEST_SKIP() << "Xvfb and trayer are needed";
    qputenv("DISPLAY", desktop.display().toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int argc = 1;
    char name[] = "tray_host_tests";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));
    // The picture to compare with: the notification area drawn, still empty.
    ASSERT_TRUE(QTest::qWaitFor([] { return colours(topStrip()) > 1; }, 5000)) << "no notification area on the screen";
    const QImage empty = topStrip();

    QWidget window;
    window.setGeometry(100, 200, 200, 100);
    window.show();
    TrayIcon tray(&window, QIcon(QStringLiteral("/nonexistent/images/tray.bmp")));
    tray.hideToTray();
    ASSERT_TRUE(tray.iconShown());
    QImage shown;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shown = topStrip();
            return colours(shown) > colours(empty) + 4;
        },
        5000))
        << colours(empty) << " colours before, " << colours(shown) << " after";
    const QString folder = qEnvironmentVariable("TW_SCREENSHOTS");
    if (!folder.isEmpty())
        shown.save(folder + QStringLiteral("/tray.png"));
}
