// SPDX-License-Identifier: GPL-2.0-or-later
#include "SettingsDialog.h"

#include "OutputFolder.h"
#include "OutputFolderDialog.h"
#include "jobs/SharedState.h"
#include "jobs/UserPrompts.h"
#include "profiles/ProfileSelection.h"
#include "profiles/SettingsLists.h"
#include "skin/HintFile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tw {

namespace {

// An editable box gets the NoInsert policy, so pressing Enter never adds the typed text as an
// entry. Typed text reaches the frame-size list only through the editTextChanged handler in the
// constructor.
QComboBox *makeCombo(QWidget *parent, const char *name, bool editable = false)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(editable);
    if (editable)
        box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

}  // namespace

// The constructor only builds the widgets. Until attach supplies the lists and state, the boxes
// stay empty and the handlers return early.
SettingsDialog::SettingsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SettingsDialog"));
    setWindowTitle(QStringLiteral("Settings"));
    // The window gets only a title bar with a close button: no help, minimize or maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *format = new QGroupBox(QStringLiteral("Format Settings"), this);
    format->setObjectName(QStringLiteral("GroupBox1"));
    m_size = makeCombo(format, "cb_size", true);
    m_size->setToolTip(QStringLiteral("Video Quality"));
    m_video = makeCombo(format, "cb_videobitrate");
    m_audio = makeCombo(format, "cb_audiobitrate");
    m_channel = makeCombo(format, "cb_channel");
    auto *formatLayout = new QFormLayout(format);
    formatLayout->addRow(makeLabel(format, "Label1", QStringLiteral("Video Size:")), m_size);
    formatLayout->addRow(makeLabel(format, "Label2", QStringLiteral("Video Quality:")), m_video);
    formatLayout->addRow(makeLabel(format, "Label4", QStringLiteral("Channel:")), m_channel);
    formatLayout->addRow(makeLabel(format, "Label3", QStringLiteral("Audio Quality:")), m_audio);

    auto *threads = new QGroupBox(QStringLiteral("Lorvanex  Settings"), this);
    threads->setObjectName(QStringLiteral("GroupBox2"));
    m_threads = makeCombo(threads, "CB_NT");
    // The box has ten entries, "1" at index 0 through "10" at index 9. The index itself is stored
    // as the highest slot, so the default slot 3 selects the entry "4".
    for (int n = 1; n <= 10; ++n)
        m_threads->addItem(QString::number(n));
    auto *threadsLayout = new QFormLayout(threads);
    threadsLayout->addRow(makeLabel(threads, "Label5", QStringLiteral("Number of threads: ")), m_threads);

    auto *finish = new QGroupBox(QStringLiteral("Output Settings"), this);
    finish->setObjectName(QStringLiteral("rg_finish"));
    m_finish = new QButtonGroup(this);
    auto *finishLayout = new QVBoxLayout(finish);
    const QString finishCaptions[] = {QStringLiteral("Do nothing after conversion finished"),
                                      QStringLiteral("Open the target folder after conversion finished"),
                                      QStringLiteral("Automatically shut down after conversion finished")};
    // Button ids 0, 1 and 2 are the completion choices held by the shared state. checkedId returns
    // -1 while no button is checked.
    for (int item = 0; item < 3; ++item) {
        auto *radio = new QRadioButton(finishCaptions[item], finish);
        radio->setObjectName(QStringLiteral("rg_finish_%1").arg(item));
        m_finish->addButton(radio, item);
        finishLayout->addWidget(radio);
    }

    // The output folder's edit and buttons exist for the skin's browse and
    // open commands; the dialog does not show them.
    m_output = new QLineEdit(this);
    m_output->setObjectName(QStringLiteral("ed_output"));
    m_output->hide();
    auto *browse = makeButton(this, "Button3", QStringLiteral("Browse"));
    auto *open = makeButton(this, "Button4", QStringLiteral("Open"));
    browse->hide();
    open->hide();
    connect(browse, &QPushButton::clicked, this, &SettingsDialog::browseOutputFolder);
    connect(open, &QPushButton::clicked, this, &SettingsDialog::openOutputFolder);

    m_tipsBox = new QCheckBox(QStringLiteral("Show hint"), this);
    m_tipsBox->setObjectName(QStringLiteral("chk1"));
    m_playHintBox = new QCheckBox(QStringLiteral("Send Log File"), this);
    m_playHintBox->setObjectName(QStringLiteral("chk2"));
    // Both check boxes are filtered, so a mouse press runs their handlers before the box toggles.
    // The handlers therefore act on the opposite of the state they read.
    m_tipsBox->installEventFilter(this);
    m_playHintBox->installEventFilter(this);

    auto *ok = makeButton(this, "Button1", QStringLiteral("OK"));
    auto *cancel = makeButton(this, "Button2", QStringLiteral("Cancel"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &SettingsDialog::acceptChoices);
    connect(cancel, &QPushButton::clicked, this, &SettingsDialog::cancelChoices);

    auto *checks = new QHBoxLayout;
    checks->addWidget(m_tipsBox);
    checks->addWidget(m_playHintBox);
    checks->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(format);
    layout->addWidget(threads);
    layout->addWidget(finish);
    layout->addLayout(checks);
    layout->addLayout(buttons);

    // The focus of an editable box stays with the box; its line edit only
    // hears of it from the box, past the event filters.
    m_size->installEventFilter(this);
    // takeChoice writes each index change into the matching settings list. It ignores changes made
    // while showLists is refilling the boxes.
    for (QComboBox *box : {m_size, m_video, m_audio, m_channel}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, box](int index) { takeChoice(box, index); });
    }
    connect(m_size, &QComboBox::editTextChanged, this, [this](const QString &text) {
        // m_showing stops showLists's own clear and setEditText calls from writing the box's
        // intermediate texts back into the list.
        if (m_showing || !m_lists)
            return;
        // Example with entries "640x480" and "320x240": typing "640x48" leaves selected at -1, and
        // typing one more "0" makes it 0.
        m_lists->frameSize.editText = text;
        // A typed size is no choice from the list unless it is one of its entries.
        m_lists->frameSize.selected = int(m_lists->frameSize.entries.indexOf(text));
    });
}

