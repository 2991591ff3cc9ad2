// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "conversion/ConversionRunner.h"

#include <functional>

namespace tw::cli {

// The runner's host on a terminal: messages go to standard error and nothing
// is opened or powered off after a batch. Nobody is there to answer a
// question: the stop question is answered yes, since the stop is the user's
// interrupt, and any other question is shown and answered yes, as a script
// asked for the conversion.
class TerminalHost : public RunnerHost, public UserPrompts, public CompletionActions {
public:
    TerminalHost(std::function<EncoderChoices()> choices, QString outputFolder);

    std::optional<QString> showHintLine(int n) override;
    UserPrompts &prompts() override { return *this; }
    EncoderChoices choicesFor(int row) override;
    QString outputFolderText() override { return m_outputFolder; }
    CompletionActions &completion() override { return *this; }

    void warning(const QString &text) override;
    void information(const QString &text) override;
    bool confirm(const QString &text) override;

    void openFolder(const QString &folder) override;

    // The next questions are the stop question.
    void setStopping() { m_stopping = true; }
    void powerOff() override { }

private:
    std::function<EncoderChoices()> m_choices;
    QString m_outputFolder;
    bool m_stopping = false;
};

}  // namespace tw::cli
