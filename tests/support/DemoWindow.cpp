// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoWindow.h"

#include "platform/IniFile.h"
#include "skin/SkinBinding.h"
#include "skin/SkinButton.h"
#include "skin/SkinLayout.h"
#include "skin/SkinView.h"
#include "widgets/PickerVisuals.h"
#include "widgets/SkinAssembly.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QTreeView>

namespace tw::test {

// Each control is a child of this widget with an object name, so the skin code can find it by that
// name; the dummy items, rows and actions give the skin something to lay out.
DemoWindow::DemoWindow(const QString &appFolder)
{
    setObjectName(QStringLiteral("MainWindow"));
    // Each of the twenty SkinButtons is a child of this window, and its text equals its object
    // name, so a test can tell the buttons apart by looking at them.
    for (const char *name :
         {"bt_dvdopen", "btn_openfolder", "bt_open",   "bt_ifo",   "bt_all",         "bt_none",  "bt_remove",
          "bt_clear",   "bt_chapte",      "bt_set",    "bt_back",  "bt_play",        "bt_begin", "bt_end",
          "bt_next",    "bt_playstop",    "bt_images", "bt_start", "Bt_Convertstop", "bt_web"}) {
        auto *button = new SkinButton(this);
        button->setObjectName(QLatin1String(name));
        button->setText(QLatin1String(name));
    }
    for (const char *name : {"cb_audio", "cb_subtitle"}) {
        auto *box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        // Comparing a const char* with QLatin1String compares characters, not pointers. Each box
        // gets one item, so its current text is not empty when the skin reads it.
        box->addItem(name == QLatin1String("cb_audio") ? QStringLiteral("English AC3 2ch (0x80)")
                                                       : QStringLiteral("No Subtitle"));
    }
    auto *ed = new QLineEdit(QDir::homePath() + QStringLiteral("/Videos/Tarnwick/"), this);
    ed->setObjectName(QStringLiteral("ed_output"));
    // The play panel starts hidden.
    auto *play = new QWidget(this);
    play->setObjectName(QStringLiteral("pl_play"));
    play->hide();
    auto *lv = new QTreeView(this);
    lv->setObjectName(QStringLiteral("lv"));
    lv->setRootIsDecorated(false);
    // The model is a child of the view, so it is destroyed with the view. Its five columns match
    // the five header labels that follow.
    auto *model = new QStandardItemModel(0, 5, lv);
    model->setHorizontalHeaderLabels({QStringLiteral("Title"), QStringLiteral("Original time"),
                                      QStringLiteral("Conversion time"), QStringLiteral("Output size"),
                                      QStringLiteral("Status")});
    // Three sample rows cover three status cells: one finished, one with a percentage, and one
    // empty.
    const QList<QStringList> rows{{QStringLiteral("Holiday in the mountains.mp4"), QStringLiteral("00:12:41"),
                                   QStringLiteral("00:12:41"), QStringLiteral("96.3MB"), QStringLiteral("Finish")},
                                  {QStringLiteral("Birthday party.avi"), QStringLiteral("00:03:05"),
                                   QStringLiteral("00:03:05"), QStringLiteral("23.4MB"), QStringLiteral("45.20%")},
                                  {QStringLiteral("Interview raw cut.mkv"), QStringLiteral("01:02:17"),
                                   QStringLiteral("00:20:00"), QStringLiteral("152.0MB"), QStringLiteral("")}};
    for (const QStringList &cells : rows) {
        QList<QStandardItem *> items;
        for (const QString &cell : cells)
            items.append(new QStandardItem(cell));
        // Only the first cell of each row is checkable, and it starts checked.
        items.front()->setCheckable(true);
        items.front()->setCheckState(Qt::Checked);
        model->appendRow(items);
    }
    lv->setModel(model);
    // All five menus get the same two actions, a separator and Exit, so each one has entries to
    // show.
    for (const QString &name :
         {QStringLiteral("zm_popup_file"), QStringLiteral("zm_pop_edit"), QStringLiteral("zm_pop_actions"),
          QStringLiteral("zm_pop_tools"), QStringLiteral("zm_pop_help")}) {
        auto *menu = new QMenu(this);
        menu->setObjectName(name);
        menu->addAction(QStringLiteral("Add Video Files"));
        menu->addAction(QStringLiteral("Add Video Folder"));
        menu->addSeparator();
        menu->addAction(QStringLiteral("Exit"));
    }
    // The SkinAssembly is created last, after every named control exists, because applySkin binds
    // it to those controls.
    m_mainSkin = new SkinAssembly(this, appFolder, QStringLiteral("tarnwick"), this);
}

// The destructor is defined here, where IniFile is a complete type, because the header's
// std::unique_ptr<IniFile> member needs one in order to be destroyed.
DemoWindow::~DemoWindow() = default;

// Like the three accessors after it, this forwards to m_mainSkin, which the constructor always
// sets.
SkinView &DemoWindow::skin()
{
    return m_mainSkin->view();
}
SkinBinding &DemoWindow::binding()
{
    return m_mainSkin->binding();
}
SkinLayout &DemoWindow::layout()
{
    return m_mainSkin->layout();
}
PickerVisuals &DemoWindow::picker()
{
    return m_mainSkin->picker();
}

// The first show's steps run in order: bind the controls, hide the picker, load the layout, then
// load the start pictures.
bool DemoWindow::applySkin(const IniFile *langIni)
{
    // A failed bind does not stop the later steps; it only makes the final result false.
    const bool skinned = m_mainSkin->bindSkinObjects();
    m_mainSkin->picker().hidePicker();
    // This reads the public skinIni member, which a test sets before calling. If the layout fails
    // to load, the method returns false before any start pictures are loaded.
    if (!m_mainSkin->loadSkinLayout(skinIni, langIni))
        return false;
    m_mainSkin->loadStartPictures();
    return skinned;
}

}  // namespace tw::test
