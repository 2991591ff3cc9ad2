// SPDX-License-Identifier: GPL-2.0-or-later
// The user's choices live in the user's settings folder: the program folder
// is read, never written, even where it could be (a build folder, root).
#include "MainWindowFixture.h"

#include <QCheckBox>

using namespace tw;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

class ProgramFolder : public test::MainWindowFixture {
protected:
    // The files that hold the choices, as shipped, with an installed
    // program's permissions (which root may ignore).
    void shipChoiceFiles()
    {
        for (const QString &name : kChoiceFiles) {
            const QString copy = app.filePath(name);
            QFile::remove(copy);
            ASSERT_TRUE(QFile::copy(shipped(name), copy));
            QFile::setPermissions(copy, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
    }
    static QString shipped(const QString &name) { return QStringLiteral(TW_SOURCE_DATA "/app/") + name; }
    void restart()
    {
        windows.reset();
        start();
        ASSERT_TRUE(test::waitUntil([this] { return tips().isVisible(); }, 5000));
    }
    TipsWindow &tips() { return *main().windows().tips; }
    void clickTips(const char *name)
    {
        ASSERT_TRUE(test::clickSkinObject(tips().findChild<SkinView *>(), QLatin1String(name)));
    }
    // Answers the hint before a preview with its "do not show again" box.
    void turnOffThePlayHint()
    {
        WaitWindow *hint = main().windows().wait;
        if (!test::waitUntil([hint] { return hint->isVisible(); }, 5000))
            return;
        sawPlayHint = true;
        QCheckBox *box = hint->playHintBox();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        EXPECT_TRUE(test::clickSkinObject(&hint->skin(), QStringLiteral("close")));
    }

    const QStringList kChoiceFiles{QStringLiteral("pages.ini"), QStringLiteral("Skin.ini")};
};

}  // namespace

TEST_F(ProgramFolder, TheTipsPageAndThePlayHintAreKeptForTheUserAndTheShippedFilesStay)
{
    shipChoiceFiles();
    restart();
    const int firstPage = tips().page();
    clickTips("next");
    const int turnedTo = tips().page();
    ASSERT_NE(turnedTo, firstPage);
    tips().hide();

    importFiles({test::fixture("clip.mp4")});
    clickRow(0);
    QTimer::singleShot(0, [this] { turnOffThePlayHint(); });
    ASSERT_TRUE(clickCommand("bt_play"));
    ASSERT_TRUE(sawPlayHint);
    windows.reset();

    for (const QString &name : kChoiceFiles)
        EXPECT_EQ(bytesOf(app.filePath(name)), bytesOf(shipped(name))) << name.toStdString();

    // The next start reads the choices back from the user's folder.
    restart();
    EXPECT_EQ(tips().page(), turnedTo);
    EXPECT_FALSE(main().state().skinIni()->readBool(QStringLiteral("play"), QStringLiteral("hint"), true));
}
