// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "jobs/UserPrompts.h"

class QWidget;

namespace tw {

// The prompts as message boxes. Their texts name files and titles from
// outside, so they are shown through displayName: no name in them can show
// itself reversed.
class MessageBoxPrompts : public UserPrompts {
public:
    explicit MessageBoxPrompts(QWidget *parent) : m_parent(parent) { }
    void warning(const QString &text) override;
    void information(const QString &text) override;
    bool confirm(const QString &text) override;

private:
    QWidget *m_parent;
};

}  // namespace tw
