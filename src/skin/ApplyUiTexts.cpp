// SPDX-License-Identifier: GPL-2.0-or-later
#include "ApplyUiTexts.h"

#include "UiTexts.h"
#include "profiles/SettingsLists.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

namespace tw {

namespace {

// Looks in each window in turn, first at the window itself and then at all its descendants. Null
// entries are skipped and the first match wins, so an object in an earlier window hides a
// same-named one in a later window.
QObject *findNamed(const QList<QObject *> &windows, const QString &name)
{
    for (QObject *window : windows) {
        if (!window)
            continue;
        if (window->objectName() == name)
            return window;
        if (QObject *child = window->findChild<QObject *>(name))
            return child;
    }
    return nullptr;
}

void setCaption(QObject *object, const QString &text)
{
    // QAction is tested first because it is not a widget. Buttons, labels and group boxes get
    // their own text, any other widget gets its window title, and other objects are left alone.
    if (auto *action = qobject_cast<QAction *>(object))
        action->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(object))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(object))
        label->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(object))
        group->setTitle(text);
    else if (auto *widget = qobject_cast<QWidget *>(object))
        widget->setWindowTitle(text);
}

void setToolTip(QObject *object, const QString &text)
{
    if (auto *action = qobject_cast<QAction *>(object))
        action->setToolTip(text);
    else if (auto *widget = qobject_cast<QWidget *>(object))
        widget->setToolTip(text);
}

// Only these three combo names map to lists; any other name, or null lists, yields null and the
// Choice entry is dropped.
ChoiceList *choiceList(SettingsLists *lists, const QString &name)
{
    if (!lists)
        return nullptr;
    if (name == QLatin1String("cb_videobitrate"))
        return &lists->videoQuality;
    if (name == QLatin1String("cb_audiobitrate"))
        return &lists->audioQuality;
    if (name == QLatin1String("cb_channel"))
        return &lists->channel;
    return nullptr;
}

void showColumnCaptions(const UiTextWindows &targets, const QStringList &captions)
{
    // A caller-supplied callback takes precedence; otherwise the captions become header data,
    // column by column, on the model of the view named lv.
    if (targets.setColumnCaptions) {
        targets.setColumnCaptions(captions);
        return;
    }
    auto *view = qobject_cast<QAbstractItemView *>(findNamed(targets.windows, QStringLiteral("lv")));
    if (!view || !view->model())
        return;
    for (int column = 0; column < captions.size(); ++column)
        view->model()->setHeaderData(column, Qt::Horizontal, captions.at(column));
}

}  // namespace

void applyFileMenuEdition(const QList<QObject *> &windows, bool videoEdition)
{
    auto *menu = qobject_cast<QMenu *>(findNamed(windows, QStringLiteral("zm_popup_file")));
    if (!menu)
        return;
    const FileMenuItems items = fileMenuItems(videoEdition);
    QList<QAction *> group;
    for (const QString &name : items.first + items.second) {
        if (auto *action = qobject_cast<QAction *>(findNamed(windows, name));
            action && menu->actions().contains(action))
            group.append(action);
    }
    if (group.isEmpty())
        return;
    // The group keeps its place in the menu, in the edition's order.
    QAction *before = nullptr;
    const QList<QAction *> all = menu->actions();
    bool inGroup = false;
    for (QAction *action : all) {
        if (group.contains(action))
            inGroup = true;
        else if (inGroup) {
            before = action;
            break;
        }
    }
    for (QAction *action : group) {
        menu->removeAction(action);
        menu->insertAction(before, action);
        action->setVisible(true);
    }
}

bool applyUiTexts(const IniFile *langIni, const UiTextWindows &targets)
{
    const bool videoEdition = isVideoEdition(langIni);
    bool editionShown = false;
    QStringList columns;
    QList<ChoiceList *> cleared;
    for (const UiTextEntry &e : uiTextTable()) {
        const QString text = uiText(langIni, e.section, e.key, e.defaultText);
        // The edition's File menu follows the menu captions.
        if (!editionShown && e.target != UiTextTarget::MenuItem) {
            applyFileMenuEdition(targets.windows, videoEdition);
            editionShown = true;
        }
        switch (e.target) {
        case UiTextTarget::MenuItem:
        case UiTextTarget::Caption:
            if (QObject *object = findNamed(targets.windows, e.object))
                setCaption(object, text);
            break;
        case UiTextTarget::ToolTip:
            if (QObject *object = findNamed(targets.windows, e.object))
                setToolTip(object, text);
            break;
        case UiTextTarget::Column:
            columns.append(text);
            // Captions are collected and shown once, when the fifth one arrives.
            if (columns.size() == 5)
                showColumnCaptions(targets, columns);
            break;
        case UiTextTarget::Choice:
            if (ChoiceList *list = choiceList(targets.lists, e.object)) {
                // Each list is emptied at its first entry in this run, so repeated calls rebuild
                // the choices instead of appending to them.
                if (!cleared.contains(list)) {
                    list->clear();
                    cleared.append(list);
                }
                list->add(text);
            }
            break;
        }
    }
    // One change notice covers all rebuilt lists, and it is sent only if some list was touched.
    if (targets.lists && !cleared.isEmpty())
        targets.lists->notifyChanged();
    return videoEdition;
}

}  // namespace tw
