// The conversion as a user runs it from the window: Start and Stop clicked,
// the window closed while encoders run, the power-off countdown; the real
// encoder programs and ffmpeg.
#include "MainWindowFixture.h"
#include "conversion/PowerOffCountdown.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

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
        main().pickProfile(kProfile3gpp);
        main().state().ThCount = 1;
        QTest::mouseClick(button("bt_start"), Qt::LeftButton);
        ASSERT_TRUE(main().state().bConverting) << prompts->warnings.join('|').toStdString();
        ASSERT_TRUE(test::waitUntil(
            [&] { return main().jobs().cell(0, JobList::Status).endsWith('%') && !workingFiles().isEmpty(); }, 60000))
            << QDir(out.path()).entryList(QDir::Files).join(' ').toStdString();
    }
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
    QTest::mouseClick(button("Bt_Convertstop"), Qt::LeftButton);
    ASSERT_EQ(prompts->questions.size(), 1);
    EXPECT_TRUE(prompts->questions[0].startsWith("Are you sure to sop converting?"));
    EXPECT_FALSE(main().state().bConverting);
    ASSERT_TRUE(encodersGone());
    EXPECT_TRUE(workingFiles().isEmpty()) << workingFiles().join(' ').toStdString();
    // The ends reach the window a moment after the processes are gone.
    EXPECT_TRUE(test::waitUntil([&] {
        return main().jobs().cell(0, JobList::Status) == "Stop" && main().jobs().cell(1, JobList::Status) == "Stop";
    }, 10000)) << main().jobs().cell(0, JobList::Status).toStdString();

    // One at a time now: the second row waits, and shows that it waits.
    main().state().ThCount = 0;
    QTest::mouseClick(button("bt_start"), Qt::LeftButton);
    ASSERT_TRUE(main().state().bConverting);
    EXPECT_EQ(main().jobs().cell(1, JobList::Status), "Status");
    QTest::mouseClick(button("Bt_Convertstop"), Qt::LeftButton);
    ASSERT_TRUE(encodersGone());
    EXPECT_TRUE(test::waitUntil([&] { return main().jobs().cell(0, JobList::Status) == "Stop"; }, 10000));
    EXPECT_EQ(main().jobs().cell(1, JobList::Status), "Status");
    EXPECT_TRUE(workingFiles().isEmpty()) << workingFiles().join(' ').toStdString();
}

TEST_F(MainWindowRun, ClosingWhileConvertingAsksTheStopQuestionFirst)
{
    startTwoLongClips();
    prompts->answer = false;
    main().close();
    ASSERT_EQ(prompts->questions.size(), 1);
    EXPECT_TRUE(prompts->questions[0].startsWith("Are you sure to sop converting?"));
    EXPECT_TRUE(main().isVisible());
    EXPECT_TRUE(main().state().bConverting);

    prompts->answer = true;
    main().close();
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
    main().pickProfile(1);
    main().state().FinishSelcet = 2;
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
    QTest::mouseClick(button("bt_start"), Qt::LeftButton);
    ASSERT_TRUE(main().state().bConverting) << prompts->warnings.join('|').toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return !main().state().bConverting; }, 120000));
    ASSERT_EQ(main().jobs().cell(0, JobList::Status), "Finish");
    EXPECT_TRUE(shown.contains(QRegularExpression("The computer will shut down in (60|59|58) seconds\\.")))
        << shown.toStdString();
    EXPECT_TRUE(recorder.calls.isEmpty()) << recorder.calls.join('|').toStdString();
}
