// SPDX-License-Identifier: GPL-2.0-or-later
#include "WindowTexts.h"

#include "SkinTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

namespace tw {

namespace {

// INI keys and values lose their outer blanks, so a label's trailing blank
// before its field stays as it is; a key holds one line, so a text of
// several lines is looked up line by line.
QString translated(const IniFile *langIni, const QString &text)
{
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        const QString words = line.trimmed();
        if (words.isEmpty())
            continue;
        const QString own = ownText(langIni, words);
        if (own != words)
            line.replace(line.indexOf(words), words.size(), own);
    }
    return lines.join(u'\n');
}

}  // namespace

void translateWindowTexts(QWidget *window, const IniFile *langIni)
{
    if (!window || !langIni)
        return;
    window->setWindowTitle(translated(langIni, window->windowTitle()));
    for (QAction *action : window->findChildren<QAction *>())
        action->setText(translated(langIni, action->text()));
    for (QMenu *menu : window->findChildren<QMenu *>())
        menu->setTitle(translated(langIni, menu->title()));
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        button->setText(translated(langIni, button->text()));
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->pixmap().isNull())
            label->setText(translated(langIni, label->text()));
    }
    for (QGroupBox *box : window->findChildren<QGroupBox *>())
        box->setTitle(translated(langIni, box->title()));
    for (QLineEdit *field : window->findChildren<QLineEdit *>()) {
        if (!field->placeholderText().isEmpty())
            field->setPlaceholderText(translated(langIni, field->placeholderText()));
    }
}

}  // namespace tw
