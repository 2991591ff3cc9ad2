// SPDX-License-Identifier: GPL-2.0-or-later
// Adding many files from the window: the rows are there at once and fill in
// while the window keeps answering; Cancel stops the reading; Start waits for
// the rows; a file already listed is not added twice.
#include "MainWindowFixture.h"
#include "WindowInput.h"
#include "settings/OutputFolderDialog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>

using namespace tw;

namespace {

class ImportWindow : public test::MainWindowFixture {
protected:
    // The folder button, and the folder dialog answered with the folder.
    void addFolderWithTheButton(const QString &folder)
    {
        test::answerNextModal([folder](QWidget *modal) {
            auto *dialog = qobject_cast<OutputFolderDialog *>(modal);
            if (!dialog)
                return;
            dialog->selectFolder(folder);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btn_ok")), Qt::LeftButton);
        });
        ASSERT_TRUE(clickCommand("btn_openfolder"));
    }
    int filledRows()
    {
        int filled = 0;
        for (int row = 0; row < main().jobs().count(); ++row)
            filled += !main().jobs().cell(row, JobList::OriginalTime).isEmpty();
        return filled;
    }
};

}  // namespace

TEST_F(ImportWindow, AFolderOfManyClipsKeepsTheWindowAnsweringAndCancelStopsTheReading)
{
    constexpr int kFiles = 300;
    QTemporaryDir folder;
    for (int i = kFiles - 1; i >= 0; --i)
        ASSERT_TRUE(QFile::copy(test::fixture("clip.mp4"), folder.filePath(QStringLiteral("clip%1.mp4").arg(i))));

    // The test's own timer: how often it got its turn while the rows filled.
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longestStall = 0;
    QSet<int> filledAtTicks;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestStall = std::max(longestStall, now - last);
        last = now;
        filledAtTicks.insert(filledRows());
    });

    addFolderWithTheButton(folder.path());
    clock.start();
    tick.start();
    ASSERT_EQ(main().jobs().count(), kFiles) << prompts->informations.join('|').toStdString();
    EXPECT_TRUE(main().isImportingFiles());
    for (int row : {0, 1, 2, 9, 10, 11})
        EXPECT_EQ(main().jobs().cell(row, JobList::Title), QStringLiteral("clip%1").arg(row));

    auto *line = main().findChild<QWidget *>(QStringLiteral("importLine"));
    ASSERT_TRUE(line);
    ASSERT_TRUE(test::waitUntil([&] { return filledRows() >= 30; }, 120000));
    EXPECT_TRUE(line->isVisible());
    // Whole, over the rows: the list's scroll bars, which came with the rows,
    // do not cover it.
    const QWidget *rows = main().findChild<QTreeView *>(QStringLiteral("lv"))->viewport();
    EXPECT_TRUE(rows->geometry().contains(line->geometry()))
        << line->geometry().y() << '+' << line->geometry().height() << " in " << rows->geometry().bottom();
    const QString shown = main().findChild<QLabel *>(QStringLiteral("lb_import"))->text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Reading \\d+ of 300 files$")).match(shown).hasMatch())
        << shown.toStdString();
    // Rows are filled between the timer's turns, not all within one.
    EXPECT_GE(filledAtTicks.size(), 5);
    std::printf("longest stall of the event loop while 30 rows filled: %lld ms\n",
                static_cast<long long>(longestStall));
    RecordProperty("longest_stall_ms", static_cast<int>(longestStall));

    ASSERT_TRUE(clickCommand("bt_importcancel"));
    EXPECT_FALSE(main().isImportingFiles());
    EXPECT_FALSE(line->isVisible());
    // The rows read so far stay, up to the first still waiting for its
    // probe: a probe run or two may hold one back from the 30 filled.
    const int kept = main().jobs().count();
    EXPECT_GE(kept, 20);
    EXPECT_LT(kept, kFiles);
    EXPECT_EQ(filledRows(), kept);
    EXPECT_TRUE(test::waitUntil([] { return !test::childProgramRunning("register.dat"); }, 10000));
    // What the ended probe runs had said before they went could still be on
    // its way to the window; none of it may add a row.
    EXPECT_FALSE(QTest::qWaitFor([&] { return main().jobs().count() != kept; }, 200));
}

TEST_F(ImportWindow, StartWaitsForTheRowsAndAFileIsListedOnce)
{
    ASSERT_TRUE(chooseProfile(1));  // ASF, a general format
    const QStringList files = {test::fixture("clip.mp4"), test::fixture("clip.avi"), test::fixture("broken.mp4")};
    main().importFiles(files);
    ASSERT_TRUE(main().isImportingFiles());
    ASSERT_TRUE(clickCommand("bt_start"));
    EXPECT_FALSE(main().state().converting());
    EXPECT_EQ(skinText("hint"), "The conversion starts once the files are read.");

    // Once the rows are read the conversion starts by itself, with the
    // unreadable file left out.
    ASSERT_TRUE(test::waitUntil([&] { return main().state().converting(); }, 60000)) << skinText("hint").toStdString();
    EXPECT_EQ(main().jobs().count(), 2);
    ASSERT_TRUE(test::waitUntil([&] { return !main().state().converting(); }, 120000));
    EXPECT_EQ(main().jobs().cell(0, JobList::Status), "Finish");
    EXPECT_EQ(main().jobs().cell(1, JobList::Status), "Finish");

    // The same file again, once by another way of writing its path.
    main().importFiles({test::fixturesFolder() + "/media/folder/../clip.mp4"});
    EXPECT_EQ(skinText("hint"), "Already in the list: clip.mp4");
    main().importFiles(files.mid(0, 2));
    EXPECT_EQ(skinText("hint"), "2 files already in the list were left out.");
    EXPECT_EQ(main().jobs().count(), 2);
    EXPECT_FALSE(main().isImportingFiles());
}

TEST_F(ImportWindow, AddFolderAsksBeforeTheListedRowsGo)
{
    main().importFiles({test::fixture("clip.mp4"), test::fixture("clip.avi")});
    ASSERT_TRUE(test::waitUntil([&] { return !main().isImportingFiles(); }, 30000));
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(test::fixture("clip.mp4"), folder.filePath("a.mp4")));
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        prompts->answer = answer;
        prompts->questions.clear();
        addFolderWithTheButton(folder.path());
        EXPECT_EQ(prompts->questions.size(), 1);
        // The folder's file is read after the answer: wait for its row.
        EXPECT_TRUE(test::waitUntil(
            [&] { return !main().isImportingFiles() && main().jobs().count() == (answer ? 1 : 2); }, 30000));
        EXPECT_EQ(main().jobs().count(), answer ? 1 : 2) << skinText("hint").toStdString();
        EXPECT_NE(skinText("hint"), prompts->questions.value(0)) << "the answered question stays";
    }
}
