// SPDX-License-Identifier: GPL-2.0-or-later
// The keys of the main window's commands. The menus name each key beside
// its command's item, and the key is off wherever that item is.
#include "MainWindow.h"
#include "jobs/Availability.h"

#include "preview/PreviewController.h"
#include "widgets/PickerVisuals.h"
#include "widgets/SkinAssembly.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <utility>

namespace tw {

namespace {

bool isTextField(const QObject *object)
{
    return qobject_cast<const QLineEdit *>(object) || qobject_cast<const QComboBox *>(object)
        || qobject_cast<const QAbstractSpinBox *>(object) || qobject_cast<const QTextEdit *>(object)
        || qobject_cast<const QPlainTextEdit *>(object);
}

// Keys that a text field or a list box of the window uses itself (letters,
// the space bar, Delete, F2, Ctrl+A) go to it rather than to a command; the
// commands' other keys win over a field's, such as Ctrl+D, which deletes a
// character on X11.
class TypingKeys : public QObject {
public:
    explicit TypingKeys(QWidget *window) : QObject(window), m_window(window) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !isTextField(watched)
            || static_cast<QWidget *>(watched)->window() != m_window)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers commandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        key->setAccepted(!(key->modifiers() & commandKeys) || key->matches(QKeySequence::SelectAll));
        return true;
    }

private:
    QWidget *m_window;
};

const QKeySequence kPlayPauseKey(Qt::Key_Space);
const QKeySequence kStopPreviewKey(Qt::Key_S);

}  // namespace

// Escape closes the profile picker as a click beside it does, with nothing
// chosen.
void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_skin && m_skin->isSkinned() && m_skin->picker().isOpen()) {
        m_skin->picker().hidePicker();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::namePreviewKeys()
{
    for (const auto &[name, key] : {std::pair(QLatin1String("bt_play"), kPlayPauseKey),
                                    std::pair(QLatin1String("bt_playstop"), kStopPreviewKey)}) {
        auto *button = findChild<QWidget *>(name);
        if (!button)
            continue;
        const QString keyText = key.toString(QKeySequence::NativeText);
        button->setToolTip(button->toolTip().isEmpty() ? keyText
                                                       : QStringLiteral("%1 (%2)").arg(button->toolTip(), keyText));
    }
}

void MainWindow::setUpShortcuts()
{
    struct Binding {
        const char *item;
        QList<QKeySequence> keys;
        // Further menu items of the same command, which name the key too.
        QStringList shownOn;
    };
    const Binding bindings[] = {
        {"AddVideoFiles1", {QKeySequence(Qt::CTRL | Qt::Key_O)}, {}},
        {"AddVideoFolder1", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)}, {}},
        {"AddFiles2", {QKeySequence(Qt::CTRL | Qt::Key_D)}, {QStringLiteral("MenuItem3")}},
        {"Remove1", {QKeySequence(Qt::Key_Delete)}, {QStringLiteral("AddFolder2")}},
        {"SelectAll1", {QKeySequence(Qt::CTRL | Qt::Key_A)}, {}},
        {"Rename1", {QKeySequence(Qt::Key_F2)}, {}},
        {"Convert2",
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
         {QStringLiteral("MenuItem13")}},
        {"Stop2", {QKeySequence(Qt::CTRL | Qt::Key_Period)}, {QStringLiteral("MenuItem14")}},
        {"Settings1", {QKeySequence(Qt::CTRL | Qt::Key_Comma)}, {}},
    };
    for (const Binding &binding : bindings) {
        auto *item = findChild<QAction *>(QLatin1String(binding.item));
        if (!item)
            continue;
        // The menu items only name their keys: an edition hides some of them,
        // the skin the whole menu bar, and two items on one key would leave the
        // key to neither. The key itself belongs to the window and does what
        // the item does where the item is on.
        for (const QString &name : QStringList(QLatin1String(binding.item)) + binding.shownOn) {
            if (auto *shown = findChild<QAction *>(name)) {
                shown->setShortcuts(binding.keys);
                shown->setShortcutContext(Qt::WidgetShortcut);
            }
        }
        auto *key = new QAction(this);
        key->setShortcuts(binding.keys);
        connect(key, &QAction::triggered, item, [this, item] {
            // A hidden item is off for Qt whatever its command's state.
            bool open = item->isEnabled();
            if (!item->isVisible()) {
                const Availability::Command *command = m_availability.find(item->objectName());
                open = !command || command->enabled;
            }
            if (open)
                item->trigger();
        });
        addAction(key);
    }

    // The preview has buttons but no menu items.
    auto *playPause = new QAction(this);
    playPause->setShortcut(kPlayPauseKey);
    connect(playPause, &QAction::triggered, this, &MainWindow::playOrPausePreview);
    auto *stopPreview = new QAction(this);
    stopPreview->setShortcut(kStopPreviewKey);
    connect(stopPreview, &QAction::triggered, this, [this] {
        if (auto *stop = findChild<QWidget *>(QStringLiteral("bt_playstop")); stop && stop->isEnabled())
            m_preview->stop();
    });
    addActions({playPause, stopPreview});

    QCoreApplication::instance()->installEventFilter(new TypingKeys(this));
}

void MainWindow::playOrPausePreview()
{
    if (m_state.previewing()) {
        m_preview->togglePause();
        return;
    }
    if (auto *play = findChild<QWidget *>(QStringLiteral("bt_play")); play && play->isEnabled())
        m_preview->play();
}

}  // namespace tw
