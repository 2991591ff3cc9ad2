#include "Tfrm_log_send.h"

#include "LogUpload.h"
#include "WebAddresses.h"
#include "shell/MessageBoxPrompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

Tfrm_log_send::Tfrm_log_send(QWidget *parent)
    : QDialog(parent),
      m_prompts(std::make_unique<MessageBoxPrompts>(this)),
      m_serverAddress(WebAddresses::logServer()),
      m_timeoutMs(LogUpload::defaultTimeoutMs)
{
    setObjectName(QStringLiteral("Tfrm_log_send"));
    setWindowTitle(QStringLiteral("Send Log"));

    m_lbl3 = new QLabel(QStringLiteral(
                            "The Software has encountered a problem.\n\n"
                            "Please Tell us about the problem.\n"
                            "We have created an error report that you can send to us.\n"
                            "We will treat this report as confidential and anonymous.\n\n"
                            "But, if you want a response,you should input your e-mail here."),
                        this);
    m_lbl3->setObjectName(QStringLiteral("lbl3"));
    m_lbl3->setTextFormat(Qt::PlainText);
    m_lbl1 = new QLabel(QStringLiteral("email:"), this);
    m_lbl1->setObjectName(QStringLiteral("lbl1"));
    m_edt1 = new QLineEdit(QStringLiteral("your email"), this);
    m_edt1->setObjectName(QStringLiteral("edt1"));
    m_btn1 = new QPushButton(QStringLiteral("Send"), this);
    m_btn1->setObjectName(QStringLiteral("btn1"));
    m_btn1->setDefault(true);
    m_btn2 = new QPushButton(QStringLiteral("Cancel"), this);
    m_btn2->setObjectName(QStringLiteral("btn2"));
    m_btn2->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lbl3);
    auto *email = new QHBoxLayout;
    email->addWidget(m_lbl1);
    email->addWidget(m_edt1, 1);
    layout->addLayout(email);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btn1);
    buttons->addWidget(m_btn2);
    layout->addLayout(buttons);

    connect(m_btn1, &QPushButton::clicked, this, &Tfrm_log_send::btn1Click);
    connect(m_btn2, &QPushButton::clicked, this, &Tfrm_log_send::btn2Click);
}

Tfrm_log_send::~Tfrm_log_send() = default;

void Tfrm_log_send::setLogPath(const QString &logPath)
{
    m_logPath = logPath;
}

void Tfrm_log_send::setServerAddress(const QString &address)
{
    m_serverAddress = address;
}

void Tfrm_log_send::setPrompts(std::unique_ptr<UserPrompts> prompts)
{
    m_prompts = std::move(prompts);
}

void Tfrm_log_send::setTransferTimeout(int milliseconds)
{
    m_timeoutMs = milliseconds;
}

bool Tfrm_log_send::isSending() const
{
    return m_upload && m_upload->isRunning();
}

void Tfrm_log_send::btn1Click()
{
    if (isSending())
        return;
    if (m_logPath == QLatin1String("nofile")) {
        accept();
        return;
    }
    // A fresh client for every post: nothing of an earlier attempt carries
    // over. The last one is kept until then, as its report may still be on
    // the stack.
    m_upload = std::make_unique<LogUpload>();
    connect(m_upload.get(), &LogUpload::finished, this, &Tfrm_log_send::uploadFinished);
    setBusy(true);
    m_upload->start(QUrl(m_serverAddress.trimmed()), m_logPath, m_edt1->text(), m_timeoutMs);
}

void Tfrm_log_send::btn2Click()
{
    reject();
}

void Tfrm_log_send::reject()
{
    if (m_upload)
        m_upload->cancel();
    setBusy(false);
    QDialog::reject();
}

void Tfrm_log_send::uploadFinished(const QString &failure)
{
    setBusy(false);
    if (failure.isEmpty()) {
        accept();
        return;
    }
    m_prompts->warning(failure);
}

void Tfrm_log_send::setBusy(bool busy)
{
    m_btn1->setEnabled(!busy);
    m_edt1->setReadOnly(busy);
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

}  // namespace tw
