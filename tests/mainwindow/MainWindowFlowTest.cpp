// SPDX-License-Identifier: GPL-2.0-or-later
#include "MainWindowFixture.h"
#include "conversion/ConversionLog.h"
#include "settings/SettingsDialog.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>

using namespace tw;

using MainWindowFlow = test::MainWindowFixture;

// Three files go in, but only two rows are expected: broken.mp4 is left out, and rows 0 and 1 are
// the two clips that remain.
TEST_F(MainWindowFlow, FilesAddedConvertWithThePickedProfile)
{
    importFiles({test::fixture("clip.mp4"), test::fixture("broken.mp4"), test::fixture("clip.avi")});
    ASSERT_EQ(main().jobs().count(), 2);
    // Each row shows its estimated output size in MB as soon as the file has been read, before any
    // conversion.
    EXPECT_TRUE(main().jobs().cell(0, JobList::OutputSize).endsWith("MB"));

    ASSERT_TRUE(chooseProfile(1));  // ASF, a general format
    // The answer is set up before the click, because the settings dialog that bt_set opens is
    // modal and would otherwise hold the click until a person closed it.
    test::answerNextModal([this](QWidget *settings) {
        keepPicture("settings", settings);
        qobject_cast<QDialog *>(settings)->reject();
    });
    ASSERT_TRUE(clickCommand("bt_set"));
    // Highest slot 1 lets both rows convert at once, as the two-at-a-time run tests also set it.
    main().state().setHighestSlot(1);
    ASSERT_TRUE(clickCommand("bt_start"));
    // If Start refused to run, the warnings and notices the fake prompts collected say why.
    ASSERT_TRUE(main().state().converting())
        << prompts->warnings.join('|').toStdString() << prompts->informations.join('|').toStdString();
    keepPicture("converting");
    ASSERT_TRUE(test::waitUntil([&] { return !main().state().converting(); }, 120000));
    keepPicture("converted");
    EXPECT_EQ(main().jobs().cell(0, JobList::Status), "Finish");
    EXPECT_EQ(main().jobs().cell(1, JobList::Status), "Finish");
    const QStringList outputs = QDir(out.path()).entryList(QDir::Files);
    EXPECT_EQ(outputs.size(), 2) << outputs.join(' ').toStdString();
    // The recording completion shows that no completion action opened anything once the batch
    // ended.
    EXPECT_EQ(recorder.opened(), 0);
}

TEST_F(MainWindowFlow, ADvdFolderListsItsTitlesWithTheirTracks)
{
    const QString disc = test::fixturesFolder() + "/dvd/disc";
    main().addDisc(disc);
    // addDisc returns before the titles are read, so the rows only exist after this wait.
    waitForDiscRead();
    ASSERT_GT(main().jobs().count(), 0) << prompts->informations.join('|').toStdString();
    // A disc puts the window out of file mode; its rows are titles named Title_….
    EXPECT_FALSE(main().state().fileMode());
    EXPECT_TRUE(main().jobs().cell(0, JobList::Title).startsWith("Title_"));
    EXPECT_GE(main().audioTracks()->count(), 2);
    keepPicture("dvd");

    // Unselect All, chosen from the Edit menu, is remembered by the title view.
    QMenu *edit = openSkinMenu("settings");
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(choose(edit, "UnselectAll1"));
    const int titles = main().jobs().count();
    // bt_chapte switches the list between titles and chapters, so a second click brings back the
    // same title rows.
    ASSERT_TRUE(clickCommand("bt_chapte"));
    EXPECT_NE(main().jobs().count(), titles);  // the chapters of every title
    ASSERT_TRUE(clickCommand("bt_chapte"));
    ASSERT_EQ(main().jobs().count(), titles);
    // Every title is still unticked after the round trip, so the Unselect All state survived the
    // switch to chapters and back.
    for (int row = 0; row < main().jobs().count(); ++row)
        EXPECT_FALSE(main().jobs().isChecked(row)) << row;
}

