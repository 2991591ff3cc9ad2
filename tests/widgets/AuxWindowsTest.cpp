// SPDX-License-Identifier: GPL-2.0-or-later
#include "TestSupport.h"
#include "jobs/SharedState.h"
#include "platform/IniFile.h"
#include "skin/SkinView.h"
#include "widgets/PagesTimer.h"
#include "widgets/TipsPages.h"
#include "widgets/TipsWindow.h"
#include "widgets/WaitWindow.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tw;

namespace {

// Three pages with the index left as %1. Page 1 has five lines, page 2 has one and page 3 has two,
// so a short page shows whether lines() pads it.
const QByteArray kThreePages = "[ini]\ncount=3\nindex=%1\n"
                               "[1]\n1=first\n2=a\n3=b\n4=c\n5=d\n"
                               "[2]\n1=second\n"
                               "[3]\n1=third\n2=x\n";

QByteArray threePages(int index)
{
    // The replace works on a copy, so the constant stays the same for the next call.
    return QByteArray(kThreePages).replace("%1", QByteArray::number(index));
}

}  // namespace

TEST(TipsPages, PagesTurnRoundAndTheLastOneIsRemembered)
{
    // count and index go into pages.ini; the step is applied, and page is what it must give.
    struct Case {
        int count, index, direction, page;
    };
    // Stepping past the last page wraps to 1 and stepping before the first wraps to the last. An
    // index above the count reads as the count, as with 7 giving 3. An index of 0 or below reads
    // as 1, so -4 stepped by +1 gives 2. With no pages the result is always 0.
    const Case cases[] = {
        {3, 3, +1, 1},  {3, 1, -1, 3}, {3, 2, +1, 3}, {3, 2, -1, 1}, {3, 7, 0, 3},  {3, 0, 0, 1},
        {3, -4, +1, 2}, {1, 1, +1, 1}, {0, 5, 0, 0},  {0, 0, +1, 0}, {0, 0, -1, 0},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " pages, index " << c.index << ", step " << c.direction);
        // Each case rewrites pages.ini in the same folder, so every IniFile reads only that case's
        // text.
        IniFile pages(test::writeFile(
            dir, "pages.ini", QStringLiteral("[ini]\ncount=%1\nindex=%2\n").arg(c.count).arg(c.index).toUtf8()));
        EXPECT_EQ(TipsPages::step(pages, c.direction), c.page);
        // The step stores the page it reached back under ini/index. The default of -99 shows the
        // key was written, even when that page is 0.
        EXPECT_EQ(pages.readInt(QStringLiteral("ini"), QStringLiteral("index"), -99), c.page);
    }
    IniFile pages(test::writeFile(dir, "pages.ini", threePages(1)));
    // Pages with fewer than five lines are padded with "end!no" up to five lines, and page 0 gives
    // five of them.
    EXPECT_EQ(TipsPages::lines(pages, 3), (QStringList{"third", "x", "end!no", "end!no", "end!no"}));
    EXPECT_EQ(TipsPages::lines(pages, 0), QStringList(5, QStringLiteral("end!no")));
}

