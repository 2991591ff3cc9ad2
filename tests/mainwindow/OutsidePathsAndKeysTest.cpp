// SPDX-License-Identifier: GPL-2.0-or-later
// Paths dropped on the shown window, the disc dialogs given disc images, and
// the keys of the commands, on the X display where the window really has the
// focus.
#include "MainWindowFixture.h"
#include "WindowInput.h"
#include "settings/SettingsDialog.h"
#include "widgets/TipsWindow.h"

#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QWindow>
#include <sys/stat.h>

using namespace tw;

namespace {

class OutsidePathsAndKeys : public test::MainWindowFixture {
protected:
    // Keys are later sent through the window system, so every test in this suite stops at once if
    // the window cannot get the focus.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(readyForKeys());
    }
    // Drags the paths onto the window and lets go at a point of it, as the
    // window system hands a drop over: the window finds the widget there
    // that takes drops. True when the drop was taken.
    // `taken`, when given, is what the window took the drop as; Shift
    // proposes a move, as a file manager's drag does.
    bool drop(const QPoint &at, const QStringList &paths,
              Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction,
              Qt::KeyboardModifiers keys = Qt::NoModifier, Qt::DropAction *taken = nullptr)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, keys);
        // The events go to the native window rather than a widget, so Qt routes them to the widget
        // under `at`, as it does with a real drop.
        QCoreApplication::sendEvent(main().windowHandle(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, actions, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(main().windowHandle(), &dropped);
        if (taken)
            *taken = dropped.dropAction();
        // The window adds what was dropped once the drop has returned.
        QCoreApplication::sendPostedEvents(&main(), QEvent::MetaCall);
        return dropped.isAccepted();
    }
    QPoint onTheList()
    {
        // The centre of the list's viewport, in the main window's coordinates, because the drop is
        // sent to the whole window.
        return main().jobView()->viewport()->mapTo(&main(), main().jobView()->viewport()->rect().center());
    }
    // A point in the middle of the window, 8 pixels above its bottom edge, away from the list.
    QPoint onTheSkin() { return QPoint(main().width() / 2, main().height() - 8); }
    // What the list shows of each row: title and length.
    QStringList rows()
    {
        QStringList shown;
        for (int row = 0; row < main().jobs().count(); ++row)
            shown << main().jobs().cell(row, JobList::Title) + ' ' + main().jobs().cell(row, JobList::OriginalTime);
        return shown;
    }
    // `part` is appended to the disc folder's path: ".iso" names the image beside it, and
    // "/VIDEO_TS" names a folder inside it.
    QString disc(const char *part = "") { return test::fixturesFolder() + "/dvd/disc" + part; }
    // Rows of files come at once and get their lengths as the files are read.
    bool listed(int count)
    {
        // The wait lasts up to 30 seconds. It fails while the row count differs from `count` or
        // while any row still lacks its original time.
        return test::waitUntil(
            [&] {
                if (main().jobs().count() != count)
                    return false;
                for (int row = 0; row < count; ++row) {
                    if (main().jobs().cell(row, JobList::OriginalTime).isEmpty())
                        return false;
                }
                return true;
            },
            30000);
    }
    // The dialog of a button, answered with a path put in its name box.
    void typeInDialogOf(const char *buttonName, const QString &path)
    {
        test::answerNextModal([path](QWidget *modal) {
            auto *name = modal->findChild<QLineEdit *>("fileNameEdit");
            // A modal without this box is left alone, so a message box that comes up first is not
            // answered as a file dialog.
            if (!name)
                return;
            // Typed letter by letter, the path would meet the completer's list,
            // which takes Return or not depending on when the folder was read.
            name->setFocus();
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
        // The answer is set up before the click, so it is in place by the time the dialog comes
        // up.
        ASSERT_TRUE(clickCommand(buttonName));
    }
};

}  // namespace

TEST_F(OutsidePathsAndKeys, DroppedPathsGoToTheAddCommandOfTheirKind)
{
    QTemporaryDir folder;
    for (const char *name : {"a.mp4", "b.mp4"})
        QFile::copy(test::fixture("clip.mp4"), folder.filePath(name));
    test::writeFile(folder, "notes.txt", "not a video");
    // The disc is read once, and its rows become the baseline that every disc case must show
    // again; it is then cleared, and the question from the clear is forgotten.
    main().addDisc(disc());
    waitForDiscRead();
    const QStringList discRows = rows();
    ASSERT_FALSE(discRows.isEmpty());
    ASSERT_TRUE(clickCommand("bt_clear"));
    prompts->questions.clear();

    // The cases run in order, and each starts from the list the case before it left. For example,
    // the second case drops a folder on the two clip rows, answers no, and expects one question
    // with clip and clip still listed.
    const struct {
        const char *what;
        bool onTheList;
        QStringList paths;
        bool answer;
        int questions;
        bool fileMode;
        QStringList titles;  // of a file list; a disc's are discRows
    } cases[] = {
        {"two files on the skin",
         false,
         {test::fixture("clip.mp4"), test::fixture("clip.avi")},
         true,
         0,
         true,
         {"clip", "clip"}},
        // A folder replaces the list: never without the user's word.
        {"a folder on the listed files, kept", true, {folder.path()}, false, 1, true, {"clip", "clip"}},
        {"a folder on the list", true, {folder.path()}, true, 1, true, {"a", "b"}},
        {"an image on the listed files", true, {disc(".iso")}, true, 1, false, {}},
        {"a VIDEO_TS folder on the disc's rows", false, {disc("/VIDEO_TS")}, true, 0, false, {}},
        {"files on the disc's rows, kept", true, {test::fixture("clip.mp4")}, false, 1, false, {}},
    };
    // The answer and the question count are reset before each drop, so `questions` counts only the
    // drop of this case.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        prompts->answer = c.answer;
        prompts->questions.clear();
        ASSERT_TRUE(drop(c.onTheList ? onTheList() : onTheSkin(), c.paths));
        if (c.fileMode) {
            QStringList expected = c.titles;
            // Both sides are sorted, so only which titles are listed is checked, not their row
            // order.
            expected.sort();
            const auto titles = [this] {
                QStringList shown;
                for (int row = 0; row < main().jobs().count(); ++row)
                    shown << main().jobs().cell(row, JobList::Title);
                shown.sort();
                return shown;
            };
            EXPECT_TRUE(test::waitUntil([&] { return titles() == expected; }, 30000)) << rows().join('|').toStdString();
            // The titles can show before the files are read, so the lengths are awaited as well.
            EXPECT_TRUE(listed(int(expected.size())));
        } else {
            // A disc's rows must match the baseline in both title and length.
            EXPECT_TRUE(test::waitUntil([&] { return rows() == discRows; }, 30000)) << rows().join('|').toStdString();
        }
        EXPECT_EQ(main().state().fileMode(), c.fileMode);
        EXPECT_EQ(prompts->questions.size(), c.questions);
        EXPECT_TRUE(main().jobView()->isVisible());
    }
}

