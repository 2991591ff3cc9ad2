// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "jobs/UserPrompts.h"

#include <QStringList>

// Records what the program would have shown in message boxes and gives the
// answer the test chose.
class FakePrompts : public tw::UserPrompts {
public:
    explicit FakePrompts(bool confirmed = true) : answer(confirmed) { }
    void warning(const QString &text) override { warnings.append(text); }
    void information(const QString &text) override { informations.append(text); }
    bool confirm(const QString &text) override
    {
        questions.append(text);
        return answer;
    }
    bool answer;
    QStringList warnings, informations, questions;
};
