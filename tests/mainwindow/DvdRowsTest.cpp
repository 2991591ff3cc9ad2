// SPDX-License-Identifier: GPL-2.0-or-later
// A disc added with the window's own button, its tracks chosen in the
// window's lists and its views switched with the window's button.
#include "EncoderRun.h"
#include "MainWindowFixture.h"
#include "WindowInput.h"
#include "conversion/ConversionLog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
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
    void addDiscWithTheButton(const QString &disc = test::fixturesFolder() + "/dvd/disc")
    {
        test::answerNextModal([disc](QWidget *modal) {
            auto *name = modal->findChild<QLineEdit *>("fileNameEdit");
            if (!name)
                return;
            name->setFocus();
            name->setText(disc);
            QTest::keyClick(name, Qt::Key_Return);
        });
        ASSERT_TRUE(clickCommand("bt_dvdopen"));
        waitForDiscRead();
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
    WaitWindowWatch watch(main().windows().wait);
    const bool playHint = main().state().skinIni()->readBool("play", "hint", true);
    addDiscWithTheButton();
    ASSERT_GT(main().jobs().count(), 0) << prompts->informations.join('|').toStdString();
    EXPECT_EQ(watch.shownForms, QStringList{"show"});
    EXPECT_FALSE(watch.hintBoxShown);
    EXPECT_EQ(main().state().skinIni()->readBool("play", "hint", true), playHint);

    // The preview still gets the play-hint form.
    importFiles({test::fixture("long.mp4")});
    clickRow(0);
    playWithTheButton();
    EXPECT_TRUE(sawPlayHint);
    EXPECT_EQ(watch.shownForms.value(1), "showplay");
    EXPECT_TRUE(watch.hintBoxShown);
    ASSERT_TRUE(clickCommand("bt_playstop"));
}

TEST_F(DvdRows, TheTracksTheListsShowAreTheOnesConvertedAfterTheViewsAreSwitched)
{
    addDiscWithTheButton();
    ASSERT_GT(main().jobs().count(), 0);
    clickRow(0);  // the title with two audio streams and a subtitle
    QComboBox *audio = main().audioTracks();
    auto *subtitle = main().findChild<QComboBox *>("cb_subtitle");
    ASSERT_GE(audio->count(), 2);
    ASSERT_GE(subtitle->count(), 2);
    chooseWithKeys(audio, 1);
    chooseWithKeys(subtitle, 1);
    const DiscJob chosen = main().jobs().convertInfos()[0];
    ASSERT_NE(chosen.audioid, "0");
    ASSERT_NE(chosen.subid, "0");

    ASSERT_TRUE(clickCommand("bt_chapte"));
    ASSERT_TRUE(clickCommand("bt_chapte"));
    clickRow(0);
    EXPECT_EQ(audio->currentIndex(), 1);
    EXPECT_EQ(subtitle->currentIndex(), 1);
    EXPECT_EQ(main().jobs().convertInfos()[0].audioid, chosen.audioid);
    EXPECT_EQ(main().jobs().convertInfos()[0].subid, chosen.subid);

    ASSERT_TRUE(convertOnlyRow(0, 1));
    EXPECT_EQ(main().jobs().cell(0, JobList::Status), "Finish");
    QFile log(main().state().logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ConversionLog::unscramble(log.readAll()));
    EXPECT_TRUE(text.contains(QStringLiteral("*%1*%2*").arg(chosen.audioid, chosen.subid))) << text.toStdString();

    // Files that take the disc's place have no disc tracks to offer.
    importFiles({test::fixture("clip.mp4")});
    ASSERT_TRUE(main().state().fileMode());
    clickRow(0);
    EXPECT_EQ(audio->count(), 0);
    EXPECT_EQ(subtitle->count(), 0);
}

