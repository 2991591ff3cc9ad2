// SPDX-License-Identifier: GPL-2.0-or-later
#include "widgets/BatchNotifier.h"
#include "FakeNotificationService.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTest>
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

// Without a service the end of a batch goes unannounced, and leaves nothing
// behind that a service started later would show: the next batch's end is
// the first and only one it hears of.
TEST(BatchNotifier, WithoutANotificationServiceNothingHappens)
{
    BatchNotifier notifier;
    QSignalSpy open(&notifier, &BatchNotifier::openFolderRequested);
    notifier.notifyBatchEnd(QStringLiteral("s"), QStringLiteral("unheard"), QStringLiteral("o"),
                            QStringLiteral("/tmp"));

    test::FakeNotificationService service;
    ASSERT_TRUE(service.registered());
    notifier.notifyBatchEnd(QStringLiteral("s"), QStringLiteral("heard"), QStringLiteral("o"), QStringLiteral("/tmp"));
    ASSERT_TRUE(test::waitUntil([&] { return !service.shown().isEmpty(); }, 5000));
    EXPECT_FALSE(QTest::qWaitFor([&] { return service.shown().size() > 1; }, 500));
    EXPECT_EQ(service.shown()[0].body, QStringLiteral("heard"));
    EXPECT_EQ(open.count(), 0);
}
