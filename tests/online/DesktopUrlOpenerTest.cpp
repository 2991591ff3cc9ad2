// SPDX-License-Identifier: GPL-2.0-or-later
#include "online/DesktopUrlOpener.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

// xdg-open can wait on the browser it started for as long as the browser
// runs; a program that closes meanwhile takes that for no failure.
TEST(DesktopUrlOpener, ARunStillGoingWhenTheProgramClosesIsNoFailure)
{
    QTemporaryDir bin;
    const QString script = test::writeFile(bin, "xdg-open", "#!/bin/sh\n/bin/sleep 2\nexit 3\n");
    ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()));
    int failures = 0;
    {
        DesktopUrlOpener opener;
        opener.onFailure([&](const QUrl &) { ++failures; });
        EXPECT_TRUE(opener.openUrl(QUrl(QStringLiteral("https://help.tarnwick.example/"))));
        qputenv("PATH", path);
        // The run starts and waits on its "browser".
        test::waitUntil([] { return false; }, 300);
    }
    EXPECT_FALSE(test::waitUntil([&] { return failures > 0; }, 300));
    EXPECT_EQ(failures, 0);
}
