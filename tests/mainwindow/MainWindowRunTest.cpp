// SPDX-License-Identifier: GPL-2.0-or-later
// The conversion as a user runs it from the window: Start and Stop clicked,
// the window closed while encoders run, the power-off countdown; the real
// encoder programs and ffmpeg.
#include "EncoderRun.h"
#include "MainWindowFixture.h"
#include "conversion/PowerOffCountdown.h"
#include "platform/ConsoleProcess.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>

using namespace tw;

namespace {

class MainWindowRun : public test::MainWindowFixture {
protected:
    static constexpr int kProfile3gpp = 8;  // AMR-NB sound: the encoder's working files

    // Two long clips in the 3GPP profile, converted two at a time.
    void startTwoLongClips()
    {
        // The list takes a file once: the second clip is a copy by another name.
        const QString copy = home.filePath("long copy.mp4");
        ASSERT_TRUE(QFile::copy(test::fixture("long.mp4"), copy));
        importFiles({test::fixture("long.mp4"), copy});
        ASSERT_EQ(main().jobs().count(), 2);
        ASSERT_TRUE(chooseProfile(kProfile3gpp));
        main().state().setHighestSlot(1);
        ASSERT_TRUE(clickCommand("bt_start"));
        ASSERT_TRUE(main().state().converting()) << prompts->warnings.join('|').toStdString();
        ASSERT_TRUE(test::waitUntil(
            [&] { return main().jobs().cell(0, JobList::Status).endsWith('%') && !workingFiles().isEmpty(); }, 60000))
            << QDir(out.path()).entryList(QDir::Files).join(' ').toStdString();
    }
    void convertAndWait()
    {
        ASSERT_TRUE(clickCommand("bt_start"));
        ASSERT_TRUE(main().state().converting())
            << prompts->warnings.join('|').toStdString() << prompts->informations.join('|').toStdString();
        ASSERT_TRUE(test::waitUntil([&] { return !main().state().converting(); }, 120000));
    }
    QStringList outputs() const { return QDir(out.path()).entryList(QDir::Files, QDir::Name); }
    QStringList workingFiles() const
    {
        return QDir(out.path()).entryList(QDir::Files).filter(QRegularExpression("\\.(video|audio)-"));
    }
    // Every encoder and ffmpeg writing into the output folder has gone (and
    // been reaped).
    bool encodersGone(int ms = 30000)
    {
        return test::waitUntil(
            [&] {
                QProcess pgrep;
                pgrep.start("pgrep", {"-f", out.path()});
                pgrep.waitForFinished();
                return pgrep.readAllStandardOutput().trimmed().isEmpty();
            },
            ms);
    }
};

}  // namespace

TEST_F(MainWindowRun, StopLeavesNoWorkingFilesAndTheNextStartShowsOnlyThisBatch)
{
    startTwoLongClips();
    ASSERT_TRUE(clickCommand("Bt_Convertstop"));
    ASSERT_EQ(prompts->questions.size(), 1);
    EXPECT_TRUE(prompts->questions[0].startsWith("Are you sure to sop converting?"));
    EXPECT_FALSE(main().state().converting());
    ASSERT_TRUE(encodersGone());
    EXPECT_TRUE(workingFiles().isEmpty()) << workingFiles().join(' ').toStdString();
    // The ends reach the window a moment after the processes are gone.
    EXPECT_TRUE(test::waitUntil(
        [&] {
            return main().jobs().cell(0, JobList::Status) == "Stop" && main().jobs().cell(1, JobList::Status) == "Stop";
        },
        10000))
        << main().jobs().cell(0, JobList::Status).toStdString();

    // One at a time now: the second row waits, and shows that it waits.
    main().state().setHighestSlot(0);
    ASSERT_TRUE(skinText("hint").startsWith("Ready.")) << skinText("hint").toStdString();
    ASSERT_TRUE(clickCommand("bt_start"));
    ASSERT_TRUE(main().state().converting());
    EXPECT_EQ(skinText("hint"), "") << "Ready, while converting";
    EXPECT_EQ(main().jobs().cell(1, JobList::Status), "Status");
    ASSERT_TRUE(clickCommand("Bt_Convertstop"));
    ASSERT_TRUE(encodersGone());
    EXPECT_TRUE(test::waitUntil([&] { return main().jobs().cell(0, JobList::Status) == "Stop"; }, 10000));
    EXPECT_EQ(main().jobs().cell(1, JobList::Status), "Status");
    EXPECT_TRUE(workingFiles().isEmpty()) << workingFiles().join(' ').toStdString();
}

