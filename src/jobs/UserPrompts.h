// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace tw {

// The modal message boxes through which commands report refusals and
// failures, and ask their questions. Tests answer them without a window.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    virtual void warning(const QString &text) = 0;
    virtual void information(const QString &text) = 0;
    // Yes returns true.
    virtual bool confirm(const QString &text) = 0;
};

}  // namespace tw
