// SPDX-License-Identifier: GPL-2.0-or-later
#include "LocalHttpServer.h"
#include "TestSupport.h"
#include "conversion/ConversionLog.h"
#include "jobs/UserPrompts.h"
#include "online/SendLogWindow.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;
using test::LocalHttpServer;

namespace {

// Both warnings and information go into one list, so a test sees any message shown to the user.
// Every confirmation is declined.
class RecordingPrompts : public UserPrompts {
public:
    explicit RecordingPrompts(QStringList &warnings) : m_warnings(warnings) { }
    void warning(const QString &text) override { m_warnings.append(text); }
    void information(const QString &text) override { m_warnings.append(text); }
    bool confirm(const QString &) override { return false; }

private:
    // The list is held by reference and must outlive this object. In the fixture, warnings is
    // declared before window, so the window and its prompts are destroyed first.
    QStringList &m_warnings;
};

class LogSendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Because 7 and 256 share no factor, (i * 7 + 100) % 256 for i from 0 to 255 gives each of
        // the 256 byte values once.
        ASSERT_TRUE(dir.isValid());
        // A scrambled log holds any byte value, line breaks and NULs among them.
        for (int i = 0; i < 256; ++i)
            logBytes.append(static_cast<char>((i * 7 + 100) % 256));
        // The _qba literal keeps its full length, embedded NUL included. A plain C string would
        // end at the NUL.
        logBytes += "\r\n\0tail"_qba;
        // This file name is the one the upload must carry in its content-disposition.
        logPath = dir.filePath(QStringLiteral("yrlogfg"));
        QFile log(logPath);
        log.open(QIODevice::WriteOnly);
        log.write(logBytes);
        log.close();

        window.setPrompts(std::make_unique<RecordingPrompts>(warnings));
        window.setLogPath(logPath);
        // Only the server's base is given. The post's target path is added by the window, as the
        // first test expects.
        window.setServerAddress(server.base().toString());
        // 300 ms lets the hanging-server case fail quickly.
        window.setTransferTimeout(300);
    }

    // Controls are found by object name. btn1 sends and btn2 cancels, as the tests use them.
    QPushButton *button(const char *name) { return window.findChild<QPushButton *>(QLatin1String(name)); }
    QLineEdit *email() { return window.findChild<QLineEdit *>(QStringLiteral("edt1")); }

    void send()
    {
        window.show();
        ASSERT_TRUE(window.isVisible());
        button("btn1")->click();
    }

    // The post ends asynchronously, so closing is waited for, for up to 5 s.
    bool closed()
    {
        return test::waitUntil([&] { return !window.isVisible(); }, 5000);
    }

    QTemporaryDir dir;
    QByteArray logBytes;
    QString logPath;
    QStringList warnings;
    // server is declared before window, so the window is destroyed first, while its server still
    // exists.
    LocalHttpServer server;
    SendLogWindow window;
};

TEST_F(LogSendTest, PostsTheLogAsStoredAndTheEmailField)
{
    EXPECT_EQ(window.windowTitle(), QLatin1String("Send Log"));
    EXPECT_TRUE(email()->text().isEmpty()) << "a prefilled text would have to be deleted first";
    EXPECT_EQ(email()->placeholderText(), QLatin1String("your email"));

    send();
    ASSERT_TRUE(closed());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    ASSERT_EQ(server.requests().size(), 1);
    const auto &request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/PRLOG/up.php");
    EXPECT_TRUE(request.headers.value("content-type").startsWith("multipart/form-data; boundary="));

    // The upload has exactly two parts: the log bytes unchanged, then the email field.
    const auto parts = LocalHttpServer::formParts(request);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].headers.value("content-disposition"), "form-data; name=\"file\"; filename=\"yrlogfg\"");
    EXPECT_EQ(parts[0].data, logBytes);
    EXPECT_EQ(parts[1].headers.value("content-disposition"), "form-data; name=\"email\"");
    // With the field left empty, the placeholder's words are what is sent.
    EXPECT_EQ(parts[1].data, "your email");

    // The typed address is sent, and offered again the next time.
    email()->setText(QStringLiteral("me@example.org"));
    send();
    ASSERT_TRUE(closed());
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(LocalHttpServer::formParts(server.requests().back()).value(1).data, "me@example.org");
    // Showing the window again keeps the address typed before.
    window.show();
    EXPECT_EQ(email()->text(), QLatin1String("me@example.org"));
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(LogSendTest, TheSentCopyShowsTheHomeFolderAsTilde)
{
    // The home folder has a space in it, and "alice" begins with "al". Only paths that start at
    // the home folder, or are exactly it, become "~". "/tmp/tw home/alice" and "/x/tmp/tw home/al"
    // stay as they are, and the vts address keeps the slash before "~".
    const QByteArray home = "/tmp/tw home/al";
    const QStringList lines = {"mydvd.dll -i \"vts://01*0*99*0x80*0*//tmp/tw home/al/disc\" \"/tmp/tw home/al/Videos/"
                               "Title_01.mp4\"\r\n",
                               "register.dat -i /tmp/tw home/alice/a.mp4 -o /x/tmp/tw home/al/b.mp4\r\n",
                               "cd /tmp/tw home/al\r\n"};
    // Written as a DVD run writes it: scrambled.
    ConversionLog writer(logPath);
    writer.start();
    for (const QString &line : lines)
        writer.append(line);
    QFile file(logPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    file.close();
    // The stored log is scrambled, so the plain home path must not appear in it.
    ASSERT_FALSE(stored.contains("tw home"));

    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home);
    send();
    const bool wasClosed = closed();
    // HOME is restored before the assertion, so a failure cannot leave it changed for later tests.
    qputenv("HOME", savedHome);
    ASSERT_TRUE(wasClosed);

    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(ConversionLog::unscramble(LocalHttpServer::formParts(server.requests().front()).value(0).data),
              "mydvd.dll -i \"vts://01*0*99*0x80*0*/~/disc\" \"~/Videos/Title_01.mp4\"\r\n"
              "register.dat -i /tmp/tw home/alice/a.mp4 -o /x/tmp/tw home/al/b.mp4\r\n"
              "cd ~\r\n");
    // Only the sent copy is rewritten. The file on disk stays byte for byte as stored.
    QFile kept(logPath);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), stored);
}

