// SPDX-License-Identifier: GPL-2.0-or-later
#include "TestSupport.h"
#include "jobs/JobList.h"
#include "jobs/SharedState.h"
#include "jobs/UserPrompts.h"
#include "platform/IniFile.h"
#include "profiles/ProfileSelection.h"
#include "settings/OutputFolderDialog.h"
#include "settings/SettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// Keeps the warning texts for the tests to count. Information is dropped, and every confirmation
// is declined.
struct RecordedPrompts : UserPrompts {
    void warning(const QString &text) override { warnings << text; }
    void information(const QString &) override { }
    bool confirm(const QString &) override { return false; }
    QStringList warnings;
};

// Sends only a left-button press at the widget's centre, with no release. sendEvent delivers it
// before returning, so its effect can be checked on the next line.
void pressMouseOn(QWidget *widget)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

// Profile 27 is applied before attach, so the dialog starts from lists that are already filled.
// Pages settings go to a temporary ini.
class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        state.setAppFolder(test::appFolder());
        state.setPagesIni(std::make_unique<IniFile>(dir.filePath(QStringLiteral("pages.ini"))));
        choices = std::make_unique<IniFile>(dir.filePath(QStringLiteral("pro tarnwick.ini")));
        selection.setChoicesIni(choices.get());
        selection.settingsLoaded = true;
        state.setChosenProfile(27);
        ASSERT_TRUE(selection.applyProfile(27));
        set.attach(state, lists, selection, prompts, &folders);
    }

    QTemporaryDir dir;
    SharedState state;
    SettingsLists lists;
    JobList jobs;
    ProfileSelection selection{state, lists};
    std::unique_ptr<IniFile> choices;
    RecordedPrompts prompts;
    OutputFolderDialog folders;
    // The dialog under test, wired in SetUp to the state, lists, selection, prompts and folder
    // dialog above.
    SettingsDialog set;
};

}  // namespace

TEST_F(SettingsDialogTest, ListsMirrorTheAppliedProfileAndOkStoresTheChoices)
{
    EXPECT_EQ(set.frameSize()->count(), lists.frameSize.entries.size());
    EXPECT_EQ(set.frameSize()->currentText(), QStringLiteral("320x240"));
    EXPECT_EQ(set.videoQuality()->currentIndex(), 2);

    // show() reads the thread slot and the completion choice from the shared state into the
    // dialog.
    state.setHighestSlot(4);
    state.setCompletionChoice(1);
    set.show();
    EXPECT_EQ(set.threadsBox()->currentIndex(), 4);
    EXPECT_EQ(set.finishChoice(), 1);

    // Changing a box updates the shared lists at once, before Ok is pressed.
    set.videoQuality()->setCurrentIndex(0);
    set.frameSize()->setCurrentIndex(1);
    EXPECT_EQ(lists.videoQuality.selected, 0);
    EXPECT_EQ(lists.frameSize.text(), QStringLiteral("240x180"));
    set.threadsBox()->setCurrentIndex(7);
    set.setFinishChoice(2);
    // Ok hides the dialog, writes the thread and completion choices to the state and stores
    // profile 27's list choices in the choices file.
    set.acceptChoices();
    EXPECT_FALSE(set.isVisible());
    EXPECT_EQ(state.highestSlot(), 7);
    EXPECT_EQ(state.completionChoice(), 2);
    EXPECT_EQ(choices->readInt(QStringLiteral("27"), QStringLiteral("video bitrate"), -9), 0);
    EXPECT_EQ(choices->readInt(QStringLiteral("27"), QStringLiteral("size"), -9), 1);

    // Cancel keeps the values; an audio profile disables the size and quality boxes.
    set.show();
    set.threadsBox()->setCurrentIndex(1);
    // Cancel drops the change made to the thread box while the dialog was open.
    set.cancelChoices();
    EXPECT_EQ(state.highestSlot(), 7);
    state.setChosenProfile(17);
    // A profile applied after attach still reaches the dialog's boxes without a second attach.
    ASSERT_TRUE(selection.applyProfile(17));
    EXPECT_FALSE(set.frameSize()->isEnabled());
    EXPECT_EQ(set.videoQuality()->currentText(), QStringLiteral("No Video"));
}

// Typed text clears the list selection. Each failed number gives one warning: "640x" lacks only
// the height.
TEST_F(SettingsDialogTest, LeavingTheSizeBoxWarnsPerBadNumber)
{
    set.frameSize()->setEditText(QStringLiteral("640x"));
    EXPECT_EQ(lists.frameSize.selected, -1);
    set.checkFrameSize();
    EXPECT_EQ(prompts.warnings.size(), 1);
    EXPECT_EQ(prompts.warnings[0],
              QStringLiteral("Invalid height or width, please input again or select from the pull-down menu."));

    state.setChosenProfile(114);
    ASSERT_TRUE(selection.applyProfile(114));
    prompts.warnings.clear();
    set.checkFrameSize();
    // PAL has neither a width nor a height, so it gives two warnings, and the text is left as it
    // was.
    EXPECT_EQ(prompts.warnings.size(), 2);  // PAL holds no "x"
    EXPECT_EQ(set.frameSize()->currentText(), QStringLiteral("PAL"));
}

