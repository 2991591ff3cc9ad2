// SPDX-License-Identifier: GPL-2.0-or-later
#include "widgets/BatchNotifier.h"
#include "FakeNotificationService.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tw;

// Runs under dbus-run-session, which gives the test a session bus of its own.
TEST(BatchNotifier, OneNotificationWhoseActionOpensTheFolder)
{
    test::FakeNotificationService service;
    ASSERT_TRUE(service.registered());
    BatchNotifier notifier;
    QSignalSpy open(&notifier, &BatchNotifier::openFolderRequested);

    notifier.notifyBatchEnd(QStringLiteral("Conversion finished"), QStringLiteral("3 finished, 1 failed"),
                            QStringLiteral("Open folder"), QStringLiteral("/home/u/Videos/Tarnwick"));
    ASSERT_TRUE(test::waitUntil([&] { return service.shown().size() == 1; }, 5000));
    EXPECT_EQ(service.shown()[0].body, QStringLiteral("3 finished, 1 failed"));
    EXPECT_EQ(service.shown()[0].actions, (QStringList{"open-folder", "Open folder"}));

    service.invoke(QStringLiteral("open-folder"));
    ASSERT_TRUE(test::waitUntil([&] { return open.count() == 1; }, 5000));
    EXPECT_EQ(open[0][0].toString(), QStringLiteral("/home/u/Videos/Tarnwick"));
}

TEST(BatchNotifier, WithoutANotificationServiceNothingHappens)
{
    BatchNotifier notifier;
    notifier.notifyBatchEnd(QStringLiteral("s"), QStringLiteral("b"), QStringLiteral("o"), QStringLiteral("/tmp"));
    SUCCEED();
}
