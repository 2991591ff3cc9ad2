// SPDX-License-Identifier: GPL-2.0-or-later
#include "SendLogWindow.h"

#include "LogUpload.h"
#include "WebAddresses.h"
#include "widgets/MessageBoxPrompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

// The defaults give message-box prompts, the built-in log server and the upload's own time-out;
// the setters replace each one before Send is pressed.
SendLogWindow::SendLogWindow(QWidget *parent)
    : QDialog(parent),
      m_prompts(std::make_unique<MessageBoxPrompts>(this)),
      m_serverAddress(WebAddresses::logServer()),
      m_timeoutMs(LogUpload::defaultTimeoutMs)
{
    setObjectName(QStringLiteral("SendLogWindow"));
    setWindowTitle(QStringLiteral("Send Log"));

    m_problemLabel = new QLabel(QStringLiteral("The Software has encountered a problem.\n\n"
                                               "Please Tell us about the problem.\n"
                                               "We have created an error report that you can send to us.\n"
                                               "We will treat this report as confidential and anonymous.\n\n"
                                               "But, if you want a response,you should input your e-mail here."),
                                this);
    m_problemLabel->setObjectName(QStringLiteral("lbl3"));
    // Plain text keeps the label from reading any of its text as markup.
    m_problemLabel->setTextFormat(Qt::PlainText);
    m_emailLabel = new QLabel(QStringLiteral("email:"), this);
    m_emailLabel->setObjectName(QStringLiteral("lbl1"));
    // A hint in the field, in the user's language, not a text to delete
    // first: a field left empty sends the words the log server has always
    // taken for "no address".
    m_emailEdit = new QLineEdit(this);
    m_emailEdit->setPlaceholderText(QStringLiteral("your email"));
    m_emailEdit->setObjectName(QStringLiteral("edt1"));
    m_sendButton = new QPushButton(QStringLiteral("Send"), this);
    m_sendButton->setObjectName(QStringLiteral("btn1"));
    // Send is the default button, so Enter in the e-mail field sends.
    m_sendButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("btn2"));
    // Cancel never becomes the default when it takes focus, so Enter still means Send.
    m_cancelButton->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_problemLabel);
    auto *email = new QHBoxLayout;
    email->addWidget(m_emailLabel);
    email->addWidget(m_emailEdit, 1);
    layout->addLayout(email);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_sendButton);
    buttons->addWidget(m_cancelButton);
    layout->addLayout(buttons);

    connect(m_sendButton, &QPushButton::clicked, this, &SendLogWindow::send);
    connect(m_cancelButton, &QPushButton::clicked, this, &SendLogWindow::cancel);
}

SendLogWindow::~SendLogWindow() = default;

void SendLogWindow::setLogPath(const QString &logPath)
{
    m_logPath = logPath;
}

void SendLogWindow::setServerAddress(const QString &address)
{
    m_serverAddress = address;
}

void SendLogWindow::setPrompts(std::unique_ptr<UserPrompts> prompts)
{
    m_prompts = std::move(prompts);
}

void SendLogWindow::setTransferTimeout(int milliseconds)
{
    m_timeoutMs = milliseconds;
}

bool SendLogWindow::isSending() const
{
    // m_upload outlives its post, so this is false both before the first Send and after a post has
    // ended.
    return m_upload && m_upload->isRunning();
}

void SendLogWindow::send()
{
    // A second Send, or Enter pressed again while a post runs, is ignored.
    if (isSending())
        return;
    // With no log to send, Send simply closes the window as accepted.
    if (m_logPath == QLatin1String("nofile")) {
        accept();
        return;
    }
    // A fresh client for every post: nothing of an earlier attempt carries
    // over. The last one is kept until then, as its report may still be on
    // the stack.
    m_upload = std::make_unique<LogUpload>();
    // Even a server address or log file that fails at once is reported later through the event
    // loop, so connecting here, before start, catches every outcome.
    connect(m_upload.get(), &LogUpload::finished, this, &SendLogWindow::uploadFinished);
    setBusy(true);
    const QString email = m_emailEdit->text().trimmed();
    // The server address is trimmed before parsing. A field holding only blanks trims to empty and
    // sends the placeholder's words, exactly as an untouched field does.
    m_upload->start(QUrl(m_serverAddress.trimmed()), m_logPath, email.isEmpty() ? QStringLiteral("your email") : email,
                    m_timeoutMs);
}

void SendLogWindow::cancel()
{
    reject();
}

// LogUpload::cancel suppresses finished, so no warning can appear after the window has closed.
void SendLogWindow::reject()
{
    if (m_upload)
        m_upload->cancel();
    setBusy(false);
    QDialog::reject();
}

void SendLogWindow::uploadFinished(const QString &failure)
{
    // Send is enabled again before the warning is shown, so the user can retry straight after it.
    setBusy(false);
    if (failure.isEmpty()) {
        accept();
        return;
    }
    m_prompts->warning(failure);
}

// Cancel is never disabled, so a post can always be ended. The field keeps its text while it is
// read-only.
void SendLogWindow::setBusy(bool busy)
{
    m_sendButton->setEnabled(!busy);
    m_emailEdit->setReadOnly(busy);
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

}  // namespace tw