TEST(TipsWindow, ShowsThePagesAndItsButtonsTurnThem)
{
    QTemporaryDir dir;
    IniFile pages(test::writeFile(dir, "pages.ini", threePages(3) + "[ini]\n"));
    // The skin is found beside the program whatever the current folder.
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    TipsWindow tips;
    tips.setAppFolder(test::appFolder());
    // The current folder is restored before the assertion, so a failing test does not leave the
    // process inside the temporary folder.
    QDir::setCurrent(before);
    ASSERT_TRUE(tips.hasSkin()) << tips.skinError().toStdString();
    tips.setPagesIni(&pages);

    tips.show();
    ASSERT_TRUE(tips.isVisible());
    EXPECT_EQ(tips.page(), 3);
    EXPECT_EQ(tips.pageLines().first(), QStringLiteral("third"));
    // bshow is missing: the box reads as checked.
    EXPECT_TRUE(tips.findChild<QCheckBox *>(QStringLiteral("chk1"))->isChecked());

    // From page 3, "next" wraps to 1 and stores that index. "pp" steps back to 3. "Next" with a
    // capital N changes nothing, so the names are matched case by case.
    tips.skinClicked(QStringLiteral("next"));
    EXPECT_EQ(tips.page(), 1);
    EXPECT_EQ(pages.readInt(QStringLiteral("ini"), QStringLiteral("index"), 0), 1);
    EXPECT_EQ(tips.pageLines(), (QStringList{"first", "a", "b", "c", "d"}));
    tips.skinClicked(QStringLiteral("pp"));
    EXPECT_EQ(tips.page(), 3);
    tips.skinClicked(QStringLiteral("Next"));
    EXPECT_EQ(tips.page(), 3);

    // Unchecking and checking the box writes the switch at once; the window stays.
    auto *box = tips.findChild<QCheckBox *>(QStringLiteral("chk1"));
    // The box reads as "don't show again": unchecking it writes bshow=1, and checking it again
    // writes bshow=0.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    EXPECT_EQ(pages.readInt(QStringLiteral("ini"), QStringLiteral("bshow"), -1), 1);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    EXPECT_EQ(pages.readInt(QStringLiteral("ini"), QStringLiteral("bshow"), -1), 0);
    EXPECT_TRUE(tips.isVisible());

    // "chk" closes the window and leaves the switch alone.
    tips.skinClicked(QStringLiteral("chk"));
    // This time the switch is still 0, so "chk" only closed the window.
    EXPECT_FALSE(tips.isVisible());
    EXPECT_EQ(pages.readInt(QStringLiteral("ini"), QStringLiteral("bshow"), -1), 0);
}

TEST(TipsWindow, WithoutItsSkinThePagesShowInAPlainWindow)
{
    QTemporaryDir dir;
    IniFile pages(test::writeFile(dir, "pages.ini", threePages(1)));
    TipsWindow tips;
    // The temporary folder holds no skin, so the window falls back to plain QPushButtons named
    // "next" and "close".
    tips.setAppFolder(dir.path());
    tips.setPagesIni(&pages);
    EXPECT_FALSE(tips.hasSkin());
    tips.show();
    EXPECT_TRUE(tips.isVisible());
    EXPECT_EQ(tips.pageLines(), (QStringList{"first", "a", "b", "c", "d"}));
    // One press of "next" turns the page from 1 to 2.
    tips.findChild<QPushButton *>(QStringLiteral("next"))->click();
    EXPECT_EQ(tips.pageLines().first(), QStringLiteral("second"));
    tips.findChild<QPushButton *>(QStringLiteral("close"))->click();
    EXPECT_FALSE(tips.isVisible());
}

TEST(PagesTimer, ShowsTheTipsOnlyWhenTheSwitchIsOn)
{
    QTemporaryDir dir;
    // A file that has no bshow key must show the tips, and one with bshow=0 must not.
    for (const auto &[text, on] :
         {std::pair{QByteArray("[ini]\ncount=1\n"), true}, std::pair{QByteArray("[ini]\nbshow=0\n"), false}}) {
        SharedState state;
        state.setPagesIni(std::make_unique<IniFile>(test::writeFile(dir, "pages.ini", text)));
        // showTips starts as the opposite of what is expected, so the later check proves that the
        // timer set it.
        state.setShowTips(!on);
        PagesTimer timer(state);
        QSignalSpy shown(&timer, &PagesTimer::showTips);
        EXPECT_FALSE(timer.isActive());
        timer.start();
        // The test waits up to two seconds for the timer to stop by itself before it checks the
        // result.
        ASSERT_TRUE(test::waitUntil([&] { return !timer.isActive(); }, 2000));
        EXPECT_EQ(state.showTips(), on);
        EXPECT_EQ(shown.size(), on ? 1 : 0);
    }
}

