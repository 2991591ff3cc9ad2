// SPDX-License-Identifier: GPL-2.0-or-later
#include "profiles/ProfileTokens.h"

#include <gtest/gtest.h>

using namespace tw;

TEST(Tokenizer, Cases)
{
    const struct {
        const char *line;
        QStringList tokens;
    } cases[] = {
        {"320x240 640x480", {"320x240", "640x480"}},
        {"320x240 640x480 a", {"320x240", "640x480"}},  // a last one-character token is dropped
        {" 320x240", {}},  // a leading space ends the list at once
        {"320x240  640x480", {"320x240"}},  // so does a doubled one
        {"320x240 ", {"320x240"}},
        {"*", {}},
        {"", {}},
        {"5 300", {"5", "300"}},  // one character is a token when a space follows
        {"720x480(NTSC) 1280x720", {"720x480(NTSC)", "1280x720"}},
        {"300 500 800 1000 1500 2000", {"300", "500", "800", "1000", "1500", "2000"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(profileLineTokens(QString::fromLatin1(c.line)), c.tokens) << c.line;
}