// The four objects are kept as plain pointers. Before attach runs, most methods return at once on
// those null pointers. The lists are shown here once and again on every changed signal.
void SettingsDialog::attach(SharedState &state, SettingsLists &lists, ProfileSelection &selection, UserPrompts &prompts,
                            OutputFolderDialog *dir)
{
    m_state = &state;
    m_lists = &lists;
    m_selection = &selection;
    m_prompts = &prompts;
    m_outputFolderDialog = dir;
    connect(&lists, &SettingsLists::changed, this, &SettingsDialog::showLists);
    showLists();
}

void SettingsDialog::showLists()
{
    if (!m_lists)
        return;
    // While m_showing is set, the signals emitted by clear, addItems and setCurrentIndex are
    // dropped by takeChoice and the editTextChanged handler. Refilling a box therefore never
    // alters the list it mirrors.
    m_showing = true;
    auto show = [](QComboBox *box, const ChoiceList &list) {
        box->clear();
        box->addItems(list.entries);
        box->setCurrentIndex(list.hasSelection() ? list.selected : -1);
        // setCurrentIndex has already put the selected entry into an editable box's edit.
        // setEditText then restores the typed text when nothing is selected, e.g. "700x400" typed
        // over entries that do not contain it.
        if (box->isEditable())
            box->setEditText(list.text());
        box->setEnabled(list.enabled);
    };
    show(m_size, m_lists->frameSize);
    show(m_video, m_lists->videoQuality);
    show(m_audio, m_lists->audioQuality);
    show(m_channel, m_lists->channel);
    m_showing = false;
}

void SettingsDialog::takeChoice(QComboBox *box, int index)
{
    // A negative index comes from a cleared box and would wipe the list's selection, so it is
    // skipped.
    if (m_showing || !m_lists || index < 0)
        return;
    // Any box other than the first three is treated as the channel box.
    ChoiceList &list = box == m_size ? m_lists->frameSize
        : box == m_video             ? m_lists->videoQuality
        : box == m_audio             ? m_lists->audioQuality
                                     : m_lists->channel;
    list.select(index);
}

int SettingsDialog::finishChoice() const
{
    return m_finish->checkedId();
}

// An item outside 0..2 has no button, so the previous check stays in place.
void SettingsDialog::setFinishChoice(int item)
{
    if (QAbstractButton *button = m_finish->button(item))
        button->setChecked(true);
}

// The choices are reread each time the dialog is shown, after the base class has shown it. The
// state's current values replace whatever the widgets kept from the last opening.
void SettingsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    loadFromSettings();
}

void SettingsDialog::loadFromSettings()
{
    if (!m_state)
        return;
    setFinishChoice(m_state->completionChoice());
    // A highest slot of 10 or more has no entry and leaves the box empty. acceptChoices then keeps
    // the value unchanged.
    m_threads->setCurrentIndex(m_state->highestSlot() < m_threads->count() ? m_state->highestSlot() : -1);
    // Without the pages file, the tips box keeps its earlier check and the log switch follows the
    // value the state already holds.
    if (m_state->pagesIni()) {
        m_tipsBox->setChecked(m_state->pagesIni()->readBool(QStringLiteral("ini"), QStringLiteral("bshow"), false));
        m_state->setShowLogWindow(
            m_state->pagesIni()->readBool(QStringLiteral("ini"), QStringLiteral("bshowlogdlg"), false));
    }
    m_playHintBox->setChecked(m_state->showLogWindow());
}

