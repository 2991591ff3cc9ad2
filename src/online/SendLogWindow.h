// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "jobs/UserPrompts.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tw {

class LogUpload;

// The send-log window, offered after a disc run: the user may send the
// conversion log, with an e-mail address for an answer, to the log server.
// The post runs in the background; the window shows it is busy and stays
// responsive, and a failure is reported with the window left open so that
// Send can be tried again.
class SendLogWindow : public QDialog {
    Q_OBJECT
public:
    explicit SendLogWindow(QWidget *parent = nullptr);
    ~SendLogWindow() override;

    // The conversion log, or "nofile" when there is none.
    void setLogPath(const QString &logPath);
    // Scheme, host and port of the log server.
    void setServerAddress(const QString &address);
    void setPrompts(std::unique_ptr<UserPrompts> prompts);
    void setTransferTimeout(int milliseconds);

    bool isSending() const;

    void send();
    void cancel();

public slots:
    // Cancel, Escape and the close box also end a post that is under way.
    void reject() override;

private:
    void uploadFinished(const QString &failure);
    void setBusy(bool busy);

    QLabel *m_problemLabel = nullptr;
    QLabel *m_emailLabel = nullptr;
    QLineEdit *m_emailEdit = nullptr;
    QPushButton *m_sendButton = nullptr;
    QPushButton *m_cancelButton = nullptr;

    std::unique_ptr<UserPrompts> m_prompts;
    std::unique_ptr<LogUpload> m_upload;
    QString m_logPath = QStringLiteral("nofile");
    QString m_serverAddress;
    int m_timeoutMs;
};

}  // namespace tw