TEST_F(MainWindowFlow, ADvdTitleConvertsWithItsLogKept)
{
    main().addDisc(test::fixturesFolder() + "/dvd/disc");
    waitForDiscRead();
    ASSERT_GT(main().jobs().count(), 1);
    ASSERT_TRUE(clickCommand("bt_none"));
    // bt_none has just unticked every row, so only this row converts and exactly one output file
    // is expected.
    ASSERT_TRUE(clickCheckBox(1));  // the short title
    ASSERT_TRUE(chooseProfile(1));
    // With the log window off, nothing modal appears after the batch to hold up the wait.
    main().state().setShowLogWindow(false);
    ASSERT_TRUE(clickCommand("bt_start"));
    ASSERT_TRUE(main().state().converting()) << prompts->warnings.join('|').toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return !main().state().converting(); }, 120000));
    EXPECT_EQ(main().jobs().cell(1, JobList::Status), "Finish");
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 1);

    QFile log(main().state().logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log is stored scrambled and has to be unscrambled before its text can be checked for the
    // stamp, the disc command line and encoder progress.
    const QString text = QString::fromUtf8(ConversionLog::unscramble(log.readAll()));
    EXPECT_TRUE(text.startsWith(main().state().versionStamp()));
    EXPECT_TRUE(text.contains("mydvd.dll -y  -i vts://01*"));
    EXPECT_TRUE(text.contains("time="));
}

TEST_F(MainWindowFlow, AFileIsPreviewedMarkedPicturedAndOnlyItsMarkedPartConverted)
{
    importFiles({test::fixture("long.mp4")});
    ASSERT_EQ(main().jobs().count(), 1);
    clickRow(0);
    // The whole file's conversion time is kept to show later that the marks changed it.
    const QString wholeTime = main().jobs().cell(0, JobList::ConversionTime);

    playWithTheButton();
    EXPECT_TRUE(sawPlayHint);
    ASSERT_TRUE(main().state().previewing());
    EXPECT_TRUE(main().findChild<QWidget *>("pl_play")->isVisible());
    EXPECT_FALSE(button("bt_start")->isEnabled()) << "no conversion while a preview plays";
    ASSERT_TRUE(waitForShown(3)) << skinText("play_time").toStdString();
    // long.mp4 is 30 seconds long, which the bar arithmetic below relies on.
    EXPECT_EQ(skinText("alltime"), "00:00:30");

    // The bar follows the position over the whole file.
    EXPECT_NEAR(barPosition(), shownSeconds() * 10000 / 30, 400);
    // Dragging the bar to its middle moves the preview there.
    auto *view = main().findChild<SkinView *>();
    const QRect bar = view->object(QStringLiteral("play_bar"))->rect();
    // The press lands 10 px inside the bar's left end and the release at its centre, about 15 s
    // into 30, hence the wait for 14 s.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(bar.left() + 10, bar.center().y()));
    QTest::mouseMove(view, bar.center());
    QTest::mouseRelease(view, Qt::LeftButton, {}, bar.center());
    ASSERT_TRUE(test::waitUntil([&] { return shownSeconds() >= 14; }, 3000)) << skinText("play_time").toStdString();

    ASSERT_TRUE(clickCommand("bt_begin"));
    const int begin = main().jobs().jobSpan(0).begintime;
    EXPECT_GE(begin, 14);
    EXPECT_EQ(skinText("begin_time"), timeText(begin));
    // Waiting four more seconds makes the marked part at least 4 s long; for example, begin 15 and
    // end 19 should give a file of about 4 s.
    ASSERT_TRUE(waitForShown(begin + 4));
    ASSERT_TRUE(clickCommand("bt_end"));
    const int end = main().jobs().jobSpan(0).endtime;
    EXPECT_GE(end, begin + 4);
    EXPECT_LT(end, 30);
    EXPECT_NE(main().jobs().cell(0, JobList::ConversionTime), wholeTime);
    keepPicture("preview-file");

    ASSERT_TRUE(clickCommand("bt_images"));
    // Each click writes one picture, so two clicks should leave two .bmp files in the output
    // folder.
    ASSERT_TRUE(clickCommand("bt_images"));
    ASSERT_TRUE(test::waitUntil([&] { return QDir(out.path()).entryList({"*.bmp"}).size() == 2; }, 30000))
        << prompts->warnings.join('|').toStdString();

    ASSERT_TRUE(clickCommand("bt_playstop"));
    EXPECT_FALSE(main().state().previewing());
    EXPECT_FALSE(main().findChild<QWidget *>("pl_play")->isVisible());

    ASSERT_TRUE(chooseProfile(1));
    ASSERT_TRUE(clickCommand("bt_start"));
    ASSERT_TRUE(main().state().converting()) << prompts->warnings.join('|').toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return !main().state().converting(); }, 120000));
    ASSERT_EQ(main().jobs().cell(0, JobList::Status), "Finish");
    QStringList videos = QDir(out.path()).entryList(QDir::Files);
    // The pictures share the output folder, so they are dropped before counting videos.
    videos.removeIf([](const QString &name) { return name.endsWith(".bmp"); });
    ASSERT_EQ(videos.size(), 1) << videos.join(' ').toStdString();
    EXPECT_NEAR(durationOf(out.filePath(videos.first())), end - begin, 1.5);
}