// A file manager that proposes a move deletes the files once the drop is
// taken as one: the window takes every drop as a copy.
TEST_F(OutsidePathsAndKeys, DropsAreTakenAsCopiesNeverAsMoves)
{
    // Starting from IgnoreAction means a drop that never sets the action cannot pass as a copy.
    Qt::DropAction taken = Qt::IgnoreAction;
    ASSERT_TRUE(
        drop(onTheList(), {test::fixture("clip.mp4")}, Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier, &taken));
    EXPECT_EQ(taken, Qt::CopyAction);
    EXPECT_TRUE(listed(1));
    // When a move is the only action offered, the drop is refused and the file is left where it
    // was.
    EXPECT_FALSE(drop(onTheList(), {test::fixture("clip.avi")}, Qt::MoveAction));
    EXPECT_TRUE(QFileInfo::exists(test::fixture("clip.avi")));
}

TEST_F(OutsidePathsAndKeys, PathsThatGiveNoRowAreNamedInOneSummary)
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath("pipe.mp4");
    // The FIFO is given an .mp4 name, so it is left out only because it is not a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(drop(onTheSkin(),
                     {test::fixture("clip.mp4"), test::fixture("broken.mp4"), folder.filePath("gone.mp4"), pipe,
                      test::fixture("clip.avi")}));
    // Of the five paths, only clip.mp4 and clip.avi become rows. The summary lists the others as
    // gone, pipe and broken, which is not the order they were dropped in.
    EXPECT_TRUE(listed(2));
    EXPECT_TRUE(test::waitUntil([&] { return !main().isImportingFiles(); }, 30000));
    EXPECT_EQ(skinText("hint"),
              "Left out: gone.mp4 (no such file or folder), pipe.mp4 (not a regular file (a pipe "
              "or a device)), broken.mp4 (not a video or audio file that can be read)");
}

