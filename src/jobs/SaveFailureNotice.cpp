// SPDX-License-Identifier: GPL-2.0-or-later
#include "SaveFailureNotice.h"

#include "UserPrompts.h"

namespace tw {

// m_said records that the current run of failures was reported. Any successful save clears it.
void SaveFailureNotice::saved(bool ok, const QString &text, UserPrompts &prompts)
{
    if (ok) {
        m_said = false;
        return;
    }
    if (m_said)
        return;
    m_said = true;
    prompts.warning(text);
}

}  // namespace tw
