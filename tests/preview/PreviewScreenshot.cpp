// SPDX-License-Identifier: GPL-2.0-or-later
// Shows a window with the preview panel and plays a file or a DVD title in it,
// for a person to look at (run under xvfb-run and grab the screen):
//   preview_screenshot <file.mp4 | VTS_nn_0.IFO> [seconds [audio-id subtitle-id]]
#include "PreviewFakes.h"
#include "platform/TimeText.h"
#include "preview/MpvDiscPlayer.h"
#include "preview/MpvFilePlayer.h"
#include "preview/PreviewPanel.h"
#include "sources/TitleReader.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

using namespace tw;

namespace {

class PanelHost : public test::FakeHost {
public:
    explicit PanelHost(PreviewPanel &panel) : m_panel(panel) { }
    PreviewWindow showPreviewPanel() override { return m_panel.showForPlayer(); }
    void hidePreviewPanel() override { m_panel.hide(); }

private:
    PreviewPanel &m_panel;
};

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Without a source path the program exits with status 2 and shows no window.
    if (argc < 2)
        return 2;
    const QString source = QString::fromLocal8Bit(argv[1]);
    // The run length defaults to 6 seconds; std::atoi returns 0 for text that is not a number, and
    // then the stop timer is due as soon as the event loop starts.
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 6;

    QWidget window;
    window.setWindowTitle(QStringLiteral("Preview"));
    window.resize(680, 440);
    auto *layout = new QVBoxLayout(&window);
    auto *panel = new PreviewPanel(&window);
    panel->setFixedSize(640, 360);
    auto *position = new QLabel(QStringLiteral("00:00:00"), &window);
    layout->addWidget(panel);
    layout->addWidget(position);
    window.show();

    SharedState state;
    JobList jobs;
    TitleReader reader(jobs, state);
    PanelHost host(*panel);
    MpvDiscPlayer disc;
    MpvFilePlayer file;
    PreviewController preview(state, jobs, host, disc, file);
    QObject::connect(&preview, &PreviewController::playTimeChanged, position, &QLabel::setText);

    // An .IFO path, in any letter case, is read as a DVD title, and the program exits with 1 if it
    // cannot be read. The audio and subtitle ids go onto the first row only when both are given.
    if (source.endsWith(QLatin1String(".IFO"), Qt::CaseInsensitive)) {
        if (!reader.readIfo(source))
            return 1;
        if (argc > 4) {
            jobs.convertInfo(0).audioid = QString::fromLatin1(argv[3]);
            jobs.convertInfo(0).subid = QString::fromLatin1(argv[4]);
        }
    } else {
        // Any other path becomes one job row with a nominal one-hour duration. The clip's own
        // length is never read here.
        SourceInfo info;
        info.filename = source;
        info.duration = timeText(3600);
        jobs.append({QStringLiteral("file"), {}, {}, {}, {}}, info, {0, 0, 0, 3600, 0});
    }
    // Row 0 is selected before play runs. play is queued on the event loop, so it starts only once
    // app.exec() is running.
    host.selected = 0;
    QTimer::singleShot(300, &preview, &PreviewController::play);
    // The preview is stopped before the loop quits, so playback ends while the panel still exists.
    QTimer::singleShot(seconds * 1000, &app, [&] {
        preview.stop();
        app.quit();
    });
    return app.exec();
}