TEST_F(OutsidePathsAndKeys, ATitleOfADroppedImagePlaysAndConverts)
{
    // Row 1 comes from the dropped image. It must play, stop and convert with no information
    // message along the way.
    ASSERT_TRUE(drop(onTheSkin(), {disc(".iso")}));
    waitForDiscRead();
    ASSERT_TRUE(test::waitUntil([&] { return main().jobs().count() > 1; }, 30000));
    EXPECT_TRUE(prompts->informations.isEmpty()) << prompts->informations.join('|').toStdString();
    clickRow(1);
    playWithTheButton();
    ASSERT_TRUE(main().state().previewing());
    EXPECT_TRUE(waitForShown(1));
    ASSERT_TRUE(clickCommand("bt_playstop"));
    ASSERT_TRUE(test::waitUntil([&] { return !main().state().previewing(); }, 10000));

    ASSERT_TRUE(convertOnlyRow(1, 1));
    EXPECT_EQ(main().jobs().cell(1, JobList::Status), "Finish");
    const QFileInfoList made = QDir(out.path()).entryInfoList(QDir::Files);
    ASSERT_EQ(made.size(), 1);
    // The converted file's duration must be within 0.6 seconds of the length the list shows for
    // that row.
    EXPECT_NEAR(durationOf(made.first().filePath()), secondsOf(main().jobs().cell(1, JobList::OriginalTime)), 0.6);
}

TEST_F(OutsidePathsAndKeys, TheDiscDialogsTakeAnImageAsTheyTakeTheDiscFolder)
{
    main().addDisc(disc());
    waitForDiscRead();
    // Two baselines are taken: the whole disc, and the rows of the second title set alone. The
    // cases below must reproduce one of them.
    const QStringList wholeDisc = rows();
    ASSERT_TRUE(clickCommand("bt_clear"));
    main().addIfoFiles({disc("/VIDEO_TS/VTS_02_0.IFO")});
    waitForDiscRead();
    const QStringList secondTitleSet = rows();
    ASSERT_FALSE(wholeDisc.isEmpty());
    ASSERT_FALSE(secondTitleSet.isEmpty());
    // The baselines must differ, or the cases could not tell a title set from the whole disc.
    ASSERT_NE(wholeDisc, secondTitleSet);

    const struct {
        const char *button;
        QString typed;
        QStringList shown;
    } cases[] = {
        {"bt_dvdopen", disc(".iso"), wholeDisc},
        {"bt_ifo", disc(".iso/VIDEO_TS/VTS_02_0.IFO"), secondTitleSet},
        {"bt_dvdopen", disc(), wholeDisc},
        {"bt_ifo", disc(".iso"), wholeDisc},
        {"bt_dvdopen", disc("/VIDEO_TS/VTS_01_0.IFO"), wholeDisc},
    };
    // Typing a path inside the image picks that title set. The image given to the IFO dialog, or
    // an IFO file given to the disc dialog, yields the whole disc.
    for (const auto &c : cases) {
        SCOPED_TRACE((c.button + (' ' + c.typed)).toStdString());
        ASSERT_TRUE(clickCommand("bt_clear"));
        typeInDialogOf(c.button, c.typed);
        EXPECT_TRUE(test::waitUntil([&] { return rows() == c.shown; }, 30000)) << rows().join('|').toStdString();
        // No dialog may be left open. The main window is then made active again, so the next click
        // and keys reach it.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        ASSERT_TRUE(test::activate(&main()));
    }
    EXPECT_TRUE(prompts->informations.isEmpty()) << prompts->informations.join('|').toStdString();
}

