// SPDX-License-Identifier: GPL-2.0-or-later
#include "TipsWindow.h"

#include "TipsPages.h"
#include "platform/IniFile.h"
#include "skin/SkinTexts.h"
#include "skin/SkinView.h"
#include "skin/WindowTexts.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

TipsWindow::TipsWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Pages"));
    // A dialog of the main window stays above it, and only above it: the
    // program's own dialogs and message boxes come up over the tips.
    setWindowFlags(Qt::Dialog);
    m_skinView = new SkinView(this);
    m_skinView->setObjectName(QStringLiteral("skn1"));
    m_skinView->hide();

    // The look without a skin: the page's lines and the skin's three buttons.
    m_plain = new QWidget(this);
    auto *plainLayout = new QVBoxLayout(m_plain);
    // The first of the five labels is bold, as the page's heading.
    for (int k = 0; k < TipsPages::kLines; ++k) {
        auto *line = new QLabel(m_plain);
        if (k == 0) {
            QFont heading = line->font();
            heading.setBold(true);
            line->setFont(heading);
        }
        plainLayout->addWidget(line);
        m_plainLines.append(line);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (const auto &[name, caption] :
         {std::pair{"pp", "< Previous"}, std::pair{"next", "Next >"}, std::pair{"close", "Close"}}) {
        auto *button = new QPushButton(QString::fromUtf8(caption), m_plain);
        button->setObjectName(QString::fromUtf8(name));
        // The plain buttons carry the skin's object names and go through skinClicked, so both
        // looks share one dispatch; the name is captured by value.
        connect(button, &QPushButton::clicked, this, [this, object = button->objectName()] { skinClicked(object); });
        buttons->addWidget(button);
    }
    plainLayout->addLayout(buttons);

    m_dontShowAgainBox = new QCheckBox(QStringLiteral("Don't show this again."), this);
    m_dontShowAgainBox->setObjectName(QStringLiteral("chk1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_plain);
    layout->addWidget(m_dontShowAgainBox);
    connect(m_skinView, &SkinView::clicked, this, &TipsWindow::skinClicked);
    // clicked, not toggled: only the user's click writes the setting, while setChecked in
    // showFirstPage writes nothing back.
    connect(m_dontShowAgainBox, &QCheckBox::clicked, this, &TipsWindow::tipsSwitchToggled);
}

void TipsWindow::setLangIni(const IniFile *langIni)
{
    m_langIni = langIni;
    translateWindowTexts(this, langIni);
}

void TipsWindow::setAppFolder(const QString &appFolder)
{
    // Beside the program, wherever the program was started from.
    if (m_skinned || !m_skinView->loadSkin(QDir(appFolder).filePath(QStringLiteral("pages.skn")))
        || !m_skinView->selectForm(QStringLiteral("pages")))
        return;
    // Reached only on the first successful load; a later call returns at once, and a failed load
    // leaves the plain look in place.
    m_skinned = true;
    translateSkinTexts(*m_skinView->form(), m_langIni);
    m_plain->hide();
    // Keeps the Qt::Dialog flag from the constructor and drops the system frame.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_skinView->applyTo(this);
    // Between the page's last line and the buttons.
    m_dontShowAgainBox->setGeometry(24, height() - 74, 260, 20);
    // Raised above the skin view so the box stays visible and clickable.
    m_dontShowAgainBox->raise();
}

QString TipsWindow::skinError() const
{
    return m_skinView->errorText();
}

void TipsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each show rereads the page and the box from pages.ini, so the window opens on the page shown
    // last.
    showFirstPage();
}

void TipsWindow::showFirstPage()
{
    // Direction 0 turns no page: it only clamps and rewrites the stored index and fills the lines.
    turnPage(0);
    if (m_pages)
        m_dontShowAgainBox->setChecked(!m_pages->readBool(QStringLiteral("ini"), QStringLiteral("bshow"), false));
}

void TipsWindow::turnPage(int direction)
{
    // Without pages.ini the lines and m_page stay as they were.
    if (!m_pages)
        return;
    m_page = TipsPages::step(*m_pages, direction);
    const QStringList lines = TipsPages::lines(*m_pages, m_page);
    for (int k = 1; k <= TipsPages::kLines; ++k) {
        // Both looks get the text whichever is shown, so the plain labels and the skin's objects
        // "1" to "5" always match.
        m_plainLines.at(k - 1)->setText(lines.at(k - 1));
        if (SkinObject *line = m_skinView->object(QString::number(k))) {
            line->setText(lines.at(k - 1));
            line->redraw();
        }
    }
}

QStringList TipsWindow::pageLines() const
{
    QStringList lines;
    for (int k = 1; k <= TipsPages::kLines; ++k) {
        // The skinned look reads the skin's objects, falling back to the plain label when an
        // object is missing.
        const SkinObject *line = m_skinned ? m_skinView->object(QString::number(k)) : nullptr;
        lines.append(line ? line->text() : m_plainLines.at(k - 1)->text());
    }
    return lines;
}

void TipsWindow::skinClicked(const QString &object)
{
    if (object == QLatin1String("pp"))
        turnPage(-1);
    else if (object == QLatin1String("next"))
        turnPage(1);
    else if (object == QLatin1String("close") || object == QLatin1String("chk"))
        close();
}

void TipsWindow::tipsSwitchToggled()
{
    if (m_pages)
        m_pages->writeInt(QStringLiteral("ini"), QStringLiteral("bshow"), m_dontShowAgainBox->isChecked() ? 0 : 1);
}

}  // namespace tw
