// SPDX-License-Identifier: GPL-2.0-or-later
#include "online/UsagePing.h"
#include "LocalHttpServer.h"
#include "RecordingOpener.h"
#include "TestSupport.h"
#include "online/WebAddresses.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

using namespace tw;
using test::LocalHttpServer;

namespace {

// 23:30:05 UTC on 11 December 2026 is 07:30:05 on the 12th in UTC+8.
std::chrono::system_clock::time_point installMoment()
{
    using namespace std::chrono;
    // The fixed clock makes the stamped time predictable in every run.
    return sys_days(year(2026) / December / 11) + hours(23) + minutes(30) + seconds(5);
}

// A file that cannot be opened reads as empty, so a separate exists() check tells a missing file
// from an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

class UsagePingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The space in the query is expected back percent-encoded as %20 in the request target.
        writeFile(QStringLiteral("lug.ini"),
                  "[First]\nweb=" + server.base().toEncoded() + "/report?app=tarnwick lite\n");
    }

    void writeFile(const QString &name, const QByteArray &text)
    {
        QFile file(dir.filePath(name));
        // Truncate lets a test overwrite the file SetUp wrote.
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text);
    }

    // A new start of the program: a fresh object over the same files.
    std::unique_ptr<UsagePing> start()
    {
        // Each call builds a new object over the same folder, so markers written by an earlier
        // object are seen, as on a restart.
        auto ping = std::make_unique<UsagePing>(
            UsagePing::Setup{dir.path(), QStringLiteral("tarnwick"), &lang, &skin, &opener});
        ping->setClock(installMoment);
        ping->setTransferTimeout(300);
        return ping;
    }

    // Waits up to 15 s for pingEnded. With no signal, the result is false. Disconnecting keeps a
    // later signal from writing to the finished local.
    static bool runToEnd(UsagePing &ping)
    {
        std::optional<bool> delivered;
        const auto connection = QObject::connect(&ping, &UsagePing::pingEnded, [&](bool ok) { delivered = ok; });
        test::waitUntil([&] { return delivered.has_value(); }, 15000);
        QObject::disconnect(connection);
        return delivered.value_or(false);
    }

    QTemporaryDir dir;
    LocalHttpServer server;
    // Both files lie in the temporary folder. dir is declared earlier, so its path is ready here.
    IniFile lang{dir.filePath(QStringLiteral("lug.ini"))};
    IniFile skin{dir.filePath(QStringLiteral("Skin.ini"))};
    test::RecordingOpener opener;
};

TEST_F(UsagePingTest, FirstRunRecordsTheInstallTimeAndReportsItOnce)
{
    auto ping = start();
    ping->startupOnlineTasks();

    // The stamp is the clock's moment eight hours ahead of UTC, written as yyyyMMdd HHmmss and
    // ended with CR LF.
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("tarnwick-ft.dat"))), "20261212 073005\r\n");
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("tarnwick.dat"))));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("tarnwick.dat"))), "");

    EXPECT_TRUE(runToEnd(*ping));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().front().method, "GET");
    // The stamp is added to the configured address as a time query item, with its space encoded.
    EXPECT_EQ(server.requests().front().target, "/report?app=tarnwick%20lite&time=20261212%20073005");
    EXPECT_FALSE(ping->reportOwed());
    EXPECT_TRUE(opener.opened.isEmpty());

    // Later jobs and later starts owe nothing and send nothing.
    ping->afterConversionJob();
    auto later = start();
    later->startupOnlineTasks();
    later->afterConversionJob();
    EXPECT_FALSE(later->isRunning());
    EXPECT_FALSE(test::waitUntil([&] { return server.requests().size() > 1; }, 200));
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(UsagePingTest, DefaultAddressIsTheHomePageFollowedByTheTime)
{
    const IniFile noLang(dir.filePath(QStringLiteral("missing.ini")));
    // With no language file, the address falls back to the home page. The report marker is written
    // directly, so only the time comes from the files.
    UsagePing ping({dir.path(), QStringLiteral("tarnwick"), &noLang, &skin, &opener});
    ping.markers().writeReportMarker(QStringLiteral("20261212 073005"));
    EXPECT_EQ(ping.pingAddress(), WebAddresses::homePage() + QLatin1String("&time=20261212%20073005"));
}

