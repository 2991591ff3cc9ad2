// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "conversion/CompletionAction.h"

#include <QStringList>
#include <gtest/gtest.h>

// Notes the completion actions a batch asks for; powering off fails the test
// unless the test allows it.
struct RecordingCompletion : tw::CompletionActions {
    explicit RecordingCompletion(bool allowPowerOff = false) : powerOffAllowed(allowPowerOff) { }
    void openFolder(const QString &folder) override { calls << "open " + folder; }
    void powerOff() override
    {
        if (!powerOffAllowed)
            ADD_FAILURE() << "a test must never power off";
        calls << "off";
    }
    int opened() const { return static_cast<int>(calls.filter("open ").size()); }
    bool powerOffAllowed;
    QStringList calls;
};