TEST_F(LogSendTest, WithoutALogSendOnlyCloses)
{
    // A path with no file closes the window at once, with no request and no message. This is
    // unlike the MissingLog case below, which is expected to warn.
    window.setLogPath(QStringLiteral("nofile"));
    send();
    EXPECT_FALSE(window.isVisible());
    // Waiting 300 ms gives a late request or message time to show. A false result means neither
    // came.
    EXPECT_FALSE(test::waitUntil([&] { return !server.requests().isEmpty() || !warnings.isEmpty(); }, 300));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(warnings.isEmpty());
}

// Each case chooses how the post fails: the server's answer, a refused port, or a log path whose
// file does not exist.
struct FailureCase {
    const char *name;
    LocalHttpServer::Answer answer;
    bool refuse;
    bool missingLog;
};

// gtest uses this to print the parameter by its case name.
void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class LogSendFailure : public LogSendTest, public ::testing::WithParamInterface<FailureCase> { };

// Each failure must give exactly one message, leave the window open with its button on again and
// the email kept, and then allow a retry that succeeds without a second message.
TEST_P(LogSendFailure, IsReportedAndTheWindowStaysOpenForAnotherTry)
{
    const FailureCase c = GetParam();
    server.setAnswer(c.answer);
    if (c.refuse)
        window.setServerAddress(LocalHttpServer::refusingBase().toString());
    if (c.missingLog)
        window.setLogPath(dir.filePath(QStringLiteral("gone")));
    email()->setText(QStringLiteral("me@example.org"));

    send();
    // Busy, not frozen: the event loop runs while the post is under way.
    EXPECT_TRUE(window.isSending());
    EXPECT_FALSE(button("btn1")->isEnabled());
    ASSERT_TRUE(test::waitUntil([&] { return !warnings.isEmpty(); }, 5000));
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_FALSE(warnings.front().isEmpty());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isSending());
    EXPECT_TRUE(button("btn1")->isEnabled());
    EXPECT_EQ(email()->text(), QLatin1String("me@example.org"));

    window.setServerAddress(server.base().toString());
    window.setLogPath(logPath);
    server.setAnswer(LocalHttpServer::Answer::Ok);
    button("btn1")->click();
    ASSERT_TRUE(closed());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(warnings.size(), 1);
}

// The last argument names each test instance after its case.
INSTANTIATE_TEST_SUITE_P(Failures, LogSendFailure,
                         ::testing::Values(FailureCase{"Refused", LocalHttpServer::Answer::Ok, true, false},
                                           FailureCase{"TimedOut", LocalHttpServer::Answer::Hang, false, false},
                                           FailureCase{"HttpError", LocalHttpServer::Answer::ServerError, false, false},
                                           FailureCase{"MissingLog", LocalHttpServer::Answer::Ok, false, true}),
                         [](const auto &test) { return std::string(test.param.name); });

// A 60 s timeout leaves Cancel as the only way the post can end. Waiting for the request first
// makes sure Cancel meets a post already under way.
TEST_F(LogSendTest, CancelEndsARunningPostQuietly)
{
    server.setAnswer(LocalHttpServer::Answer::Hang);
    window.setTransferTimeout(60000);
    send();
    ASSERT_TRUE(test::waitUntil([&] { return server.requests().size() == 1; }));
    button("btn2")->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_FALSE(window.isSending());
    EXPECT_FALSE(test::waitUntil([&] { return !warnings.isEmpty(); }, 300));
    EXPECT_TRUE(warnings.isEmpty());
}

}  // namespace
