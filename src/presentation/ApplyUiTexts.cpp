/*
 * Applies the texts of the language file to named objects of the program's windows: each entry of
 * uiTextTable is read through uiText with its default and sent, by its target, to a caption, a
 * tool tip, the list's columns or a choice list. Objects are found by object name across the given
 * windows, and an entry whose object is not found is skipped. The File menu items of the edition
 * VideoEdition reports are shown or hidden once, and each choice list touched is cleared once and
 * refilled in table order before its owner is told of the change.
 */
#include "ApplyUiTexts.h"

#include "UiTexts.h"
#include "profiles/SettingsLists.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QLabel>

namespace tw {

namespace {

// The windows are searched in order, each window's own name before its children, and the first
// match is returned; null entries are skipped.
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

// The first type that matches decides; any other widget gets the text as its window title, and an
// object that is not a widget gets nothing.
void setCaption(QObject *object, const QString &text)
{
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

// Only these three names lead to a choice list; any other name, or no lists at all, gives null and
// the entry is dropped.
ChoiceList *choiceList(SettingsLists *lists, const QString &name)
{
    if (!lists)
        return nullptr;
    if (name == QLatin1String("cb_videobitrate"))
        return &lists->cb_videobitrate;
    if (name == QLatin1String("cb_audiobitrate"))
        return &lists->cb_audiobitrate;
    if (name == QLatin1String("cb_channel"))
        return &lists->cb_channel;
    return nullptr;
}

// A callback given by the caller takes precedence; otherwise the header of the item view named lv
// is set column by column.
void showColumnCaptions(const UiTextWindows &targets, const QStringList &captions)
{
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
    const FileMenuItems items = fileMenuItems(videoEdition);
    for (const QString &name : items.shown) {
        if (auto *action = qobject_cast<QAction *>(findNamed(windows, name)))
            action->setVisible(true);
    }
    for (const QString &name : items.hidden) {
        if (auto *action = qobject_cast<QAction *>(findNamed(windows, name)))
            action->setVisible(false);
    }
}

bool ApplyUiTexts(const IniFile *langIni, const UiTextWindows &targets)
{
    // Read once; the same value chooses the File menu items and is returned.
    const bool videoEdition = VideoEdition(langIni);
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
            // Columns are sent only when the fifth caption arrives; with fewer than five none are
            // shown, and captions after the fifth are collected but not sent.
            if (columns.size() == 5)
                showColumnCaptions(targets, columns);
            break;
        case UiTextTarget::Choice:
            if (ChoiceList *list = choiceList(targets.lists, e.object)) {
                // A list is cleared the first time one of its entries is met, so the table's
                // choices replace the old ones rather than add to them.
                if (!cleared.contains(list)) {
                    list->clear();
                    cleared.append(list);
                }
                list->add(text);
            }
            break;
        }
    }
    // The owner of the lists is told only when at least one list was refilled.
    if (targets.lists && !cleared.isEmpty())
        targets.lists->notifyChanged();
    return videoEdition;
}

}  // namespace tw
