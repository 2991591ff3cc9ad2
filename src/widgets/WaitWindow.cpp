// SPDX-License-Identifier: GPL-2.0-or-later
#include "WaitWindow.h"

#include "platform/IniFile.h"
#include "skin/SkinTexts.h"
#include "skin/SkinView.h"
#include "skin/WindowTexts.h"

#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>

namespace tw {

WaitWindow::WaitWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fm_add"));
    setWindowTitle(QStringLiteral("Tarnwick"));
    m_skin = new SkinView(this);
    m_playHintBox = new QCheckBox(QStringLiteral("Not display the message any more"), this);
    m_playHintBox->setObjectName(QStringLiteral("cb_playhint"));
    connect(m_playHintBox, &QCheckBox::clicked, this, &WaitWindow::playHintToggled);
    connect(m_skin, &SkinView::clicked, this, &WaitWindow::skinClicked);
}

void WaitWindow::setLangIni(const IniFile *langIni)
{
    m_langIni = langIni;
    translateWindowTexts(this, langIni);
}

void WaitWindow::setAppFolder(const QString &appFolder)
{
    m_appFolder = appFolder;
    // The skin draws the window's frame; without one the system's frame
    // stays, so that the window can still be closed.
    if (m_skin->loadSkin(QDir(appFolder).filePath(QStringLiteral("wait.skn"))))
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
}

void WaitWindow::showEvent(QShowEvent *event)
{
    applySkinForShow();
    QDialog::showEvent(event);
}

void WaitWindow::applySkinForShow()
{
    // The box turns off the play hint; the disc form has nothing to turn off.
    m_playHintBox->setVisible(!m_bWaitForDisc);
    // Read on every show, so that an edited skin is seen at once; a skin
    // that cannot be read leaves the one read before.
    m_skin->loadSkin(QDir(m_appFolder).filePath(QStringLiteral("wait.skn")));
    if (!m_skin->hasSkin())
        return;
    m_skin->applyTo(this);
    if (!m_skin->selectForm(m_bWaitForDisc ? QStringLiteral("show") : QStringLiteral("showplay")))
        return;
    translateSkinTexts(*m_skin->form(), m_langIni);
    m_playHintBox->setGeometry(24, height() - 40, 280, 24);
    m_playHintBox->raise();
    if (SkinObject *picture = m_skin->object(QStringLiteral("showstatic"))) {
        m_playHintBox->setVisible(false);
        picture->show();
        picture->redraw();
    }
}

// The hint's OK is a picture of the skin, which no key reaches: Return
// answers the hint as a click on it does (Space still turns the box).
void WaitWindow::keyPressEvent(QKeyEvent *event)
{
    if (!m_bWaitForDisc && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WaitWindow::playHintToggled()
{
    if (m_skinIni)
        m_skinIni->writeInt(QStringLiteral("play"), QStringLiteral("hint"), m_playHintBox->isChecked() ? 0 : 1);
}

void WaitWindow::skinClicked(const QString &object)
{
    if (object == QLatin1String("close"))
        accept();
    else if (object == QLatin1String("cancel"))
        reject();
}

}  // namespace tw
