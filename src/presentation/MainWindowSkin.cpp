/*
 * Joins the skin view, the skin layout and the picker visuals of the main window, which share one
 * SkinBinding owned here. BindSkinObjects must run before LoadSkinLayout: it sets m_skinned, and
 * only a skinned window gets its skin texts translated and its layout applied. errorText reports
 * the first failure it finds, the missing layout file before the view's own error.
 */
#include "MainWindowSkin.h"

#include "PickerVisuals.h"
#include "SkinBinding.h"
#include "SkinLayout.h"
#include "SkinTexts.h"
#include "SkinView.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace tw {

MainWindowSkin::MainWindowSkin(QWidget *window, const QString &appFolder, const QString &exeName,
                               int &curProfile, int &curCategory, QObject *parent)
    : QObject(parent), m_window(window), m_appFolder(appFolder), m_binding(std::make_unique<SkinBinding>())
{
    m_view = new SkinView(window);
    m_view->hide();
    m_layout = new SkinLayout(window, appFolder, exeName, this);
    m_picker = new PickerVisuals(window, appFolder, curProfile, curCategory, m_binding.get(), this);
}

MainWindowSkin::~MainWindowSkin() = default;

bool MainWindowSkin::BindSkinObjects()
{
    // The skin's controls take their places from Skin.ini; without it they
    // would all lie at the top left, so the built-in layout is used instead.
    const QString layoutFile = QDir(m_appFolder).filePath(QStringLiteral("Skin.ini"));
    // Skin.ini is checked before skn.skn is loaded; its absence is the only error text set here.
    if (!QFileInfo(layoutFile).isFile()) {
        m_layoutError = layoutFile + QStringLiteral(": the file is missing");
        m_skinned = false;
        return false;
    }
    m_skinned = m_view->loadSkin(QDir(m_appFolder).filePath(QStringLiteral("skn.skn")));
    if (!m_skinned)
        return false;
    m_view->applyTo(m_window);
    // Only the form of this name is used; when it is missing m_skinned stays false and errorText
    // names it.
    m_skinned = m_view->selectForm(QStringLiteral("poplorvanex"));
    if (!m_skinned)
        return false;
    m_binding->BindSkinObjects(m_view->form());
    return true;
}

QString MainWindowSkin::errorText() const
{
    if (!m_layoutError.isEmpty())
        return m_layoutError;
    if (!m_view->errorText().isEmpty())
        return m_view->errorText();
    // A skin loaded without an error of its own while m_skinned is false means the form was not
    // found.
    if (!m_skinned && m_view->hasSkin())
        return QDir(m_appFolder).filePath(QStringLiteral("skn.skn")) +
               QStringLiteral(": the skin has no form \"poplorvanex\"");
    return {};
}

bool MainWindowSkin::LoadSkinLayout(std::unique_ptr<IniFile> &skinIni, const IniFile *langIni)
{
    skinIni = SkinLayout::openSkinIni(m_appFolder);
    if (!skinIni)
        return false;
    // The binding gets the layout file even when the window is not skinned.
    m_binding->setSkinIni(skinIni.get());
    if (m_skinned) {
        translateSkinTexts(*m_view->form(), langIni);
        m_layout->LoadSkinLayout(*skinIni, langIni);
    }
    return true;
}

void MainWindowSkin::LoadStartPictures()
{
    m_picker->LoadStartPictures();
}

}  // namespace tw
