/*
 * Drives the tips window: setAppFolder loads pages.skn and must select the form "pages" before
 * setVisible lets the dialog appear. Each show draws a page from pages.ini through TipsPages and
 * sets the checkbox from the "bshow" key of the IniFile that the main window hands in with
 * setPagesIni. Skin clicks move between pages or close the window, and the checkbox writes "bshow"
 * back to that same IniFile. Page text goes into the skin objects named "1" to TipsPages::kLines.
 */
#include "TForm1.h"

#include "SkinView.h"
#include "TipsPages.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QDir>

namespace tw {

TForm1::TForm1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Pages"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_skn1 = new SkinView(this);
    m_skn1->setObjectName(QStringLiteral("skn1"));
    m_chk1 = new QCheckBox(QStringLiteral("Don't show this again."), this);
    m_chk1->setObjectName(QStringLiteral("chk1"));
    connect(m_skn1, &SkinView::clicked, this, &TForm1::skn1Click);
    connect(m_chk1, &QCheckBox::clicked, this, &TForm1::chk1Click);
}

void TForm1::setAppFolder(const QString &appFolder)
{
    // Beside the program, wherever the program was started from.
    m_skinned = m_skn1->loadSkin(QDir(appFolder).filePath(QStringLiteral("pages.skn")));
    if (!m_skinned)
        return;
    m_skn1->applyTo(this);
    // m_skinned now means that the form was found as well, so a skin without the form "pages" also
    // keeps the window hidden.
    m_skinned = m_skn1->selectForm(QStringLiteral("pages"));
    // Between the page's last line and the buttons.
    m_chk1->setGeometry(24, height() - 74, 260, 20);
    // Keeps the box above the skin's drawing after applyTo.
    m_chk1->raise();
}

QString TForm1::skinError() const
{
    return m_skn1->errorText();
}

void TForm1::setVisible(bool visible)
{
    // A window without its skin would be an empty frame with nothing to read.
    if (visible && !m_skinned)
        return;
    QDialog::setVisible(visible);
}

void TForm1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm1::FormShow()
{
    // The page is drawn first; the box is then set only when pages.ini is present.
    show_next_page(0);
    // Checked means "bshow" is false, and a missing key reads as false, so the box starts checked.
    if (m_pages)
        m_chk1->setChecked(!m_pages->readBool(QStringLiteral("ini"), QStringLiteral("bshow"), false));
}

void TForm1::show_next_page(int direction)
{
    if (!m_pages)
        return;
    // m_page keeps the result for page(); direction 0 asks TipsPages::step for a page without
    // moving back or forward.
    m_page = TipsPages::step(*m_pages, direction);
    const QStringList lines = TipsPages::lines(*m_pages, m_page);
    // Line k goes to the skin object named k, taking lines.at(k - 1); a skin lacking an object
    // just skips that line.
    for (int k = 1; k <= TipsPages::kLines; ++k) {
        if (SkinObject *line = m_skn1->object(QString::number(k))) {
            line->setText(lines.at(k - 1));
            line->redraw();
        }
    }
}

QStringList TForm1::pageLines() const
{
    QStringList lines;
    for (int k = 1; k <= TipsPages::kLines; ++k) {
        const SkinObject *line = m_skn1->object(QString::number(k));
        // A missing object gives an empty string, so the list always holds kLines entries.
        lines.append(line ? line->text() : QString());
    }
    return lines;
}

void TForm1::skn1Click(const QString &object)
{
    // Skin object names: "pp" steps back and "next" forward, "close" and "chk" both close, and any
    // other name is ignored.
    if (object == QLatin1String("pp"))
        show_next_page(-1);
    else if (object == QLatin1String("next"))
        show_next_page(1);
    else if (object == QLatin1String("close") || object == QLatin1String("chk"))
        close();
}

void TForm1::chk1Click()
{
    // Writes the inverse of the box: 0 when checked, 1 otherwise, matching the read in FormShow.
    if (m_pages)
        m_pages->writeInt(QStringLiteral("ini"), QStringLiteral("bshow"), m_chk1->isChecked() ? 0 : 1);
}

}  // namespace tw