// A Matroska profile adds "All audio tracks" and each subtitle as a track to
// the lists of the row shown; what a row took stays in its lists under
// another profile, and the conversion is made as the lists say.
TEST_F(DvdRows, AMatroskaProfileOffersEveryAudioTrackAndSubtitleTracks)
{
    addDiscWithTheButton();
    ASSERT_GT(main().jobs().count(), 0);
    ASSERT_TRUE(chooseProfile(1));
    clickRow(0);
    QComboBox *audio = main().audioTracks();
    auto *subtitle = main().findChild<QComboBox *>("cb_subtitle");
    ASSERT_EQ(audio->count(), 2);
    ASSERT_EQ(subtitle->count(), 2);

    ASSERT_TRUE(chooseProfile(125));
    ASSERT_EQ(audio->count(), 3);
    EXPECT_EQ(audio->itemText(2), "All audio tracks");
    ASSERT_EQ(subtitle->count(), 3);
    EXPECT_EQ(subtitle->itemText(2), "English (as a track)");
    chooseWithKeys(audio, 1);
    chooseWithKeys(audio, 2);
    chooseWithKeys(subtitle, 2);
    const DiscJob chosen = main().jobs().convertInfos()[0];
    EXPECT_TRUE(chosen.allaudio);
    EXPECT_TRUE(chosen.subtrack);

    ASSERT_TRUE(chooseProfile(1));
    EXPECT_EQ(audio->currentText(), "All audio tracks");
    EXPECT_EQ(subtitle->currentText(), "English (as a track)");
    ASSERT_TRUE(chooseProfile(125));

    ASSERT_TRUE(clickCommand("bt_none"));
    ASSERT_TRUE(clickCheckBox(0));
    main().state().setShowLogWindow(false);
    ASSERT_TRUE(clickCommand("bt_start"));
    ASSERT_TRUE(main().state().converting()) << prompts->warnings.join('|').toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return !main().state().converting(); }, 120000));
    EXPECT_EQ(main().jobs().cell(0, JobList::Status), "Finish");
    const QStringList made = QDir(main().state().outputFolder()).entryList({"*.mkv"}, QDir::Files);
    ASSERT_EQ(made.size(), 1);
    QStringList kinds;
    for (const QJsonValue &stream :
         test::ffprobe(QDir(main().state().outputFolder()).filePath(made.first())).value("streams").toArray())
        kinds << stream.toObject().value("codec_type").toString() + ' '
                + stream.toObject().value("tags").toObject().value("language").toString();
    // The German stream chosen before "All audio tracks" comes first.
    EXPECT_EQ(kinds, (QStringList{"video ", "audio ger", "audio eng", "subtitle eng"}));
}