// A checkbox changed in code writes nothing. Only a mouse press stores the switch in the pages
// ini.
TEST_F(SettingsDialogTest, TheSwitchesWriteOnlyOnAMousePress)
{
    set.show();
    int tips = 0;
    QObject::connect(&set, &SettingsDialog::tipsRequested, [&] { ++tips; });
    set.playHintBox()->setChecked(true);  // as the keyboard would
    EXPECT_FALSE(state.pagesIni()->hasKey(QStringLiteral("ini"), QStringLiteral("bshowlogdlg")));

    // Unchecked first, so that the press turns the switch on and the stored value is 1.
    set.playHintBox()->setChecked(false);
    pressMouseOn(set.playHintBox());
    EXPECT_TRUE(state.showLogWindow());
    EXPECT_EQ(state.pagesIni()->readInt(QStringLiteral("ini"), QStringLiteral("bshowlogdlg"), -1), 1);

    // The tips switch also emits tipsRequested once and closes the dialog.
    pressMouseOn(set.tipsBox());
    EXPECT_EQ(state.pagesIni()->readInt(QStringLiteral("ini"), QStringLiteral("bshow"), -1), 1);
    EXPECT_EQ(tips, 1);
    EXPECT_FALSE(set.isVisible());

    // Reopened, both boxes show the values stored by the presses.
    set.show();
    EXPECT_TRUE(set.tipsBox()->isChecked());
    EXPECT_TRUE(set.playHintBox()->isChecked());
}

// The tree's current index becomes valid only later, so the test waits for it before pressing Ok.
// Ok stores the absolute path and hides the dialog.
TEST(FolderDialog, ResultOfTheButtonsAndOfTheCloseBox)
{
    QTemporaryDir dir;
    OutputFolderDialog folders;
    folders.show();
    folders.selectFolder(dir.path());
    ASSERT_TRUE(test::waitUntil([&] { return folders.folderTree()->currentIndex().isValid(); }));
    folders.acceptFolder();
    EXPECT_EQ(folders.chosenFolder(), QDir(dir.path()).absolutePath());
    EXPECT_FALSE(folders.isVisible());

    // The close box leaves the previous result; Cancel empties it.
    folders.show();
    // The close box leaves the previous result in place.
    folders.close();
    EXPECT_EQ(folders.chosenFolder(), QDir(dir.path()).absolutePath());
    folders.show();
    folders.cancelFolder();
    EXPECT_TRUE(folders.chosenFolder().isEmpty());

    // With nothing chosen, Ok keeps the dialog open.
    folders.show();
    // An empty selection makes Ok do nothing: the dialog stays open and the result stays empty.
    folders.selectFolder(QString());
    folders.acceptFolder();
    EXPECT_TRUE(folders.isVisible());
    EXPECT_TRUE(folders.chosenFolder().isEmpty());
}

// The folder can be typed or pasted, the whole question is shown, the dialog
// opens where it is asked to, and Ok is on only for a folder that exists.
TEST(FolderDialog, APathTypedIsChosenAndOkWaitsForAFolder)
{
    QTemporaryDir dir;
    OutputFolderDialog folders;
    const QString question = QStringLiteral("Please choose the folder in which the converted files are saved.");
    QString shownAtStart;
    // choose() runs the dialog modally. The zero-delay timer runs the interaction inside that
    // loop, first waiting until the dialog is visible and then finding the widgets by their object
    // names.
    QTimer::singleShot(0, [&] {
        QWidget *modal = &folders;
        ASSERT_TRUE(test::waitUntil([modal] { return modal->isVisible(); }));
        auto *field = modal->findChild<QLineEdit *>(QStringLiteral("ed_path"));
        auto *ok = modal->findChild<QPushButton *>(QStringLiteral("btn_ok"));
        EXPECT_EQ(modal->findChild<QLabel *>(QStringLiteral("lb_caption"))->text(), question);
        shownAtStart = field->text();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, dir.filePath(QStringLiteral("not there")));
        // A path that does not exist disables Ok, so the click below leaves the dialog open.
        EXPECT_FALSE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_TRUE(modal->isVisible());
        field->selectAll();
        QTest::keyClicks(field, dir.path());
        EXPECT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_EQ(folders.choose(question, QDir::homePath()), QDir(dir.path()).absolutePath());
    // The field shows the start folder in native separators, so it is converted before the
    // comparison.
    EXPECT_EQ(QDir::fromNativeSeparators(shownAtStart), QDir::homePath());
}
