// A disc added with the window's own button, its tracks chosen in the
// window's lists and its views switched with the window's button.
#include "MainWindowFixture.h"
#include "WindowInput.h"
#include "conversion/ConversionLog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

using namespace tw;

namespace {

// What the wait window was when it went away.
class WaitWindowWatch : public QObject {
public:
    explicit WaitWindowWatch(WaitWindow *window) : m_window(window) { window->installEventFilter(this); }
    QStringList shownForms;
    bool hintBoxShown = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide) {
            shownForms << (m_window->skin().form() ? m_window->skin().form()->name() : QString());
            hintBoxShown = hintBoxShown || m_window->playHintBox()->isVisible();
        }
        return false;
    }

private:
    WaitWindow *m_window;
};

class DvdRows : public test::MainWindowFixture {
protected:
    // The DVD button, and its dialog answered with the test disc's folder.
    void addDiscWithTheButton()
    {
        const QString disc = test::fixturesFolder() + "/dvd/disc";
        test::answerNextModal([disc](QWidget *modal) {
            auto *name = modal->findChild<QLineEdit *>("fileNameEdit");
            if (!name)
                return;
            name->setFocus();
            name->setText(disc);
            QTest::keyClick(name, Qt::Key_Return);
        });
        QTest::mouseClick(button("bt_dvdopen"), Qt::LeftButton);
    }
    // Chooses entry `item` of a track list with the keyboard.
    void chooseWithKeys(QComboBox *box, int item)
    {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < item; ++i)
            QTest::keyClick(box, Qt::Key_Down);
    }
};

}  // namespace

TEST_F(DvdRows, TheDiscIsReadUnderTheDiscFormOfTheWaitWindow)
{
    WaitWindowWatch watch(main().windows().add);
    const bool playHint = main().state().SkinIni->readBool("play", "hint", true);
    addDiscWithTheButton();
    ASSERT_GT(main().jobs().count(), 0) << prompts->informations.join('|').toStdString();
    EXPECT_EQ(watch.shownForms, QStringList{"show"});
    EXPECT_FALSE(watch.hintBoxShown);
    EXPECT_EQ(main().state().SkinIni->readBool("play", "hint", true), playHint);

    // The preview still gets the play-hint form.
    importFiles({test::fixture("long.mp4")});
    clickRow(0);
    playWithTheButton();
    EXPECT_TRUE(sawPlayHint);
    EXPECT_EQ(watch.shownForms.value(1), "showplay");
    EXPECT_TRUE(watch.hintBoxShown);
    button("bt_playstop")->click();
}

TEST_F(DvdRows, TheTracksTheListsShowAreTheOnesConvertedAfterTheViewsAreSwitched)
{
    addDiscWithTheButton();
    ASSERT_GT(main().jobs().count(), 0);
    clickRow(0);  // the title with two audio streams and a subtitle
    QComboBox *audio = main().cb_audio();
    auto *subtitle = main().findChild<QComboBox *>("cb_subtitle");
    ASSERT_GE(audio->count(), 2);
    ASSERT_GE(subtitle->count(), 2);
    chooseWithKeys(audio, 1);
    chooseWithKeys(subtitle, 1);
    const DiscJob chosen = main().jobs().ConvertInfos()[0];
    ASSERT_NE(chosen.audioid, "0");
    ASSERT_NE(chosen.subid, "0");

    QTest::mouseClick(button("bt_chapte"), Qt::LeftButton);
    QTest::mouseClick(button("bt_chapte"), Qt::LeftButton);
    clickRow(0);
    EXPECT_EQ(audio->currentIndex(), 1);
    EXPECT_EQ(subtitle->currentIndex(), 1);
    EXPECT_EQ(main().jobs().ConvertInfos()[0].audioid, chosen.audioid);
    EXPECT_EQ(main().jobs().ConvertInfos()[0].subid, chosen.subid);

    main().jobs().setAllChecked(false);
    main().jobs().setChecked(0, true);
    main().pickProfile(1);
    main().state().bShowLogDlg = false;
    QTest::mouseClick(button("bt_start"), Qt::LeftButton);
    ASSERT_TRUE(main().state().bConverting) << prompts->warnings.join('|').toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return !main().state().bConverting; }, 120000));
    EXPECT_EQ(main().jobs().cell(0, JobList::Status), "Finish");
    QFile log(main().state().LogPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ConversionLog::unscramble(log.readAll()));
    EXPECT_TRUE(text.contains(QStringLiteral("*%1*%2*").arg(chosen.audioid, chosen.subid))) << text.toStdString();

    // Files that take the disc's place have no disc tracks to offer.
    importFiles({test::fixture("clip.mp4")});
    ASSERT_TRUE(main().state().bFileMode);
    clickRow(0);
    EXPECT_EQ(audio->count(), 0);
    EXPECT_EQ(subtitle->count(), 0);
}
