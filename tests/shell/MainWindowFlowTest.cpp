/*
 * Drives the main window end to end against real fixtures: files or a DVD folder go into the job
 * list, a profile is picked, the start button runs the conversion, and the test polls the
 * converting flag until it drops. Each test gets a fresh AppWindows whose settings, data and state
 * live under a temporary home, and whose output field points at a temporary folder that is counted
 * afterwards. Prompts go to FakePrompts, so its warnings and informations can be printed when a
 * start is refused. Completion actions go to a RecordingCompletion, which is checked at the end.
 */
#include "FakePrompts.h"
#include "RecordingCompletion.h"
#include "TestSupport.h"
#include "shell/AppWindows.h"
#include "conversion/ConversionLog.h"
#include "settings/Tfm_set.h"
#include "shell/Tfm_main.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// The real program folder with settings and markers of the test's own.
class MainWindowFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The XDG variables are set before AppWindows is built, so every setting and state file
        // the program touches lands under the temporary home, in one subfolder per variable.
        for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            qputenv(variable, QFile::encodeName(home.filePath(variable)));
        windows = std::make_unique<AppWindows>(test::appFolder() + "/tarnwick", home.filePath("state"));
        // Ownership of the fake moves into the main window; the raw pointer kept here is usable
        // only while windows lives.
        auto fake = std::make_unique<FakePrompts>();
        prompts = fake.get();
        main().setPrompts(std::move(fake));
        main().setCompletionActions(&recorder);
        main().show();
        // Every conversion writes into the temporary output folder, and the tests count the
        // entries found there.
        main().ed_output()->setText(out.path());
    }
    void TearDown() override
    {
        // The windows are destroyed first, while the XDG variables still point into the temporary
        // home.
        windows.reset();
        for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            qunsetenv(variable);
    }
    Tfm_main &main() { return windows->main(); }
    // TW_SCREENSHOTS=<folder> keeps a picture of the window for a person to look at.
    void keepPicture(const QString &name, QWidget *window = nullptr)
    {
        const QString folder = qEnvironmentVariable("TW_SCREENSHOTS");
        if (!folder.isEmpty())
            (window ? window : &main())->grab().save(folder + '/' + name + ".png");
    }

    QTemporaryDir home, out;
    // Declared before windows, so the recorder and both temporary folders outlive the window that
    // holds a pointer to the recorder.
    RecordingCompletion recorder;
    FakePrompts *prompts = nullptr;
    std::unique_ptr<AppWindows> windows;
};

}  // namespace

TEST_F(MainWindowFlow, FilesAddedConvertWithThePickedProfile)
{
    // Three fixtures go in and two rows come out, so one of the files does not become a job; the
    // first row's output size is given in MB.
    main().ImportFiles({test::fixture("clip.mp4"), test::fixture("broken.mp4"), test::fixture("clip.avi")});
    ASSERT_EQ(main().jobs().count(), 2);
    EXPECT_TRUE(main().jobs().cell(0, JobList::OutputSize).endsWith("MB"));

    main().pickProfile(1);  // a general MP4 format
    main().windows().set->show();
    keepPicture("settings", main().windows().set);
    main().windows().set->hide();
    main().state().ThCount = 1;
    main().bt_startClick();
    // If the start is refused, the failure message carries every warning and information the fake
    // prompts collected.
    ASSERT_TRUE(main().state().bConverting) << prompts->warnings.join('|').toStdString()
                                            << prompts->informations.join('|').toStdString();
    keepPicture("converting");
    // Polls for up to 120000 ms until the converting flag clears.
    ASSERT_TRUE(test::waitUntil([&] { return !main().state().bConverting; }, 120000));
    keepPicture("converted");
    EXPECT_EQ(main().jobs().cell(0, JobList::Status), "Finish");
    EXPECT_EQ(main().jobs().cell(1, JobList::Status), "Finish");
    const QStringList outputs = QDir(out.path()).entryList(QDir::Files);
    EXPECT_EQ(outputs.size(), 2) << outputs.join(' ').toStdString();
    // No completion action opened anything.
    EXPECT_EQ(recorder.opened(), 0);
}

TEST_F(MainWindowFlow, ADvdFolderListsItsTitlesWithTheirTracks)
{
    const QString disc = test::fixturesFolder() + "/dvd/disc";
    main().AddDisc(disc);
    ASSERT_GT(main().jobs().count(), 0) << prompts->informations.join('|').toStdString();
    // A disc takes the list out of file mode, and its rows are titles named Title_ followed by
    // more text.
    EXPECT_FALSE(main().state().bFileMode);
    EXPECT_TRUE(main().jobs().cell(0, JobList::Title).startsWith("Title_"));
    EXPECT_GE(main().cb_audio()->count(), 2);
    keepPicture("dvd");

    // The disc menu's Unselect ALL is remembered by the title view.
    auto *unselect = main().findChild<QAction *>("MenuItem11");
    ASSERT_NE(unselect, nullptr);
    // Unselect ALL is fired through the action found by its object name, as a click on the menu
    // would fire it.
    unselect->trigger();
    const int titles = main().jobs().count();
    // The first click switches to the chapter view, so the row count changes; the second switches
    // back to the titles, which must all still be unchecked.
    main().bt_chapteClick();
    EXPECT_NE(main().jobs().count(), titles);  // the chapters of every title
    main().bt_chapteClick();
    ASSERT_EQ(main().jobs().count(), titles);
    for (int row = 0; row < main().jobs().count(); ++row)
        EXPECT_FALSE(main().jobs().isChecked(row)) << row;
}

TEST_F(MainWindowFlow, ADvdTitleConvertsWithItsLogKept)
{
    main().AddDisc(test::fixturesFolder() + "/dvd/disc");
    ASSERT_GT(main().jobs().count(), 1);
    // Only row 1 is checked, so exactly one output file is expected.
    main().jobs().setAllChecked(false);
    main().jobs().setChecked(1, true);  // the short title
    main().pickProfile(1);
    main().state().bShowLogDlg = false;
    main().bt_startClick();
    ASSERT_TRUE(main().state().bConverting) << prompts->warnings.join('|').toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return !main().state().bConverting; }, 120000));
    EXPECT_EQ(main().jobs().cell(1, JobList::Status), "Finish");
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 1);

    QFile log(main().state().LogPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log on disk is scrambled; once unscrambled, it must open with the version stamp and hold
    // the disc command line and progress lines carrying time=.
    const QString text = QString::fromUtf8(ConversionLog::unscramble(log.readAll()));
    EXPECT_TRUE(text.startsWith(main().state().VerStamp));
    EXPECT_TRUE(text.contains("mydvd.dll -y  -i vts://01*"));
    EXPECT_TRUE(text.contains("time="));
}