// A failing server gets four attempts per start, and the owed report carries over to the next
// start through the files. A later job then sends one more request, the ninth, which succeeds.
TEST_F(UsagePingTest, FailingServerGetsFourRequestsPerStartAndTheReportStaysOwed)
{
    server.setAnswer(LocalHttpServer::Answer::ServerError);
    auto first = start();
    first->startupOnlineTasks();
    EXPECT_FALSE(runToEnd(*first));
    EXPECT_EQ(server.requests().size(), 4);
    EXPECT_TRUE(first->reportOwed());

    auto second = start();
    second->startupOnlineTasks();
    EXPECT_FALSE(runToEnd(*second));
    EXPECT_EQ(server.requests().size(), 8);
    for (const auto &request : server.requests())
        EXPECT_EQ(request.target, "/report?app=tarnwick%20lite&time=20261212%20073005");

    // The server is back: the next job delivers the report.
    server.setAnswer(LocalHttpServer::Answer::Ok);
    second->afterConversionJob();
    EXPECT_TRUE(runToEnd(*second));
    EXPECT_EQ(server.requests().size(), 9);
    EXPECT_FALSE(second->reportOwed());
}

// Further starts while a report is running add no requests. The four requests are the attempts,
// each ended by the 300 ms timeout.
TEST_F(UsagePingTest, OneReportAtATimeAndASilentServerTimesOut)
{
    server.setAnswer(LocalHttpServer::Answer::Hang);
    auto ping = start();
    ping->startupOnlineTasks();
    ASSERT_TRUE(test::waitUntil([&] { return server.requests().size() == 1; }));
    ping->startPing();
    ping->afterConversionJob();
    EXPECT_TRUE(ping->isRunning());
    EXPECT_FALSE(runToEnd(*ping));
    EXPECT_EQ(server.requests().size(), 4);
    EXPECT_TRUE(ping->reportOwed());
}

TEST_F(UsagePingTest, RefusedConnectionsAreFailuresToo)
{
    // A refused port counts as a failure, like an error answer, and the report stays owed.
    writeFile(QStringLiteral("lug.ini"), "[First]\nweb=" + LocalHttpServer::refusingBase().toEncoded() + "/r?x=1\n");
    auto ping = start();
    ping->startupOnlineTasks();
    EXPECT_FALSE(runToEnd(*ping));
    EXPECT_TRUE(ping->reportOwed());
}

// A skin file's text and the address expected to open, if any.
struct HelpCase {
    const char *skinIni;
    const char *expectOpened;  // nullptr: nothing opens
};

void PrintTo(const HelpCase &c, std::ostream *os)
{
    *os << '"' << c.skinIni << '"';
}

class FirstRunHelpPage : public UsagePingTest, public ::testing::WithParamInterface<HelpCase> { };

// The page opens only with open=1: at the web address, or at the home page when none is given.
// open=0, an empty skin file and a file: address open nothing. A second start never opens it
// again.
TEST_P(FirstRunHelpPage, OpensOnTheFirstRunOnly)
{
    writeFile(QStringLiteral("Skin.ini"), GetParam().skinIni);
    auto first = start();
    first->startupOnlineTasks();
    if (GetParam().expectOpened) {
        ASSERT_EQ(opener.opened.size(), 1);
        EXPECT_EQ(opener.opened.front().toString(), QString::fromUtf8(GetParam().expectOpened));
    } else {
        EXPECT_TRUE(opener.opened.isEmpty());
    }
    // The first run's other actions happen in any case.
    EXPECT_TRUE(first->reportOwed());
    EXPECT_TRUE(runToEnd(*first));

    const qsizetype openedOnFirstRun = opener.opened.size();
    auto second = start();
    second->startupOnlineTasks();
    EXPECT_EQ(opener.opened.size(), openedOnFirstRun);
}

INSTANTIATE_TEST_SUITE_P(
    SkinIni, FirstRunHelpPage,
    ::testing::Values(HelpCase{"[webhelp]\nopen=1\nweb=https://help.example/start\n", "https://help.example/start"},
                      HelpCase{"[webhelp]\nopen=1\n", "https://www.tarnwick.example/"},
                      HelpCase{"[webhelp]\nopen=0\nweb=https://help.example/start\n", nullptr}, HelpCase{"", nullptr},
                      HelpCase{"[webhelp]\nopen=1\nweb=file:///etc/passwd\n", nullptr}));

}  // namespace
