// SPDX-License-Identifier: GPL-2.0-or-later
#include "Pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

// Draws every picture of the default look into <app folder>/images.
int main(int argc, char **argv)
{
    // The application object is created first so that the fonts and text drawing used by the
    // makers are available.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly one argument, the app folder, is accepted. The exit code is 2 for bad usage, 1 when
    // any picture fails and 0 otherwise.
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: skingen APP_FOLDER\n";
        return 2;
    }
    const QString images = QDir(args.at(1)).filePath(QStringLiteral("images"));
    // Every maker runs even after an earlier one fails, and their failure counts add into the one
    // total reported below.
    int failures = 0;
    failures += look::makeButtons(images);
    failures += look::makeLabels(images);
    failures += look::makeCategories(images);
    failures += look::makeBadges(images);
    failures += look::makeProductName(images, QStringLiteral("tarnwick"));
    failures += look::makeProfilePictures(images);
    failures += look::makeArrows(images);
    failures += look::makeBackdrop(images);
    failures += look::makeWaitPicture(images);
    failures += look::makeTrayPicture(images);
    if (failures > 0) {
        QTextStream(stderr) << "skingen: " << failures << " pictures could not be written below " << images << "\n";
        return 1;
    }
    return 0;
}
