// SPDX-License-Identifier: GPL-2.0-or-later
// The window's input fields and lists under real keys, clicks and focus
// changes: the frame-size box, the output folder box, the profile picker
// and the files added with the window's own dialog.
#include "MainWindowFixture.h"
#include "WindowInput.h"
#include "settings/SettingsDialog.h"
#include "widgets/MessageBoxPrompts.h"
#include "widgets/TipsWindow.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

using namespace tw;

namespace {

// Answers every message box with its first button and keeps its text.
class MessageBoxAnswerer : public QObject {
public:
    MessageBoxAnswerer()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            texts << box->text();
            QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
        });
        m_timer.start(50);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

class InputFields : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(readyForKeys());
    }
    void typeInto(QWidget *field, const QString &text)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }
    // A press on the skin where it has no object of its own.
    void clickSkinBackground()
    {
        QTest::mouseClick(main().findChild<SkinView *>(), Qt::LeftButton, {},
                          QPoint(main().width() / 2, main().height() - 8));
    }
    // Add Files, the file dialog answered by typing the path, and the file read.
    void addFileWithTheDialog(const QString &path)
    {
        test::answerNextModal([path](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (!dialog)
                return;
            auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
            // Typed letter by letter, the path would meet the completer's list,
            // which takes Return or not depending on when the folder was read.
            name->setFocus();
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
        ASSERT_TRUE(clickCommand("bt_open"));
        ASSERT_TRUE(test::waitUntil([this] { return !main().isImportingFiles(); }, 60000));
    }
};

}  // namespace

TEST_F(InputFields, LeavingTheFrameSizeBoxChecksItsText)
{
    enum class Leave { Tab, ClickOnAnotherBox, ClickOnOk };
    // One showing of the dialog, as a user tries several sizes; OK closes it.
    const struct {
        const char *typed;
        Leave leave;
        int warnings;
    } cases[] = {
        {"x480", Leave::Tab, 1},
        {"PAL", Leave::ClickOnAnotherBox, 2},
        {"640x480(4:3)", Leave::Tab, 0},
        {"12x", Leave::ClickOnOk, 1},
    };
    SettingsDialog *settings = main().windows().settings;
    auto *size = settings->findChild<QComboBox *>("cb_size");
    auto *threads = settings->findChild<QComboBox *>("CB_NT");
    auto *ok = settings->findChild<QPushButton *>("Button1");
    ASSERT_TRUE(size && threads && ok);
    const auto tryTheSizes = [&] {
        ASSERT_TRUE(test::activate(settings));
        for (const auto &c : cases) {
            SCOPED_TRACE(c.typed);
            prompts->warnings.clear();
            typeInto(size, QString::fromLatin1(c.typed));
            switch (c.leave) {
            case Leave::Tab: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); break;
            case Leave::ClickOnAnotherBox:
                QTest::mouseClick(threads, Qt::LeftButton);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                break;
            case Leave::ClickOnOk: QTest::mouseClick(ok, Qt::LeftButton); break;
            }
            EXPECT_EQ(prompts->warnings.size(), c.warnings) << prompts->warnings.join('|').toStdString();
        }
    };
    // With the list empty the Settings button is off; the Tools menu opens
    // the dialog. It is modal: the user's keys and clicks come from its own
    // loop.
    QMenu *tools = openSkinMenu("register");
    ASSERT_NE(tools, nullptr);
    bool opened = false;
    test::answerNextModal([&](QWidget *modal) {
        opened = modal == settings;
        if (opened) {
            tryTheSizes();
            EXPECT_FALSE(settings->isVisible());
        }
        // A failed case, or another window, must not leave the test waiting on it.
        if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && dialog->isVisible())
            dialog->reject();
    });
    ASSERT_TRUE(choose(tools, "Settings1"));
    EXPECT_TRUE(opened);
}

