// SPDX-License-Identifier: GPL-2.0-or-later
#include "TerminalHost.h"

#include "TerminalText.h"

namespace tw::cli {

namespace {

// A message box's lines as one line of standard error.
QString oneLine(QString text)
{
    // Carriage returns are dropped and each line break becomes ": ", so a box of several lines
    // stays one line; printable then turns any other control character into "?".
    return printable(text.remove(u'\r').replace(u'\n', QLatin1String(": ")));
}

}  // namespace

TerminalHost::TerminalHost(std::function<EncoderChoices()> choices, QString outputFolder)
    : m_choices(std::move(choices)),
      m_outputFolder(std::move(outputFolder))
{
}

// No hint line on a terminal: the hint is dropped and nothing comes back.
std::optional<QString> TerminalHost::showHintLine(int)
{
    return std::nullopt;
}

EncoderChoices TerminalHost::choicesFor(int)
{
    return m_choices();
}

void TerminalHost::warning(const QString &text)
{
    complain(oneLine(text));
}

void TerminalHost::information(const QString &text)
{
    complain(oneLine(text));
}

// After setStopping the stop question is answered yes without a word; before that, each question
// is printed with "(going on)" and answered yes.
bool TerminalHost::confirm(const QString &text)
{
    if (!m_stopping)
        complain(oneLine(text) + QLatin1String(" (going on)"));
    return true;
}

void TerminalHost::openFolder(const QString &)
{
}

}  // namespace tw::cli
