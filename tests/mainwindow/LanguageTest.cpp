// SPDX-License-Identifier: GPL-2.0-or-later
// A shipped translation makes a translated program: every word that the
// windows and the skins show in English is shown otherwise with its files.
#include "TestSupport.h"
#include "WindowInput.h"
#include "app/AppWindows.h"
#include "mainwindow/MainWindow.h"
#include "skin/SkinForm.h"
#include "skin/SkinView.h"
#include "widgets/SkinAssembly.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// Every word a person can meet in the program's windows, by where it is.
QMap<QString, QString> shownWords(const QString &appFolder)
{
    // A fresh temporary home, with the XDG config, data and state variables pointed into it, means
    // that each run starts from empty settings. Nothing from the user's own folders or from an
    // earlier run of this function can change what the windows show.
    QTemporaryDir home;
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        qputenv(variable, QFile::encodeName(home.filePath(QString::fromLatin1(variable))));
    QMap<QString, QString> words;
    {
        // The windows live only in this block. They are destroyed before the variables are unset
        // below, so no part of their life sees the real folders.
        AppWindows windows(appFolder + "/tarnwick", home.filePath("state"));
        windows.main().show();
        QApplication::processEvents();
        // Keys are built from object names, such as "top/menu/action", so the English run and the
        // translated run pair up entry by entry. QMap's operator[] keeps only the last text
        // written for a key that repeats.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            const QString where = top->objectName() + '/';
            words[where + "title"] = top->windowTitle();
            // The parent's name is part of the key, so actions with the same name under different
            // menus stay apart.
            for (QAction *a : top->findChildren<QAction *>())
                words[where + a->parent()->objectName() + '/' + a->objectName()] = a->text();
            for (QMenu *m : top->findChildren<QMenu *>())
                words[where + m->objectName() + "/title"] = m->title();
            for (QAbstractButton *b : top->findChildren<QAbstractButton *>())
                words[where + b->objectName()] = b->text();
            for (QLabel *l : top->findChildren<QLabel *>())
                words[where + l->objectName()] = l->text();
            for (QGroupBox *g : top->findChildren<QGroupBox *>())
                words[where + g->objectName()] = g->title();
            // Skin objects are not widgets, so their texts are read from the loaded form, and only
            // when the view has one.
            for (SkinView *view : top->findChildren<SkinView *>()) {
                if (view->form())
                    for (const auto &object : view->form()->objects())
                        words[where + "skin/" + object->name()] = object->text();
            }
        }
    }
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        qunsetenv(variable);
    return words;
}

// Words of the English program that the translated one shows unchanged.
void expectNoEnglishLeft(const QMap<QString, QString> &english, const QMap<QString, QString> &translated)
{
    // Names, and words that the languages write the same way.
    const QStringList same = {"Tarnwick", "OK", "Status", "Mono", "Stereo", "-30 s", "+30 s", "Ver:"};
    // The profiles keep the names of their formats and devices.
    const QStringList profileNames = {"/lb_profile", "/skin/profilestext"};
    // Collects every English entry that appears unchanged in the translated run and is not exempt.
    // For example, "Add Files" unchanged under the same key is listed as "key = Add Files".
    QStringList left;
    for (auto it = english.begin(); it != english.end(); ++it) {
        // The exemption lists are matched against the trimmed text. The check for a change
        // compares the untrimmed texts.
        const QString words = it.value().trimmed();
        const bool hasLetters = std::any_of(words.begin(), words.end(), [](QChar c) { return c.isLetter(); });
        // An entry is skipped when its text has no letters, or when the translated text differs. A
        // key missing from the translated run reads as an empty string, which also differs, so it
        // is skipped. Names in the list are exempt, as are keys ending with a profile field. A
        // text starting with a listed word that ends in ':' is exempt too, so "Ver: 2" passes
        // through "Ver:".
        if (!hasLetters || translated.value(it.key()) != it.value() || same.contains(words)
            || std::any_of(profileNames.begin(), profileNames.end(),
                           [&](const QString &n) { return it.key().endsWith(n); })
            || std::any_of(same.begin(), same.end(),
                           [&](const QString &s) { return words.startsWith(s) && s.endsWith(':'); }))
            continue;
        left << it.key() + " = " + words;
    }
    EXPECT_TRUE(left.isEmpty()) << left.join('\n').toStdString();
}

}  // namespace