// The track lists speak for the row they stand beside: its own title set's
// streams and the choice made for it, however the selection got there (the
// mouse, the arrow keys, a removal) and whichever view the row is in.
TEST_F(DvdRows, TheListsFollowTheSelectedRowAndItsOwnTitleSet)
{
    addDiscWithTheButton();
    // Two titles of title set 1 (English and German, a subtitle), then one of
    // title set 2 (French only).
    ASSERT_EQ(main().jobs().count(), 3);
    QComboBox *audio = main().audioTracks();
    auto *subtitle = main().findChild<QComboBox *>("cb_subtitle");
    QTreeView *lv = main().jobView();
    auto discOf = [&](int row) { return main().jobs().convertInfos()[row]; };
    auto shownFor = [&](int row) {
        return QStringLiteral("%1 audio, %2 subtitle items; audio %3, subtitle %4 at %5")
            .arg(audio->count())
            .arg(subtitle->count())
            .arg(audio->currentIndex())
            .arg(subtitle->currentIndex())
            .arg(skinText("alltime") == main().jobs().origInfos()[row].duration ? "its time" : "another time")
            .toStdString();
    };
    const std::string setOne = "2 audio, 2 subtitle items; audio 0, subtitle 0 at its time";
    const std::string setTwo = "1 audio, 1 subtitle items; audio 0, subtitle 0 at its time";

    clickRow(1);
    chooseWithKeys(audio, 1);
    chooseWithKeys(subtitle, 1);
    const DiscJob german = discOf(1);
    ASSERT_NE(german.audioid, discOf(0).audioid);

    // The arrow keys move the lists with the selection.
    lv->setFocus(Qt::TabFocusReason);
    QTest::keyClick(lv, Qt::Key_Up);
    EXPECT_EQ(shownFor(0), setOne);
    QTest::keyClick(lv, Qt::Key_Down);
    QTest::keyClick(lv, Qt::Key_Down);
    EXPECT_EQ(shownFor(2), setTwo);
    // Widened upwards, the selection's first row is the one the lists and a
    // choice in them speak for.
    QTest::keyClick(lv, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(shownFor(1), "2 audio, 2 subtitle items; audio 1, subtitle 1 at its time");

    // The views switched both ways: every row shows its own title's choice.
    for (bool chapters : {true, false}) {
        ASSERT_TRUE(clickCommand("bt_chapte"));
        clickRow(0);
        lv->setFocus(Qt::TabFocusReason);
        for (int row = 0; row < main().jobs().count(); ++row) {
            if (row > 0)
                QTest::keyClick(lv, Qt::Key_Down);
            const DiscJob disc = discOf(row);
            const bool chosen = disc.ifopath == german.ifopath && disc.chain == german.chain;
            const std::string expected = disc.ifopath != german.ifopath ? setTwo
                : chosen ? "2 audio, 2 subtitle items; audio 1, subtitle 1 at its time"
                         : setOne;
            EXPECT_EQ(shownFor(row), expected) << (chapters ? "chapters view, row " : "titles view, row ") << row;
            // And the conversion takes what the lists show.
            EXPECT_EQ(disc.audioid == german.audioid, chosen) << row;
            EXPECT_EQ(disc.subid, chosen ? german.subid : "0") << row;
        }
    }

    // Removing the first row moves the others up; each still finds its own
    // title set, and a choice goes into that set's streams.
    clickRow(0);
    ASSERT_TRUE(clickCommand("bt_remove"));
    ASSERT_EQ(main().jobs().count(), 2);
    clickRow(1);
    EXPECT_EQ(shownFor(1), setTwo);
    chooseWithKeys(audio, 1);
    EXPECT_NE(discOf(1).audioid, german.audioid) << "a stream of another title set";
    clickRow(0);
    EXPECT_EQ(shownFor(0), "2 audio, 2 subtitle items; audio 1, subtitle 1 at its time");

    // An emptied list shows no row's streams or times.
    ASSERT_TRUE(clickCommand("bt_clear"));
    ASSERT_EQ(main().jobs().count(), 0);
    EXPECT_EQ(audio->count() + subtitle->count(), 0);
    EXPECT_EQ(skinText("alltime") + skinText("begin_time") + skinText("End_time"), "");
}

// A saved DVD list whose disc is missing at the next start is named and kept,
// not saved over, and comes back with its ticks and stream choices once the
// disc is opened again, or at a start with the disc present.
TEST_F(DvdRows, ASavedDiscListWaitsForItsMissingDisc)
{
    QTemporaryDir copy;
    const QString disc = copy.filePath("disc"), away = copy.filePath("away");
    ASSERT_EQ(QProcess::execute("cp", {"-r", test::fixturesFolder() + "/dvd/disc", disc}), 0);
    main().addDisc(disc);
    waitForDiscRead();
    ASSERT_EQ(main().jobs().count(), 3);
    clickRow(0);
    chooseWithKeys(main().audioTracks(), 1);
    const QString chosen = main().jobs().convertInfos()[0].audioid;
    ASSERT_TRUE(clickCheckBox(2));
    QFile queue(home.filePath("XDG_DATA_HOME/tarnwick/queue.json"));
    QByteArray saved;
    ASSERT_TRUE(test::waitUntil([&] {
        queue.close();
        saved = queue.open(QIODevice::ReadOnly) ? queue.readAll() : QByteArray();
        return saved.contains("\"checked\":false") && saved.contains("\"audioid\":\"" + chosen.toUtf8() + '"');
    }));
    queue.close();
    const auto restart = [&] {
        windows.reset();
        windows = std::make_unique<AppWindows>(app.filePath("tarnwick"), home.filePath("state"));
        auto fake = std::make_unique<FakePrompts>();
        prompts = fake.get();
        main().setPrompts(std::move(fake));
        main().show();
        waitForDiscRead();
    };
    const auto expectTheSavedList = [&](const char *when) {
        ASSERT_EQ(main().jobs().count(), 3) << when;
        EXPECT_FALSE(main().jobs().isChecked(2)) << when;
        EXPECT_TRUE(main().jobs().isChecked(1)) << when;
        EXPECT_EQ(main().jobs().convertInfos()[0].audioid, chosen) << when;
        clickRow(0);
        EXPECT_EQ(main().audioTracks()->currentIndex(), 1) << when;
    };

    ASSERT_TRUE(QDir().rename(disc, away));
    restart();
    EXPECT_EQ(main().jobs().count(), 0);
    ASSERT_EQ(prompts->informations.size(), 1) << prompts->informations.join('|').toStdString();
    EXPECT_TRUE(prompts->informations.first().contains(disc)) << prompts->informations.first().toStdString();
    const auto queueText = [&] {
        queue.close();
        return queue.open(QIODevice::ReadOnly) ? queue.readAll() : QByteArray();
    };
    EXPECT_FALSE(QTest::qWaitFor([&] { return queueText() != saved; }, 1000)) << "the kept list is saved over";

    ASSERT_TRUE(QDir().rename(away, disc));
    addDiscWithTheButton(disc);
    expectTheSavedList("the disc opened again");
    restart();
    expectTheSavedList("the next start");
}