void SettingsDialog::acceptChoices()
{
    // OK pressed with the keyboard leaves the size box without a focus change.
    if (m_size->hasFocus())
        checkFrameSize();
    // Completion and thread choices are taken only when something is selected. An empty group or
    // box keeps the state's value.
    if (m_state) {
        if (finishChoice() >= 0)
            m_state->setCompletionChoice(finishChoice());
        // A highest slot of 10 has no entry in the list; it stays unless one is chosen.
        if (m_threads->currentIndex() >= 0)
            m_state->setHighestSlot(m_threads->currentIndex());
    }
    // takeChoice has already written the list choices live. Here the new estimate is announced and
    // the applied profile's choices are stored in the choices file.
    if (m_selection) {
        m_selection->announceBitRate();
        m_selection->saveProfileChoices(m_selection->appliedProfile);
    }
    // Frame-size warnings do not stop the dialog; it is accepted whatever checkFrameSize found.
    accept();
}

// Cancel only closes the dialog. Choices that takeChoice already wrote, and the typed frame size,
// stay in the lists; the thread and completion choices are not taken.
void SettingsDialog::cancelChoices()
{
    reject();
}

void SettingsDialog::browseOutputFolder()
{
    if (!m_state || !m_outputFolderDialog)
        return;
    // The caption comes from language.info. If that line is missing, the caption is empty and the
    // folder dialog hides its label.
    const QString caption = hintLine(m_state->appFolder() + QLatin1String("/language.info"), 37).value_or(QString());
    // The folder dialog opens at the current output folder. After Cancel, choose returns an empty
    // string, absoluteOutputFolder keeps it empty, and nothing changes.
    const QString folder = absoluteOutputFolder(m_outputFolderDialog->choose(caption, m_state->outputFolder()));
    if (folder.isEmpty())
        return;
    // The state, the hidden edit and the outputDirChanged listeners all receive the same absolute
    // path.
    m_state->setOutputFolder(folder);
    m_output->setText(folder);
    emit outputDirChanged(folder);
}

void SettingsDialog::openOutputFolder()
{
    // The folder is passed to the desktop as a local-file URL; it is neither checked nor created
    // first.
    if (m_state)
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_state->outputFolder()));
}

void SettingsDialog::checkFrameSize()
{
    if (!m_prompts)
        return;
    // Examples: "abc" has no "x" and an empty height, so it warns twice; "640x" warns once, for
    // the height; "640x480" gives no warning.
    const int warnings = frameSizeWarnings(m_size->currentText());
    const QString text = frameSizeWarningText(m_state ? m_state->langIni() : nullptr);
    // Each warning is a separate message with the same text, so the user may see it twice in a
    // row.
    for (int i = 0; i < warnings; ++i)
        m_prompts->warning(text);
}

void SettingsDialog::tipsSwitchPressed()
{
    // The press arrives before the box toggles, so the new setting is the opposite of the current
    // check. For example, pressing an unchecked box writes bshow=1.
    const bool show = !m_tipsBox->isChecked();
    if (m_state && m_state->pagesIni())
        m_state->pagesIni()->writeInt(QStringLiteral("ini"), QStringLiteral("bshow"), show ? 1 : 0);
    // Turning hints on hands over to the tips window. The dialog closes without acceptChoices, so
    // the thread and completion choices are not taken.
    if (show) {
        emit tipsRequested();
        close();
    }
}

void SettingsDialog::playHintSwitchPressed()
{
    if (!m_state)
        return;
    // As in tipsSwitchPressed, the check is read before it toggles. The state changes even without
    // the pages file.
    m_state->setShowLogWindow(!m_playHintBox->isChecked());
    if (m_state->pagesIni())
        m_state->pagesIni()->writeInt(QStringLiteral("ini"), QStringLiteral("bshowlogdlg"),
                                      m_state->showLogWindow() ? 1 : 0);
}

bool SettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_tipsBox)
            tipsSwitchPressed();
        else if (watched == m_playHintBox)
            playHintSwitchPressed();
    } else if (event->type() == QEvent::FocusOut && watched == m_size) {
        // Opening the drop-down list or turning to another window takes the
        // focus too, but the box is not left.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            checkFrameSize();
    }
    // The event is not consumed here; it goes on to QDialog::eventFilter, so the box still toggles
    // or loses focus as usual.
    return QDialog::eventFilter(watched, event);
}

}  // namespace tw
