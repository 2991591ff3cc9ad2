// The keys of the main window's commands. Each key sits on the menu item of
// its command, so the menus show it and it is off wherever that item is.
#include "MainWindow.h"

#include "preview/PreviewController.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace tw {

namespace {

bool isTextField(const QObject *object)
{
    return qobject_cast<const QLineEdit *>(object) || qobject_cast<const QComboBox *>(object)
           || qobject_cast<const QAbstractSpinBox *>(object) || qobject_cast<const QTextEdit *>(object)
           || qobject_cast<const QPlainTextEdit *>(object);
}

// Keys that a text field or a list box of the window uses itself (letters,
// the space bar, Delete, F2, Ctrl+A) go to it rather than to a command.
class TypingKeys : public QObject {
public:
    explicit TypingKeys(QWidget *window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !isTextField(watched)
            || static_cast<QWidget *>(watched)->window() != m_window)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers commandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        if (!(key->modifiers() & commandKeys) || key->matches(QKeySequence::SelectAll)) {
            key->accept();
            return true;
        }
        return false;
    }

private:
    QWidget *m_window;
};

}  // namespace

void MainWindow::setUpShortcuts()
{
    struct Binding {
        const char *item;
        QList<QKeySequence> keys;
        // Further menu items of the same command, which show the key only:
        // two items on one key would leave the key to neither.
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
        auto *action = findChild<QAction *>(QLatin1String(binding.item));
        if (!action)
            continue;
        action->setShortcuts(binding.keys);
        // The skin hides the menu bar, and a key works only where its item is shown.
        addAction(action);
        for (const QString &name : binding.shownOn) {
            if (auto *shown = findChild<QAction *>(name)) {
                shown->setShortcuts(binding.keys);
                shown->setShortcutContext(Qt::WidgetShortcut);
            }
        }
    }

    // The preview has buttons but no menu items.
    auto *playPause = new QAction(this);
    playPause->setObjectName(QStringLiteral("PlayPause"));
    playPause->setShortcut(QKeySequence(Qt::Key_Space));
    connect(playPause, &QAction::triggered, this, &MainWindow::playOrPausePreview);
    auto *stopPreview = new QAction(this);
    stopPreview->setObjectName(QStringLiteral("StopPreview"));
    stopPreview->setShortcut(QKeySequence(Qt::Key_S));
    connect(stopPreview, &QAction::triggered, this, [this] {
        if (auto *stop = findChild<QWidget *>(QStringLiteral("bt_playstop")); stop && stop->isEnabled())
            m_preview->stop();
    });
    addActions({playPause, stopPreview});

    QCoreApplication::instance()->installEventFilter(new TypingKeys(this));
}

void MainWindow::playOrPausePreview()
{
    if (m_state.bPreviewing) {
        m_preview->togglePause();
        return;
    }
    if (auto *play = findChild<QWidget *>(QStringLiteral("bt_play")); play && play->isEnabled())
        m_preview->play();
}

}  // namespace tw