TEST_F(OutsidePathsAndKeys, TheKeysOfTheDialogsOpenThemOnlyWhereTheirMenuItemIsOn)
{
    // A dialog with no object name is known by its class name, as the settings window may be.
    const auto named = [](const QWidget *dialog) {
        return dialog->objectName().isEmpty() ? QString::fromLatin1(dialog->metaObject()->className())
                                              : dialog->objectName();
    };
    // Each dialog that opens is noted and rejected. The result is empty when nothing modal comes
    // up within 2.5 seconds.
    const auto dialogOf = [this, named](const QKeySequence &keys) {
        QString opened;
        test::answerNextModal(
            [&opened, named](QWidget *modal) {
                opened = named(modal);
                qobject_cast<QDialog *>(modal)->reject();
            },
            1500);
        QTest::keySequence(main().windowHandle(), keys);
        test::waitUntil([&] { return !opened.isEmpty(); }, 2500);
        return opened;
    };
    const struct {
        QKeySequence keys;
        QString dialog;
    } idle[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_O), "OpenDialog1"},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), "OutputFolderDialog"},
        {QKeySequence(Qt::CTRL | Qt::Key_D), "DiscDialog"},
        {QKeySequence(Qt::CTRL | Qt::Key_Comma), named(main().windows().settings)},
    };
    for (const auto &c : idle) {
        SCOPED_TRACE(c.keys.toString().toStdString());
        EXPECT_EQ(dialogOf(c.keys), c.dialog);
        ASSERT_TRUE(test::activate(&main()));
    }
    // With files listed the disc's item is off, and so is its key.
    main().importFiles({test::fixture("clip.mp4")});
    ASSERT_TRUE(listed(1));
    EXPECT_EQ(dialogOf(QKeySequence(Qt::CTRL | Qt::Key_D)), QString());
    // The menus name the keys beside their items.
    for (const char *item : {"AddFiles2", "MenuItem3"})
        EXPECT_EQ(main().findChild<QAction *>(item)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D)) << item;
    // The preview's keys, which have no menu item, in its buttons' tips.
    EXPECT_TRUE(main().findChild<QWidget *>("bt_play")->toolTip().endsWith(" (Space)"))
        << main().findChild<QWidget *>("bt_play")->toolTip().toStdString();
    EXPECT_TRUE(main().findChild<QWidget *>("bt_playstop")->toolTip().endsWith(" (S)"))
        << main().findChild<QWidget *>("bt_playstop")->toolTip().toStdString();
}