// A failed job says why, on its row and in the hint line; Convert again runs
// what has not finished, and a finished row only once it is ticked again.
TEST_F(MainWindowRun, AFailedJobSaysWhyAndConvertRunsOnlyWhatIsNotFinished)
{
    const QString kept = home.filePath("kept.mp4");
    const QString gone = home.filePath("gone.mp4");
    for (const QString &path : {kept, gone})
        ASSERT_TRUE(QFile::copy(test::fixture("clip.mp4"), path));
    importFiles({kept, gone});
    ASSERT_EQ(main().jobs().count(), 2);
    ASSERT_TRUE(chooseProfile(4));
    // The source goes between its import and its conversion.
    ASSERT_TRUE(QFile::remove(gone));
    convertAndWait();
    EXPECT_EQ(main().jobs().cell(0, JobList::Status), "Finish");
    ASSERT_EQ(main().jobs().cell(1, JobList::Status), "Failed");
    const QString tip = main().jobs().data(main().jobs().index(1, JobList::Status), Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.contains(gone)) << tip.toStdString();
    EXPECT_EQ(skinText("hint"), "gone failed: " + tip);
    EXPECT_EQ(outputs(), QStringList{"kept.mp4"});

    ASSERT_TRUE(QFile::copy(test::fixture("clip.mp4"), gone));
    convertAndWait();
    EXPECT_EQ(main().jobs().cell(1, JobList::Status), "Finish");
    EXPECT_TRUE(main().jobs().data(main().jobs().index(1, 0), Qt::ToolTipRole).isNull());
    EXPECT_EQ(outputs(), (QStringList{"gone.mp4", "kept.mp4"}));

    ASSERT_TRUE(clickCheckBox(0));
    ASSERT_TRUE(main().jobs().isChecked(0));
    convertAndWait();
    EXPECT_EQ(outputs(), (QStringList{"gone.mp4", "kept.mp4", "kept_1.mp4"}));
}

// A stopped MP4 batch leaves files a player opens, or none, and no empty
// placeholders.
TEST_F(MainWindowRun, StoppedMp4sArePlayableOrGone)
{
    const QString copy = home.filePath("long copy.mp4");
    ASSERT_TRUE(QFile::copy(test::fixture("long.mp4"), copy));
    importFiles({test::fixture("long.mp4"), copy, test::fixture("clip.mp4")});
    ASSERT_EQ(main().jobs().count(), 3);
    ASSERT_TRUE(chooseProfile(135));
    main().state().setHighestSlot(1);
    ASSERT_TRUE(clickCommand("bt_start"));
    ASSERT_TRUE(main().state().converting()) << prompts->warnings.join('|').toStdString();
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return main().jobs().cell(0, JobList::Status).endsWith('%')
                && main().jobs().cell(1, JobList::Status).endsWith('%');
        },
        120000));
    // Only the running jobs hold their names yet.
    EXPECT_EQ(outputs(), (QStringList{"long copy.mp4", "long.mp4"}));
    ASSERT_TRUE(clickCommand("Bt_Convertstop"));
    ASSERT_TRUE(encodersGone(ConsoleProcess::kStopGraceMs + 10000));
    // What an encoder killed after its grace left is removed as its end
    // reaches the window, a moment after the process is gone.
    EXPECT_TRUE(test::waitUntil(
        [&] {
            return main().jobs().cell(0, JobList::Status) == "Stop" && main().jobs().cell(1, JobList::Status) == "Stop";
        },
        10000));
    for (const QString &name : outputs())
        EXPECT_TRUE(test::playable(out.filePath(name))) << name.toStdString();
}

TEST_F(MainWindowRun, ClosingWhileConvertingAsksTheStopQuestionFirst)
{
    startTwoLongClips();
    prompts->answer = false;
    ASSERT_TRUE(clickSkin("mainclose"));
    ASSERT_EQ(prompts->questions.size(), 1);
    EXPECT_TRUE(prompts->questions[0].startsWith("Are you sure to sop converting?"));
    EXPECT_TRUE(main().isVisible());
    EXPECT_TRUE(main().state().converting());

    prompts->answer = true;
    ASSERT_TRUE(clickSkin("mainclose"));
    EXPECT_EQ(prompts->questions.size(), 2);
    EXPECT_FALSE(main().isVisible());
    windows.reset();
    ASSERT_TRUE(encodersGone());
    EXPECT_TRUE(workingFiles().isEmpty()) << workingFiles().join(' ').toStdString();
}

TEST_F(MainWindowRun, PowerOffCountsDownAndCancelKeepsTheMachineOn)
{
    importFiles({test::fixture("clip.mp4")});
    ASSERT_EQ(main().jobs().count(), 1);
    ASSERT_TRUE(chooseProfile(1));
    main().state().setCompletionChoice(2);
    // The countdown is modal: a user's click on Cancel comes from its own loop.
    QString shown;
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *countdown = qobject_cast<PowerOffCountdown *>(top);
            if (!countdown || !countdown->isVisible())
                continue;
            shown = countdown->findChild<QLabel *>()->text();
            QTest::mouseClick(countdown->findChild<QPushButton *>("bt_cancel"), Qt::LeftButton);
        }
    });
    canceller.start(300);
    ASSERT_TRUE(clickCommand("bt_start"));
    ASSERT_TRUE(main().state().converting()) << prompts->warnings.join('|').toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return !main().state().converting(); }, 120000));
    ASSERT_EQ(main().jobs().cell(0, JobList::Status), "Finish");
    EXPECT_TRUE(shown.contains(QRegularExpression("The computer will shut down in (60|59|58) seconds\\.")))
        << shown.toStdString();
    EXPECT_TRUE(recorder.calls.isEmpty()) << recorder.calls.join('|').toStdString();
}
