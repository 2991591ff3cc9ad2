// SPDX-License-Identifier: GPL-2.0-or-later
// The marks and the position shown while a preview plays, set with the
// window's own buttons and the skin's bar.
#include "MainWindowFixture.h"
#include "WindowInput.h"

using namespace tw;

namespace {

class PreviewMarks : public test::MainWindowFixture {
protected:
    SkinView *view() { return main().findChild<SkinView *>(); }
    QRect skinRect(const char *name) { return view()->object(QLatin1String(name))->rect(); }
    // A click on the bar where it stands for `fraction` of the row.
    ::testing::AssertionResult clickBarAt(double fraction)
    {
        const QRect bar = skinRect("play_bar");
        const int travel = bar.width() - bar.height();
        return test::clickOn(view(),
                             QPoint(bar.left() + bar.height() / 2 + qRound(fraction * travel), bar.center().y()));
    }
};

}  // namespace

TEST_F(PreviewMarks, ASeekWhilePausedMovesThePositionAndTheBeginMarkWithIt)
{
    importFiles({test::fixture("long.mp4")});  // 30 s
    ASSERT_EQ(main().jobs().count(), 1);
    clickRow(0);
    playWithTheButton();
    ASSERT_TRUE(main().state().previewing());
    ASSERT_TRUE(waitForShown(1)) << skinText("play_time").toStdString();
    ASSERT_TRUE(clickSkin("pause"));
    ASSERT_EQ(main().jobs().cell(0, JobList::Status), "Pause");

    ASSERT_TRUE(clickBarAt(15.0 / 30.0));
    ASSERT_TRUE(test::waitUntil([&] { return shownSeconds() >= 14; }, 3000)) << skinText("play_time").toStdString();
    EXPECT_LE(shownSeconds(), 16);
    ASSERT_TRUE(clickCommand("bt_begin"));
    const int begin = main().jobs().jobSpan(0).begintime;
    EXPECT_NEAR(begin, 15, 1);
    EXPECT_EQ(skinText("begin_time"), skinText("play_time"));

    ASSERT_TRUE(clickBarAt(25.0 / 30.0));
    ASSERT_TRUE(test::waitUntil([&] { return shownSeconds() >= 24; }, 3000)) << skinText("play_time").toStdString();
    ASSERT_TRUE(clickCommand("bt_end"));
    EXPECT_NEAR(main().jobs().jobSpan(0).endtime, 25, 1);
    EXPECT_TRUE(prompts->warnings.isEmpty()) << prompts->warnings.join('|').toStdString();
    ASSERT_TRUE(clickCommand("bt_playstop"));
}

// The player's own word on the frame it shows is the measure: the display,
// the mark and so the conversion agree with it, the mark to the millisecond.
TEST_F(PreviewMarks, ThePausedFrameIsTheSecondShownAndMarked)
{
    importFiles({test::fixture("long.mp4")});  // 30 s, its time line starts at 0
    ASSERT_EQ(main().jobs().count(), 1);
    double reported = -1;
    QObject::connect(&main().filePlayer(), &FilePlayer::positionReported, [&](double s) { reported = s; });
    clickRow(0);
    playWithTheButton();
    ASSERT_TRUE(waitForShown(2)) << skinText("play_time").toStdString();
    ASSERT_TRUE(clickSkin("pause"));
    const auto agrees = [&] { return reported >= 0 && shownSeconds() == static_cast<int>(reported + 1e-3); };
    EXPECT_TRUE(test::waitUntil(agrees, 3000)) << skinText("play_time").toStdString() << " at " << reported;

    for (const double fraction : {12.0 / 30.0, 21.0 / 30.0}) {
        ASSERT_TRUE(clickBarAt(fraction));
        ASSERT_TRUE(test::waitUntil([&] { return reported >= fraction * 30 - 1.5; }, 3000)) << reported;
        EXPECT_TRUE(test::waitUntil(agrees, 3000)) << skinText("play_time").toStdString() << " at " << reported;
        ASSERT_TRUE(clickCommand("bt_begin"));
        EXPECT_EQ(main().jobs().jobSpan(0).begintime, static_cast<int>(reported + 1e-3));
        // What converts starts at that very frame.
        EXPECT_EQ(main().jobs().jobSpan(0).beginMs(), std::llround(reported * 1000));
        EXPECT_EQ(skinText("begin_time"), skinText("play_time"));
    }
    ASSERT_TRUE(clickCommand("bt_playstop"));
}

TEST_F(PreviewMarks, AChapterTakesItsEndMarkAnywhereInItsOwnRange)
{
    main().addDisc(test::fixturesFolder() + "/dvd/disc");
    waitForDiscRead();
    ASSERT_GT(main().jobs().count(), 0);
    ASSERT_TRUE(clickCommand("bt_chapte"));
    // The chapter of the first title that starts 3 s into it and lasts 9 s.
    int row = -1;
    for (int r = 0; r < main().jobs().count() && row < 0; ++r) {
        if (main().jobs().cell(r, JobList::Title).contains("Chapter") && main().jobs().jobSpan(r).begintime == 3)
            row = r;
    }
    ASSERT_GE(row, 0);
    const JobSpan whole = main().jobs().jobSpan(row);
    clickRow(row);
    playWithTheButton();
    ASSERT_TRUE(main().state().previewing());
    ASSERT_TRUE(waitForShown(2)) << skinText("play_time").toStdString();
    ASSERT_TRUE(clickCommand("bt_end"));
    ASSERT_TRUE(clickCommand("bt_playstop"));

    EXPECT_TRUE(prompts->warnings.isEmpty()) << prompts->warnings.join('|').toStdString();
    const JobSpan marked = main().jobs().jobSpan(row);
    EXPECT_EQ(marked.begintime, whole.begintime);
    EXPECT_GT(marked.endtime, whole.begintime + 1);
    EXPECT_LT(marked.endtime, whole.endtime);
    EXPECT_LT(marked.endlba, whole.endlba);
    EXPECT_EQ(main().jobs().cell(row, JobList::ConversionTime), timeText(marked.endtime - marked.begintime));
    EXPECT_EQ(skinText("End_time"), timeText(marked.endtime));
}

// With nothing playing the pause object is off: it looks off, pointing at it
// lights nothing, and a click on it does nothing.
TEST_F(PreviewMarks, PauseIsOffAndLooksOffWithNothingPlaying)
{
    importFiles({test::fixture("long.mp4")});
    clickRow(0);
    SkinObject *pause = view()->object(QStringLiteral("pause"));
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->isEnabled());
    const QRect area = skinRect("pause");
    QTest::mouseMove(view(), QPoint(2, view()->height() / 2));
    const QImage away = view()->grab(area).toImage();
    QTest::mouseMove(view(), area.center());
    EXPECT_EQ(view()->grab(area).toImage(), away) << "it lit up";
    QTest::mouseClick(view(), Qt::LeftButton, {}, area.center());
    EXPECT_NE(main().jobs().cell(0, JobList::Status), "Pause");

    playWithTheButton();
    ASSERT_TRUE(main().state().previewing());
    EXPECT_TRUE(pause->isEnabled());
    ASSERT_TRUE(clickCommand("bt_playstop"));
    EXPECT_FALSE(pause->isEnabled());
}