TEST_F(MainWindowFlow, ADvdTitleIsPreviewedPausedMarkedPicturedAndConvertedInPart)
{
    main().addDisc(test::fixturesFolder() + "/dvd/disc");
    waitForDiscRead();
    ASSERT_GT(main().jobs().count(), 0);
    // The begin mark needs at least 2 s of play first, so it has to move past the title's first
    // sector.
    clickRow(0);  // the 13-second title
    const JobSpan whole = main().jobs().jobSpan(0);

    playWithTheButton();
    ASSERT_TRUE(main().state().previewing());
    ASSERT_TRUE(waitForShown(2)) << skinText("play_time").toStdString();
    const int beginShown = shownSeconds();
    ASSERT_TRUE(clickCommand("bt_begin"));
    const JobSpan begun = main().jobs().jobSpan(0);
    // Marking the begin moves only the start sector; the end stays that of the whole title.
    EXPECT_GT(begun.beginlba, whole.beginlba);
    EXPECT_EQ(begun.endlba, whole.endlba);

    // The skin's pause holds the position; a second click goes on from it.
    ASSERT_TRUE(clickSkin("pause"));
    EXPECT_EQ(main().jobs().cell(0, JobList::Status), "Pause");
    const int paused = shownSeconds();
    // A wait that fails is the expected result here: over 1.5 s the shown time must not climb more
    // than a second past the pause.
    EXPECT_FALSE(QTest::qWaitFor([&] { return shownSeconds() > paused + 1; }, 1500));
    ASSERT_TRUE(clickSkin("pause"));
    EXPECT_EQ(main().jobs().cell(0, JobList::Status), "Play");
    ASSERT_TRUE(waitForShown(paused + 2));
    const int endShown = shownSeconds();
    ASSERT_TRUE(clickCommand("bt_end"));
    const JobSpan marked = main().jobs().jobSpan(0);
    EXPECT_GT(marked.endlba, marked.beginlba);
    // The end mark, taken after the pause and the resume, must fall before the title's own end.
    EXPECT_LT(marked.endlba, whole.endlba);
    keepPicture("preview-dvd");
    ASSERT_TRUE(clickCommand("bt_images"));
    ASSERT_TRUE(test::waitUntil([&] { return QDir(out.path()).entryList({"*.bmp"}).size() == 1; }, 10000))
        << prompts->warnings.join('|').toStdString();

    ASSERT_TRUE(clickCommand("bt_playstop"));
    EXPECT_FALSE(main().state().previewing());

    // The profile is the same as in the file test; the helper ticks only row 0 and waits for the
    // batch's end.
    ASSERT_TRUE(convertOnlyRow(0, 1));
    ASSERT_EQ(main().jobs().cell(0, JobList::Status), "Finish");
    EXPECT_FALSE(sawLogOffer) << "a part shorter than 3 s converted well";
    QStringList outputs = QDir(out.path()).entryList(QDir::Files);
    outputs.removeIf([](const QString &name) { return name.endsWith(".bmp"); });
    ASSERT_EQ(outputs.size(), 1);
    // Marks fall on the disc's sector groups, half a second apart.
    EXPECT_NEAR(durationOf(out.filePath(outputs.first())), endShown - beginShown, 1.5);
}
