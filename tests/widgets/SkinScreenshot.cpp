// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoWindow.h"

#include "skin/SkinBinding.h"
#include "skin/SkinView.h"
#include "widgets/PickerVisuals.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

// Draws the default look into PNG files for a person to look at:
// skin-screenshot APP_FOLDER OUT_FOLDER
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly two arguments must follow the program name; any other count prints the usage and
    // exits with 2, which is kept apart from exit 1 for a skin that fails.
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: skin-screenshot APP_FOLDER OUT_FOLDER\n";
        return 2;
    }
    tw::test::DemoWindow window(args.at(1));
    // When the skin cannot be applied, its error text goes to stderr and no picture is written.
    if (!window.applySkin()) {
        QTextStream(stderr) << window.skin().errorText() << "\n";
        return 1;
    }
    window.show();
    tw::SkinBinding &skin = window.binding();
    // Sample texts fill the labels by their skin object names, so the picture shows the layout as
    // it looks in use.
    skin.setSkinText(QStringLiteral("hint"), QStringLiteral("Add video files, pick a format and press Convert."));
    skin.setSkinText(QStringLiteral("modify_time"), QStringLiteral("Version 0.1.0 (2026-12-12)"));
    skin.setSkinText(QStringLiteral("play_time"), QStringLiteral("00:01:12"));
    skin.setSkinText(QStringLiteral("alltime"), QStringLiteral("00:12:41"));
    skin.setSkinText(QStringLiteral("begin_time"), QStringLiteral("Begin 00:00:00"));
    skin.setSkinText(QStringLiteral("End_time"), QStringLiteral("End 00:12:41"));
    skin.setFillFraction(QStringLiteral("playpos"), 950);
    window.picker().showPickedProfile(QStringLiteral("3GPP-3rd Generation Partnership Project(*.3gp)"),
                                      window.chosenCategory);
    const QDir out(args.at(2));
    out.mkpath(QStringLiteral("."));
    // Pending layout and paint events run first, so the grab shows the texts just set.
    app.processEvents();
    window.grab().save(out.filePath(QStringLiteral("main.png")));

    // The second picture reuses the same window: the category is restored first, then pl_main is
    // shown with one category highlighted and one profile hovered.
    window.picker().restoreCategory(window.chosenCategory);
    window.picker().panel(QStringLiteral("pl_main"))->show();
    window.picker().highlightCategory(1);
    window.picker().hoverProfile(3);
    app.processEvents();
    window.grab().save(out.filePath(QStringLiteral("picker.png")));

    // The picker is hidden again so that it does not cover the conversion panel in the third
    // picture.
    window.picker().hidePicker();
    skin.object(QStringLiteral("convertinfo"))->show();
    skin.setSkinText(QStringLiteral("filename"), QStringLiteral("Holiday in the mountains.mp4"));
    skin.setSkinText(QStringLiteral("filepath"), QStringLiteral("/home/user/Videos/Tarnwick/"));
    skin.setSkinText(QStringLiteral("filesize"), QStringLiteral("96.3MB"));
    skin.setSkinText(QStringLiteral("usedtime"), QStringLiteral("Elapsed 00:00:42"));
    skin.setSkinText(QStringLiteral("resttime"), QStringLiteral("Remaining 00:01:10"));
    skin.setFillFraction(QStringLiteral("convertpos"), 3800);
    app.processEvents();
    window.grab().save(out.filePath(QStringLiteral("converting.png")));

    const QDir appFolder(args.at(1));
    // Each pair names a skin file and a form in it, so wait.skn is loaded twice, once for each
    // form; each picture is saved under its form name, for example showplay.png.
    for (const auto &[file, form] :
         {std::pair{"wait.skn", "show"}, std::pair{"wait.skn", "showplay"}, std::pair{"pages.skn", "pages"}}) {
        // A new widget and view on each pass keep one form's objects from carrying over into the
        // next.
        QWidget small;
        tw::SkinView view;
        // A file that fails to load ends the run with exit 1, and the pictures saved so far stay
        // on disk.
        if (!view.loadSkin(appFolder.filePath(QLatin1String(file)))) {
            QTextStream(stderr) << view.errorText() << "\n";
            return 1;
        }
        view.applyTo(&small);
        view.selectForm(QLatin1String(form));
        if (tw::SkinObject *picture = view.object(QStringLiteral("showstatic")))
            picture->show();
        for (int line = 1; line <= 5; ++line) {
            if (tw::SkinObject *text = view.object(QString::number(line)))
                text->setText(line == 1 ? QStringLiteral("Convert a whole folder at once")
                                        : QStringLiteral("Tip line %1 of the page.").arg(line));
        }
        small.show();
        app.processEvents();
        small.grab().save(out.filePath(QLatin1String(form) + QStringLiteral(".png")));
    }
    return 0;
}
