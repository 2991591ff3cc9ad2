// SPDX-License-Identifier: GPL-2.0-or-later
#include "skin/UiTexts.h"
#include "TestSupport.h"
#include "platform/IniFile.h"
#include "profiles/SettingsLists.h"
#include "skin/ApplyUiTexts.h"
#include "skin/HintFile.h"
#include "skin/SkinFile.h"
#include "skin/SkinLayoutPlan.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

using namespace tw;

namespace {

// Builds a path inside the source data folder, whose location the build passes in as
// TW_SOURCE_DATA.
QString sourceData(const QString &name)
{
    return QStringLiteral(TW_SOURCE_DATA "/") + name;
}

// A small stand-in for the program's windows: the controls applyUiTexts
// looks for, by their names.
struct Windows {
    QWidget main;
    // The File menu is a child of main, so main.findChild in caption() reaches its actions.
    QMenu *file = new QMenu(&main);
    QTreeView *lv = new QTreeView(&main);
    // An empty model with five columns gives the list header captions that can be set and read
    // back.
    QStandardItemModel model{0, 5};
    // Separate top-level widgets hold the controls that applyUiTexts looks up by name in the
    // second and third windows.
    QWidget settings;
    QWidget folder;
    SettingsLists lists;

    Windows()
    {
        main.setObjectName(QStringLiteral("MainWindow"));
        file->setObjectName(QStringLiteral("zm_popup_file"));
        // The add items come in disc-then-video order, with AddFolder2, RunBackground1 and Exit2
        // last.
        for (const char *name : {"AddFiles2", "AddIFOFiles1", "TitlesChapters1", "AddVideoFiles1", "AddVideoFolder1",
                                 "AddFolder2", "RunBackground1", "Exit2"})
            file->addAction(QString::fromUtf8(name))->setObjectName(QString::fromUtf8(name));
        for (const char *name : {"bt_dvdopen", "bt_open", "btn_openfolder", "bt_web", "Bt_Convertstop"})
            (new QPushButton(&main))->setObjectName(QString::fromUtf8(name));
        lv->setObjectName(QStringLiteral("lv"));
        lv->setModel(&model);
        auto *group = new QGroupBox(&settings);
        group->setObjectName(QStringLiteral("GroupBox1"));
        (new QLabel(group))->setObjectName(QStringLiteral("Label3"));
        (new QRadioButton(&settings))->setObjectName(QStringLiteral("rg_finish_1"));
        (new QPushButton(&settings))->setObjectName(QStringLiteral("Button2"));
        (new QPushButton(&folder))->setObjectName(QStringLiteral("btn_cancel"));
    }
    // Hands applyUiTexts the three windows in the order main, settings, folder, plus the lists to
    // rename; the last member is value-initialised.
    UiTextWindows targets() { return {{&main, &settings, &folder}, &lists, {}}; }
    QString caption(const char *name) const { return main.findChild<QAction *>(QString::fromUtf8(name))->text(); }
    QString tip(const char *name) const { return main.findChild<QWidget *>(QString::fromUtf8(name))->toolTip(); }
    // Reads back the list model's five horizontal header captions in column order.
    QStringList columns() const
    {
        QStringList captions;
        for (int c = 0; c < 5; ++c)
            captions.append(model.headerData(c, Qt::Horizontal).toString());
        return captions;
    }
};

}  // namespace

