// SPDX-License-Identifier: GPL-2.0-or-later
#include "SkinAssembly.h"

#include "PickerVisuals.h"
#include "platform/IniFile.h"
#include "skin/SkinBinding.h"
#include "skin/SkinLayout.h"
#include "skin/SkinTexts.h"
#include "skin/SkinView.h"
#include "skin/SkinWindowPlace.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tw {

SkinAssembly::SkinAssembly(QWidget *window, const QString &appFolder, const QString &exeName, QObject *parent)
    : QObject(parent),
      m_window(window),
      m_appFolder(appFolder),
      m_binding(std::make_unique<SkinBinding>())
{
    // The view starts hidden and stays unused until bindSkinObjects has loaded skn.skn; it is a
    // child of the window, while the layout and the picker below are children of this object.
    m_view = new SkinView(window);
    m_view->hide();
    m_layout = new SkinLayout(window, appFolder, exeName, this);
    m_picker = new PickerVisuals(window, appFolder, m_binding.get(), this);
}

SkinAssembly::~SkinAssembly() = default;

bool SkinAssembly::bindSkinObjects()
{
    // The skin's controls take their places from Skin.ini; without it they
    // would all lie at the top left, so the built-in layout is used instead.
    const QString layoutFile = QDir(m_appFolder).filePath(QStringLiteral("Skin.ini"));
    // m_layoutError is set only here, so errorText reports the missing Skin.ini ahead of any error
    // of the skin itself.
    if (!QFileInfo(layoutFile).isFile()) {
        m_layoutError = layoutFile + QStringLiteral(": the file is missing");
        m_skinned = false;
        return false;
    }
    // m_skinned carries each step's result, so a failing step leaves it false and isResizable,
    // keepWindowPlace and loadSkinLayout then treat the window as unskinned.
    m_skinned = m_view->loadSkin(QDir(m_appFolder).filePath(QStringLiteral("skn.skn")));
    if (!m_skinned)
        return false;
    m_view->applyTo(m_window);
    // When this fails after the skin loaded, errorText falls to its third case: the view has a
    // skin but m_skinned is false, which names the missing form.
    m_skinned = m_view->selectForm(QStringLiteral("poplorvanex"));
    if (!m_skinned)
        return false;
    m_binding->bindSkinObjects(m_view->form());
    // A resizable skin hands the form's design size to the layout; a fixed one hides its
    // "maximize" object if the skin has one.
    if (isResizable())
        m_layout->setDesignSize(m_view->form()->designSize());
    else if (SkinObject *maximize = m_view->object(QStringLiteral("maximize")))
        maximize->hide();
    return true;
}

bool SkinAssembly::isResizable() const
{
    // Without a loaded skin and form the answer is false, whatever the view holds.
    return m_skinned && m_view->isResizable();
}

void SkinAssembly::keepWindowPlace(IniFile *settings)
{
    // The fitting below needs the form's design size, so an unskinned window keeps its place
    // neither read nor written.
    if (!m_window || !m_skinned || !settings)
        return;
    m_settings = settings;
    if (const std::optional<WindowPlace> place = readWindowPlace(*settings)) {
        // The screen under the saved rectangle's centre; when no screen lies there any more, the
        // window's current screen gives the area to fit into.
        QScreen *screen = QGuiApplication::screenAt(place->geometry.center());
        if (!screen)
            screen = m_window->screen();
        m_window->setGeometry(
            fitWindowPlace(place->geometry, m_view->form()->designSize(), isResizable(), screen->availableGeometry()));
        // A saved maximized state is restored only on a resizable skin.
        if (place->maximized && isResizable())
            m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
    }
    // Moving or sizing the window gives many events; the place is written
    // once the window has been still for a moment.
    m_placeSaver.setSingleShot(true);
    // Each event restarts the count, so a drag that moves the window for two seconds writes its
    // place once, half a second after the last move.
    m_placeSaver.setInterval(500);
    // UniqueConnection keeps a second call from connecting the slot twice and writing twice per
    // timeout.
    connect(&m_placeSaver, &QTimer::timeout, this, &SkinAssembly::saveWindowPlace, Qt::UniqueConnection);
    m_window->installEventFilter(this);
}

void SkinAssembly::saveWindowPlace()
{
    m_placeSaver.stop();
    if (m_window && m_settings)
        writeWindowPlace(*m_settings, {m_window->normalGeometry(), m_window->isMaximized()});
}

bool SkinAssembly::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            // Events while the window is hidden, such as the setGeometry in keepWindowPlace before
            // the first show, start no write.
            if (m_window->isVisible())
                m_placeSaver.start();
            break;
        // Not at the hiding that the window's destruction brings: the
        // settings may be gone by then.
        case QEvent::Close: saveWindowPlace(); break;
        default: break;
        }
    }
    // The filter only watches: every event goes on to the window.
    return QObject::eventFilter(watched, event);
}

QString SkinAssembly::errorText() const
{
    if (!m_layoutError.isEmpty())
        return m_layoutError;
    if (!m_view->errorText().isEmpty())
        return m_view->errorText();
    if (!m_skinned && m_view->hasSkin())
        return QDir(m_appFolder).filePath(QStringLiteral("skn.skn"))
            + QStringLiteral(": the skin has no form \"poplorvanex\"");
    return {};
}

bool SkinAssembly::loadSkinLayout(std::unique_ptr<IniFile> &skinIni, const IniFile *langIni)
{
    // Skin.ini is opened and handed to the binding even without a usable skin, for its other
    // readers.
    skinIni = SkinLayout::openSkinIni(m_appFolder);
    if (!skinIni)
        return false;
    m_binding->setSkinIni(skinIni.get());
    if (m_skinned) {
        // The skin's texts are translated before the layout reads its places from Skin.ini.
        translateSkinTexts(*m_view->form(), langIni);
        m_layout->loadSkinLayout(*skinIni, langIni);
    }
    return true;
}

void SkinAssembly::loadStartPictures()
{
    m_picker->loadStartPictures();
}

}  // namespace tw