TEST_F(OutsidePathsAndKeys, TheListAndPreviewKeysActOnTheListButNotInATextField)
{
    // bt_none unchecks every row, so a key that checked rows would show up on row 0.
    main().importFiles({test::fixture("clip.mp4"), test::fixture("long.mp4"), test::fixture("clip.avi")});
    ASSERT_TRUE(listed(3));
    ASSERT_TRUE(clickCommand("bt_none"));
    QTreeView *list = main().jobView();

    // Typed in the output folder box, the keys are the box's own.
    QLineEdit *box = main().outputField();
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(box->hasFocus());
    const QString folder = box->text();
    // In the box, End, S, Space and F2 edit text or move the cursor. Ctrl+A selects the box's
    // text, and Delete erases it, while the list, the preview and the title editor stay untouched.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::Key_End), QKeySequence(Qt::Key_S), QKeySequence(Qt::Key_Space), QKeySequence(Qt::Key_F2),
          QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::Key_Delete)})
        QTest::keySequence(main().windowHandle(), keys);
    EXPECT_EQ(box->text(), "") << "Ctrl+A took the whole text and Delete removed it";
    EXPECT_EQ(main().jobs().count(), 3);
    EXPECT_FALSE(main().jobs().isChecked(0));
    EXPECT_FALSE(main().state().previewing());
    EXPECT_FALSE(main().findChild<QLineEdit *>("edt_tit")->isVisible());
    // The typed keys emptied the box, so the folder is put back for the steps below.
    box->setText(folder);

    clickRow(1);
    ASSERT_TRUE(list->hasFocus());
    QTest::keySequence(main().windowHandle(), QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_TRUE(main().jobs().isChecked(0) && main().jobs().isChecked(1) && main().jobs().isChecked(2));

    // This is queued to run once control returns to the event loop, after Space has started the
    // preview, so the play hint can be answered.
    QTimer::singleShot(0, [this] { answerPlayHint(); });
    QTest::keyClick(main().windowHandle(), Qt::Key_Space);
    ASSERT_TRUE(test::waitUntil([&] { return main().state().previewing(); }, 10000));
    // The files were imported as clip, long and clip.avi, so the current row 1 plays long.mp4.
    EXPECT_EQ(main().preview().playPath(), test::fixture("long.mp4"));
    ASSERT_TRUE(waitForShown(1));
    // The play hint had the focus; a window manager would give it back.
    ASSERT_TRUE(test::activate(&main()));
    QTest::keyClick(main().windowHandle(), Qt::Key_Space);
    // A second Space pauses the preview, and the shown second must stay the same for 1.5 seconds.
    const int paused = shownSeconds();
    EXPECT_FALSE(QTest::qWaitFor([&] { return shownSeconds() != paused; }, 1500)) << "paused";
    QTest::keyClick(main().windowHandle(), Qt::Key_Delete);
    EXPECT_EQ(main().jobs().count(), 3) << "Remove is off while a preview plays";
    // On a busy machine the play hint's window may take the focus late.
    ASSERT_TRUE(test::activate(&main()));
    QTest::keyClick(main().windowHandle(), Qt::Key_S);
    ASSERT_TRUE(test::waitUntil([&] { return !main().state().previewing(); }, 10000))
        << "active: " << (QApplication::activeWindow() == &main())
        << ", Stop Preview on: " << button("bt_playstop")->isEnabled();

    // F2 opens the title editor on the current row, with "long" in it. Return keeps the title, and
    // Delete then removes that row.
    QTest::keyClick(main().windowHandle(), Qt::Key_F2);
    QLineEdit *title = main().findChild<QLineEdit *>("edt_tit");
    ASSERT_TRUE(title->isVisible());
    EXPECT_EQ(title->text(), "long");
    QTest::keyClick(title, Qt::Key_Return);
    clickRow(1);
    QTest::keyClick(main().windowHandle(), Qt::Key_Delete);
    EXPECT_EQ(main().jobs().count(), 2);
}

TEST_F(OutsidePathsAndKeys, ConvertAndStopHaveKeysAndTheListKeysRestWhileConverting)
{
    main().importFiles({test::fixture("long.mp4")});
    ASSERT_TRUE(listed(1));
    ASSERT_TRUE(chooseProfile(1));
    clickRow(0);
    // Ctrl+Return starts converting the clicked row. Delete, F2, Space and Ctrl+A are then
    // ignored, and Ctrl+Period stops the run within 20 seconds.
    QTest::keySequence(main().windowHandle(), QKeySequence(Qt::CTRL | Qt::Key_Return));
    ASSERT_TRUE(main().state().converting()) << prompts->warnings.join('|').toStdString();
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_F2),
                                     QKeySequence(Qt::Key_Space), QKeySequence(Qt::CTRL | Qt::Key_A)})
        QTest::keySequence(main().windowHandle(), keys);
    EXPECT_EQ(main().jobs().count(), 1);
    EXPECT_FALSE(main().state().previewing());
    EXPECT_FALSE(main().findChild<QLineEdit *>("edt_tit")->isVisible());
    QTest::keySequence(main().windowHandle(), QKeySequence(Qt::CTRL | Qt::Key_Period));
    EXPECT_TRUE(test::waitUntil([&] { return !main().state().converting(); }, 20000));
}