TEST(Language, EveryShippedTranslationLeavesNoEnglishWordInTheWindows)
{
    const QDir app(test::appFolder());
    const QMap<QString, QString> english = shownWords(app.path());
    // More than 100 entries shows the collection really ran, so an empty map cannot pass the
    // comparison without checking anything.
    ASSERT_GT(english.size(), 100);
    for (const char *code : {"de"}) {
        SCOPED_TRACE(code);
        QTemporaryDir folder;
        // The program folder is mirrored with symbolic links. Only the language's .ini and .info
        // files are replaced, and the shipped installation is left as it was.
        for (const QString &name : app.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QFile::link(app.filePath(name), folder.filePath(name));
        const QDir language(QStringLiteral(TW_SOURCE_DATA "/lang/") + code);
        for (const QString &name : language.entryList({"*.ini", "*.info"}, QDir::Files)) {
            // QFile::copy does not overwrite an existing file, so the link is removed first.
            // Copying then writes a real file instead of going through the link into the program
            // folder.
            QFile::remove(folder.filePath(name));
            ASSERT_TRUE(QFile::copy(language.filePath(name), folder.filePath(name))) << name.toStdString();
        }
        const QMap<QString, QString> translated = shownWords(folder.path());
        expectNoEnglishLeft(english, translated);
    }
}

// Checks texts that Qt itself supplies: the Yes/No buttons of a message box and the Cancel button
// of a file dialog.
TEST(Language, QtsOwnWordsComeInTheLanguageOfTheProgram)
{
    QTemporaryDir home, folder;
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        qputenv(variable, QFile::encodeName(home.filePath(QString::fromLatin1(variable))));
    const QDir app(test::appFolder());
    for (const QString &name : app.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        QFile::link(app.filePath(name), folder.filePath(name));
    const QDir german(QStringLiteral(TW_SOURCE_DATA "/lang/de"));
    for (const QString &name : german.entryList({"*.ini", "*.info"}, QDir::Files)) {
        QFile::remove(folder.filePath(name));
        ASSERT_TRUE(QFile::copy(german.filePath(name), folder.filePath(name)));
    }
    QStringList buttons;
    {
        AppWindows windows(folder.filePath("tarnwick"), home.filePath("state"));
        windows.main().show();
        windows.main().importFiles({test::fixture("clip.mp4")});
        ASSERT_TRUE(test::waitUntil([&] { return !windows.main().isImportingFiles(); }));
        ASSERT_EQ(windows.main().jobs().count(), 1);
        // The question of Clear, answered No.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            answer.stop();
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            box->button(QMessageBox::No)->click();
        });
        answer.start(50);
        ASSERT_TRUE(test::clickOn(windows.main().findChild<QAbstractButton *>("bt_clear")));
        // Answering No must keep the one row.
        EXPECT_EQ(windows.main().jobs().count(), 1);
        // The file dialog's own words.
        QFileDialog dialog;
        // Without this option the platform's dialog might be used. That dialog would have no
        // QDialogButtonBox to look up.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto *cancel = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel);
        EXPECT_EQ(cancel->text(), "Abbrechen");
    }
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        qunsetenv(variable);
    // Sorting makes the comparison independent of the order in which the box lays out its buttons.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"&Ja", "&Nein"}));
}

// The German window names the convert button as the button reads, and its
// status column shows the longest status whole.
TEST(Language, TheTranslatedWindowNamesThingsAsTheyReadAndShowsThemWhole)
{
    QTemporaryDir home, folder;
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        qputenv(variable, QFile::encodeName(home.filePath(QString::fromLatin1(variable))));
    const QDir app(test::appFolder());
    for (const QString &name : app.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        QFile::link(app.filePath(name), folder.filePath(name));
    const QDir german(QStringLiteral(TW_SOURCE_DATA "/lang/de"));
    for (const QString &name : german.entryList({"*.ini", "*.info"}, QDir::Files)) {
        QFile::remove(folder.filePath(name));
        ASSERT_TRUE(QFile::copy(german.filePath(name), folder.filePath(name)));
    }
    {
        AppWindows windows(folder.filePath("tarnwick"), home.filePath("state"));
        MainWindow &main = windows.main();
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        // The '&' marks a mnemonic and is not part of the visible word.
        const QString convert = main.findChild<QAction *>("Convert2")->text().remove('&');
        EXPECT_EQ(convert, QStringLiteral("Umwandeln"));
        // A missing hint becomes an empty string, which then fails the contains check.
        const QString ready = main.showHintLine(25).value_or(QString());
        EXPECT_TRUE(ready.contains(convert)) << ready.toStdString();

        main.importFiles({test::fixture("clip.mp4")});
        ASSERT_TRUE(test::waitUntil([&] { return !main.isImportingFiles(); }));
        // The longest status is written straight into the row, so the column width is checked
        // without running a conversion that fails.
        main.jobs().setCell(0, JobList::Status, QStringLiteral("Fehlgeschlagen"));
        QTreeView *list = main.jobView();
        ASSERT_TRUE(list->isVisible());
        const QRect cell = list->visualRect(main.jobs().index(0, JobList::Status));
        // The cell must fit the text's pixel advance in the list's font with 8 pixels to spare.
        EXPECT_GE(cell.width(), list->fontMetrics().horizontalAdvance(QStringLiteral("Fehlgeschlagen")) + 8);
    }
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        qunsetenv(variable);
}