TEST_F(InputFields, LeavingTheOutputFolderBoxMakesTheFolderOrSaysOnceThatItCannot)
{
    enum class Leave { ClickOnTheSkin, Tab };
    const QString missingParents = home.filePath("Videos/Tarnwick/");
    const struct {
        QString typed;
        Leave leave;
        bool made;
    } cases[] = {
        {missingParents, Leave::ClickOnTheSkin, true},
        {home.filePath("a/b/c"), Leave::Tab, true},
        {"/proc/no/such/folder", Leave::ClickOnTheSkin, false},
        {"/proc/no/such/folder", Leave::Tab, false},
    };
    main().setPrompts(std::make_unique<MessageBoxPrompts>(&main()));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        MessageBoxAnswerer answerer;
        const QString before = main().state().outputFolder();
        typeInto(main().outputField(), c.typed);
        if (c.leave == Leave::Tab)
            QTest::keyClick(main().outputField(), Qt::Key_Tab);
        else
            clickSkinBackground();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return c.made ? main().state().outputFolder() == c.typed : !answerer.texts.isEmpty(); }, 5000));
        if (c.made) {
            EXPECT_TRUE(QFileInfo(c.typed).isDir());
            EXPECT_EQ(main().state().outputFolder(), c.typed);
            EXPECT_TRUE(answerer.texts.isEmpty()) << answerer.texts.join('|').toStdString();
        } else {
            EXPECT_EQ(answerer.texts, QStringList{"Unable to create the directory."});
            EXPECT_EQ(main().state().outputFolder(), before);
            EXPECT_EQ(main().outputField()->text(), before);
        }
        ASSERT_TRUE(test::activate(&main()));
    }
}

TEST_F(InputFields, APressOnTheListOrAnImageButtonClosesTheProfilePicker)
{
    importFiles({test::fixture("clip.mp4")});
    ASSERT_EQ(main().jobs().count(), 1);
    QWidget *picker = main().findChild<QWidget *>("pl_main");
    QWidget *badge = main().findChild<QWidget *>("im_mainico");
    ASSERT_TRUE(picker && badge);
    QTreeView *list = main().jobView();
    const struct {
        const char *where;
        QWidget *target;
        QPoint at;
    } cases[] = {
        {"job list", list->viewport(), list->visualRect(main().jobs().index(0, 0)).center()},
        {"empty part of the job list", list->viewport(), QPoint(10, list->viewport()->height() - 10)},
        {"image button", button("bt_all"), button("bt_all")->rect().center()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        QTest::mouseClick(badge, Qt::LeftButton);
        ASSERT_TRUE(picker->isVisible());
        QTest::mousePress(c.target, Qt::LeftButton, {}, c.at);
        EXPECT_FALSE(picker->isVisible());
        QTest::mouseRelease(c.target, Qt::LeftButton, {}, c.at);
    }
}

TEST_F(InputFields, FilesAddedWithTheButtonShowTheTimesOfTheRowTheyLeaveSelected)
{
    addFileWithTheDialog(test::fixture("clip.mp4"));
    ASSERT_EQ(main().jobs().count(), 1);
    EXPECT_EQ(skinText("alltime"), main().jobs().cell(0, JobList::OriginalTime));
    clickRow(0);
    ASSERT_TRUE(clickCommand("bt_clear"));
    ASSERT_EQ(main().jobs().count(), 0);

    addFileWithTheDialog(test::fixture("long.mp4"));
    ASSERT_EQ(main().jobs().count(), 1);
    EXPECT_EQ(skinText("alltime"), "00:00:30");
    EXPECT_EQ(skinText("End_time"), "00:00:30");
    EXPECT_EQ(main().preview().previewRow(), 0);
    playWithTheButton();
    ASSERT_TRUE(main().state().previewing());
    EXPECT_EQ(main().preview().playPath(), test::fixture("long.mp4"));
    ASSERT_TRUE(clickCommand("bt_playstop"));
}