TEST(UiTexts, CaptionsTooltipsAndListsComeFromLugIni)
{
    QTemporaryDir dir;
    // The file holds only some keys, spread over several sections, so both translated and built-in
    // texts appear; video=0 marks the disc edition.
    const IniFile lug(
        test::writeFile(dir, "lug.ini",
                        "[file]\nADD FILE=Disc hinzu\n[Hint]\nOpen=Hinzufügen\n[lv]\nColumns2=Dauer\n"
                        "[Settings]\nCancel=Abbrechen\nAudio Quality:=Tonqualität:\n"
                        "[Output Settings]\nOpen the target folder after conversion finished=Ordner öffnen\n"
                        "[Video Quality]\nNormal=Mittel\n[channel]\nMono=Einkanal\n[Help]\nvideo=0\n"));
    Windows w;
    // applyUiTexts returns whether the video edition is in use, which is false for video=0.
    EXPECT_FALSE(applyUiTexts(&lug, w.targets()));

    EXPECT_EQ(w.caption("AddFiles2"), QStringLiteral("Disc hinzu"));
    // Keys the file lacks keep their built-in English text.
    EXPECT_EQ(w.caption("AddFolder2"), QStringLiteral("R&emove Files(e)"));
    EXPECT_EQ(w.caption("Exit2"), QStringLiteral("E&xit(X)"));
    // Items without a key keep their own caption.
    EXPECT_EQ(w.caption("AddIFOFiles1"), QStringLiteral("AddIFOFiles1"));

    // The three add buttons share one key.
    for (const char *button : {"bt_dvdopen", "bt_open", "btn_openfolder"})
        EXPECT_EQ(w.tip(button), QStringLiteral("Hinzufügen")) << button;
    // bt_web gets no tooltip, while Bt_Convertstop keeps its built-in English one.
    EXPECT_EQ(w.tip("bt_web"), QString());
    EXPECT_EQ(w.tip("Bt_Convertstop"), QStringLiteral("Stop conversion"));

    // Columns2 renames only the second column.
    EXPECT_EQ(w.columns(), (QStringList{"Title", "Dauer", "Conversion time", "Output size", "Status"}));
    // No key gives the group box title, so its English stays; the one Cancel key serves both
    // Button2 and btn_cancel, in two different windows.
    EXPECT_EQ(w.settings.findChild<QGroupBox *>("GroupBox1")->title(), QStringLiteral("Format Settings"));
    EXPECT_EQ(w.settings.findChild<QLabel *>("Label3")->text(), QStringLiteral("Tonqualität:"));
    EXPECT_EQ(w.settings.findChild<QRadioButton *>("rg_finish_1")->text(), QStringLiteral("Ordner öffnen"));
    EXPECT_EQ(w.settings.findChild<QPushButton *>("Button2")->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(w.folder.findChild<QPushButton *>("btn_cancel")->text(), QStringLiteral("Abbrechen"));

    // Normal is translated in the video quality list only; the [Video Quality] key leaves the
    // audio list unchanged.
    EXPECT_EQ(w.lists.videoQuality.entries,
              (QStringList{"Higher Quality", "High Quality", "Mittel", "Low Quality", "Lower Quality"}));
    EXPECT_EQ(w.lists.audioQuality.entries.at(2), QStringLiteral("Normal"));
    EXPECT_EQ(w.lists.channel.entries, (QStringList{"Einkanal", "Stereo"}));
}

// Every way of adding stays in the File menu, where its key is named; the
// edition only puts its own first.
TEST(UiTexts, TheFileMenuOffersEveryAddItemInTheEditionsOrder)
{
    QTemporaryDir dir;
    const QStringList disc = {"AddFiles2", "AddIFOFiles1", "TitlesChapters1"};
    const QStringList video = {"AddVideoFiles1", "AddVideoFolder1"};
    for (const bool edition : {false, true}) {
        SCOPED_TRACE(edition);
        // The same lug.ini is overwritten on each pass; video=2 marks the video edition and
        // video=0 the disc one.
        const IniFile lug(test::writeFile(dir, "lug.ini", edition ? "[Help]\nvideo=2\n" : "[Help]\nvideo=0\n"));
        EXPECT_EQ(isVideoEdition(&lug), edition);
        Windows w;
        // Item 1, AddIFOFiles1, starts hidden, and applyUiTexts must show it again.
        w.file->actions().at(1)->setVisible(false);  // as an older edition rule left it
        EXPECT_EQ(applyUiTexts(&lug, w.targets()), edition);
        QStringList order;
        for (const QAction *action : w.file->actions()) {
            EXPECT_TRUE(action->isVisible()) << action->objectName().toStdString();
            order.append(action->objectName());
        }
        // In the video edition the two video items move ahead of the three disc items, and the
        // last three keep their place.
        const QStringList expected =
            (edition ? video + disc : disc + video) + QStringList{"AddFolder2", "RunBackground1", "Exit2"};
        EXPECT_EQ(order, expected);
    }
    // Without lug.ini: every default, and the disc edition.
    Windows w;
    // With no language file the disc edition applies and every text is the built-in English.
    EXPECT_FALSE(applyUiTexts(nullptr, w.targets()));
    EXPECT_EQ(w.columns(), (QStringList{"Title", "Original time", "Conversion time", "Output size", "Status"}));
    EXPECT_EQ(w.tip("bt_open"), QStringLiteral("Add Video Files"));
}

TEST(UiTexts, EveryLanguageCarriesEveryKeyAndEveryHintLine)
{
    const struct {
        const char *lug;
        const char *info;
    } languages[] = {{"app/lug.ini", "app/language.info"}, {"lang/de/lug.ini", "lang/de/language.info"}};
    const QList<int> unused = {30, 31, 33, 35, 36};
    for (const auto &language : languages) {
        SCOPED_TRACE(language.lug);
        const IniFile lug(sourceData(QString::fromUtf8(language.lug)));
        ASSERT_TRUE(QFile::exists(lug.path()));
        for (const LugKey &key : lugKeys()) {
            EXPECT_TRUE(lug.hasKey(key.section, key.key))
                << key.section.toStdString() << " / " << key.key.toStdString();
            EXPECT_FALSE(lug.readString(key.section, key.key).isEmpty()) << key.key.toStdString();
        }
        const QString info = sourceData(QString::fromUtf8(language.info));
        for (int n = 1; n <= 37; ++n) {
            const auto line = hintLine(info, n);
            ASSERT_TRUE(line) << n;
            EXPECT_EQ(line->isEmpty(), unused.contains(n)) << n;
        }
        EXPECT_FALSE(hintLine(info, 38)) << "no line past the last one in use";
    }
    // Every word the shipped skins draw has its key in every language;
    // symbols (×, ▾) need none.
    QStringList skinWords;
    // Collects the text of every object in the three shipped skin files and every button caption
    // in the shipped Skin.ini.
    for (const char *skin : {"app/skn.skn", "app/wait.skn", "app/pages.skn"}) {
        const auto parsed = loadSkinFile(sourceData(QString::fromLatin1(skin)));
        ASSERT_TRUE(std::holds_alternative<SkinDocument>(parsed)) << skin;
        for (const SkinFormDef &form : std::get<SkinDocument>(parsed).forms)
            for (const SkinObjectDef &object : form.objects)
                skinWords << object.text;
    }
    for (const SkinLayoutPlan::Button &button :
         readSkinLayout(IniFile(sourceData(QStringLiteral("app/Skin.ini")))).buttons)
        skinWords << (button.caption ? button.caption->text : QString());
    // Drops every entry without a letter, which removes empty strings and pure symbols.
    skinWords.removeIf([](const QString &words) {
        return std::none_of(words.begin(), words.end(), [](QChar c) { return c.isLetter(); });
    });
    // Guards against the collection shrinking to almost nothing, which would let the key check
    // pass without testing anything.
    ASSERT_GE(skinWords.size(), 20);
    for (const auto &language : languages) {
        const IniFile lug(sourceData(QString::fromUtf8(language.lug)));
        for (const QString &words : skinWords)
            EXPECT_TRUE(lug.hasKey(QStringLiteral("Texts"), words)) << language.lug << ": " << words.toStdString();
    }

    // The translation is one: its menu texts differ from the English ones.
    const IniFile english(sourceData(QStringLiteral("app/lug.ini")));
    const IniFile german(sourceData(QStringLiteral("lang/de/lug.ini")));
    // Comparing one menu text shows that the German file is not a copy of the English one.
    EXPECT_NE(english.readString(QStringLiteral("Edit"), QStringLiteral("Remove")),
              german.readString(QStringLiteral("Edit"), QStringLiteral("Remove")));
}
