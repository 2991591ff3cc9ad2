// SPDX-License-Identifier: GPL-2.0-or-later
#include "mainwindow/MainWindow.h"
#include "FakePrompts.h"
#include "TestSupport.h"
#include "app/AppWindows.h"
#include "widgets/TipsWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

using tw::JobList;
using tw::MainWindow;

namespace {

// A program folder of its own per test, with only the files the test puts
// there, and settings of its own (the user's choices there win over the
// program folder's files).
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            qputenv(variable, QFile::encodeName(home.filePath(variable)));
        // The window is given the path of this empty file, so the temporary folder around it
        // serves as the program folder that writeAppFile fills.
        exe = dir.filePath("tarnwick");
        QFile(exe).open(QIODevice::WriteOnly);
        // The tips window is drawn by its skin, which every installation has.
        QFile::copy(tw::test::appFolder() + "/pages.skn", dir.filePath("pages.skn"));
    }
    // The temporary folders are removed with the fixture, so the variables are cleared here and
    // later code does not see paths that no longer exist.
    void TearDown() override
    {
        for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            qunsetenv(variable);
    }
    // Opening with WriteOnly truncates, so a second call for the same name replaces the file
    // instead of adding to it.
    void writeAppFile(const QString &name, const QByteArray &text)
    {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
    // Line n reads "hint n", with Windows line ends, so a message taken from this file shows which
    // line it came from: the busy test expects "hint 27" and "hint 26".
    void writeHints()
    {
        QByteArray text;
        for (int n = 1; n <= 37; ++n)
            text += "hint " + QByteArray::number(n) + "\r\n";
        writeAppFile("language.info", text);
    }
    // The prompts are set before show(), so messages raised while the window first shows reach the
    // fake. The fake is owned by the main window, and `prompts` stays valid only while the
    // returned windows live.
    std::unique_ptr<tw::AppWindows> start()
    {
        auto windows = std::make_unique<tw::AppWindows>(exe, dir.filePath("state"));
        auto fake = std::make_unique<FakePrompts>();
        prompts = fake.get();
        windows->main().setPrompts(std::move(fake));
        windows->main().show();
        return windows;
    }
    // Each row gets a distinct source file, /v/job0.mp4 up to /v/job{n-1}.mp4, so a test can tell
    // which record stayed with which row.
    static void addJobs(MainWindow &main, int n)
    {
        for (int i = 0; i < n; ++i) {
            tw::SourceInfo info;
            info.filename = QStringLiteral("/v/job%1.mp4").arg(i);
            main.jobs().append({QStringLiteral("job%1").arg(i), "00:00:03", "00:00:03", "0.05MB", "Status"}, info, {});
        }
    }
    // Only the selection is set, never the current index; the rename test depends on this, since
    // selecting row 1 alone still leaves no current row.
    static void select(MainWindow &main, const QList<int> &rows)
    {
        auto *selection = main.jobView()->selectionModel();
        selection->clear();
        for (int row : rows)
            selection->select(main.jobs().index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QTemporaryDir dir, home;
    QString exe;
    // This pointer does not own the fake; the main window does.
    FakePrompts *prompts = nullptr;
};

}  // namespace

TEST_F(MainWindowTest, StartsWithoutLanguageAndPagesFiles)
{
    auto windows = start();
    MainWindow &main = windows->main();
    EXPECT_EQ(main.windowTitle(), "Tarnwick");
    EXPECT_TRUE(main.state().versionStamp().startsWith("Ver:"));
    EXPECT_EQ(main.state().logPath(), dir.filePath("state") + "/yrlogfg");
    EXPECT_TRUE(QFile::exists(main.state().logPath()));
    EXPECT_FALSE(main.state().executableName().isEmpty());
    EXPECT_FALSE(main.state().showLogWindow());
    // The tips window comes up once the main window has been shown.
    EXPECT_TRUE(tw::test::waitUntil([&] { return main.windows().tips->isVisible(); }, 5000));
    EXPECT_FALSE(main.jobView()->isVisible());
    EXPECT_EQ(main.jobs().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Original time");
    EXPECT_FALSE(main.showHintLine(25).has_value());
}

TEST_F(MainWindowTest, PagesFileSwitchesTheTipsAndTheLogOffer)
{
    writeAppFile("pages.ini", "[INI]\r\nbshow=0\r\nbShowLogDlg=1\r\n");
    auto windows = start();
    // Pending events are delivered first, so a tips window that is shown later than show() would
    // already be visible here, and its absence means something.
    QCoreApplication::processEvents();
    EXPECT_FALSE(windows->main().windows().tips->isVisible());
    EXPECT_TRUE(windows->main().state().showLogWindow());
}

TEST_F(MainWindowTest, ASecondShowKeepsTheJobList)
{
    auto windows = start();
    MainWindow &main = windows->main();
    addJobs(main, 2);
    EXPECT_TRUE(main.jobView()->isVisible());
    const QString exeName = main.state().executableName();
    main.hide();
    main.show();
    EXPECT_EQ(main.jobs().count(), 2);
    EXPECT_TRUE(main.jobView()->isVisible());
    EXPECT_EQ(main.state().executableName(), exeName);
}

// Removing rows 1 and 3 of job0 to job4 leaves job0, job2 and job4, so row 2 must still hold
// job4's record. The old row 4, which followed the last removed row, is now row 2 and becomes the
// selection.
TEST_F(MainWindowTest, RemoveKeepsRecordsAlignedAndSelectsTheNextRow)
{
    auto windows = start();
    MainWindow &main = windows->main();
    addJobs(main, 5);
    select(main, {1, 3});
    main.removeSelectedRows();
    ASSERT_EQ(main.jobs().count(), 3);
    EXPECT_EQ(main.jobs().origInfos()[2].filename, "/v/job4.mp4");
    EXPECT_EQ(main.selectedRows(), QList<int>{2});

    // Removing every row hides the list and turns Remove off.
    select(main, {0, 1, 2});
    main.removeSelectedRows();
    EXPECT_EQ(main.jobs().count(), 0);
    EXPECT_FALSE(main.jobView()->isVisible());
    EXPECT_FALSE(main.findChild<QAbstractButton *>("bt_remove")->isEnabled());
}

TEST_F(MainWindowTest, ListCommandsAreRefusedWhileBusy)
{
    writeHints();
    auto windows = start();
    MainWindow &main = windows->main();
    // This app folder has no profiles.pop, which the window names at start.
    prompts->warnings.clear();
    addJobs(main, 2);
    select(main, {0});

    // Removing while previewing and clearing while converting are both refused with their own hint
    // lines, 27 and then 26. Clear asks no question in that state.
    main.state().setPreviewing(true);
    main.removeSelectedRows();
    main.state().setPreviewing(false);
    main.state().setConverting(true);
    main.clearList();
    EXPECT_EQ(prompts->warnings, (QStringList{"hint 27", "hint 26"}));
    EXPECT_TRUE(prompts->questions.isEmpty());
    EXPECT_EQ(main.jobs().count(), 2);

    // While converting only the busy warning reaches the hint area.
    EXPECT_FALSE(main.showHintLine(25).has_value());
    // While converting, select-all and unselect-all leave the checks alone, so the unchecked row 0
    // stays unchecked.
    main.selectAllUnlessConverting();
    main.jobs().setChecked(0, false);
    main.unselectAllUnlessConverting();
    main.selectAllUnlessConverting();
    EXPECT_FALSE(main.jobs().isChecked(0));
    EXPECT_TRUE(main.jobs().isChecked(1));
}

TEST_F(MainWindowTest, ClearAsksFirst)
{
    writeHints();
    auto windows = start();
    MainWindow &main = windows->main();
    addJobs(main, 3);
    // A "no" answer to hint 29 keeps all three rows.
    prompts->answer = false;
    main.clearList();
    EXPECT_EQ(prompts->questions, QStringList{"hint 29"});
    EXPECT_EQ(main.jobs().count(), 3);

    prompts->answer = true;
    main.clearList();
    EXPECT_EQ(main.jobs().count(), 0);
    EXPECT_FALSE(main.jobView()->isVisible());
}

TEST_F(MainWindowTest, RenameEditsTheTitleInPlace)
{
    auto windows = start();
    MainWindow &main = windows->main();
    addJobs(main, 2);
    select(main, {1});
    main.renameCurrentRow();
    // Only a selection is set and there is no current row, so renaming is refused with a message.
    EXPECT_EQ(prompts->informations, QStringList{"Please select one file."});

    main.jobView()->selectionModel()->setCurrentIndex(main.jobs().index(1, 0),
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    auto *editor = main.jobView()->findChild<QLineEdit *>("edt_tit");
    ASSERT_NE(editor, nullptr);
    // The editor commits on the release of Return, not on the press. Empty text keeps the old
    // title, and each rename touches only the current row.
    auto renameTo = [&](const QString &text) {
        main.renameCurrentRow();
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->height(), 18);
        editor->setText(text);
        QKeyEvent enter(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        EXPECT_FALSE(editor->isVisible());
    };
    renameTo("holiday trip");
    EXPECT_EQ(main.jobs().cell(1, JobList::Title), "holiday trip");
    renameTo("");
    EXPECT_EQ(main.jobs().cell(1, JobList::Title), "holiday trip");
    EXPECT_EQ(main.jobs().cell(0, JobList::Title), "job0");
}