TEST(WaitWindow, EachFormOfTheWaitWindowAndItsHintBox)
{
    QTemporaryDir dir;
    // The file holds only [Play] pos, so the test can check that writing the hint leaves that key
    // as it was.
    IniFile skinIni(test::writeFile(dir, "Skin.ini", "[Play]\npos=292\n"));
    WaitWindow wait;
    wait.setAppFolder(test::appFolder());
    wait.setSkinIni(&skinIni);
    QCheckBox *box = wait.playHintBox();

    // Reading a disc: the form's picture stands where the box would be.
    wait.setWaitForDisc(true);
    wait.show();
    ASSERT_NE(wait.skin().form(), nullptr);
    EXPECT_EQ(wait.skin().form()->name(), QStringLiteral("show"));
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(wait.skin().object(QStringLiteral("showstatic"))->isVisible());
    wait.hide();

    // Before a preview: the hint with its box, closed by the skin's button.
    wait.setWaitForDisc(false);
    wait.show();
    EXPECT_EQ(wait.skin().form()->name(), QStringLiteral("showplay"));
    EXPECT_TRUE(box->isVisible());
    // Each click writes play/hint at once, going 0 then 1 as the box is toggled.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    EXPECT_EQ(skinIni.readInt(QStringLiteral("play"), QStringLiteral("hint"), -1), 0);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    EXPECT_EQ(skinIni.readInt(QStringLiteral("play"), QStringLiteral("hint"), -1), 1);
    // The rest of the file stays.
    EXPECT_EQ(skinIni.readInt(QStringLiteral("Play"), QStringLiteral("pos"), 0), 292);

    // Emitting the skin's clicked signal stands in for pressing its close button, and that accepts
    // the dialog.
    emit wait.skin().clicked(QStringLiteral("close"));
    EXPECT_FALSE(wait.isVisible());
    EXPECT_EQ(wait.result(), QDialog::Accepted);

    // The keyboard answers the hint too, its box having the focus.
    wait.setResult(QDialog::Rejected);
    wait.show();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(wait.isVisible());
    EXPECT_EQ(wait.result(), QDialog::Accepted);
}

TEST(AuxWindows, TheWaitAndTipsWindowsSpeakTheLanguageOfLugIni)
{
    QTemporaryDir dir;
    // The file maps English texts to German. It holds both "Next ›" and "Next >" because the
    // skinned and the plain tips windows label the button differently, as the loop below checks.
    const IniFile lug(test::writeFile(dir, "lug.ini",
                                      "[Texts]\nBefore the preview starts=Bevor die Vorschau beginnt\n"
                                      "Not display the message any more=Nicht mehr zeigen\nNext ›=Weiter ›\n"
                                      "Next >=Weiter >\nDon't show this again.=Nie wieder\n"));
    WaitWindow wait;
    wait.setLangIni(&lug);
    wait.setAppFolder(test::appFolder());
    wait.show();
    EXPECT_EQ(wait.skin().object(QStringLiteral("title"))->text(), QStringLiteral("Bevor die Vorschau beginnt"));
    // "OK" has no entry in lug.ini, so it stays as it is.
    EXPECT_EQ(wait.skin().object(QStringLiteral("close"))->text(), QStringLiteral("OK"));
    EXPECT_EQ(wait.playHintBox()->text(), QStringLiteral("Nicht mehr zeigen"));

    // The staged app folder has the skin and the temporary folder does not, so both forms of the
    // tips window are covered.
    for (const QString &folder : {test::appFolder(), dir.path()}) {
        TipsWindow tips;
        tips.setLangIni(&lug);
        tips.setAppFolder(folder);
        EXPECT_EQ(tips.findChild<QCheckBox *>(QStringLiteral("chk1"))->text(), QStringLiteral("Nie wieder"));
        if (tips.hasSkin())
            EXPECT_EQ(tips.findChild<SkinView *>()->object(QStringLiteral("next"))->text(), QStringLiteral("Weiter ›"));
        else
            EXPECT_EQ(tips.findChild<QPushButton *>(QStringLiteral("next"))->text(), QStringLiteral("Weiter >"));
    }
}
