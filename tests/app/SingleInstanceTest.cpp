// SPDX-License-Identifier: GPL-2.0-or-later
// A later start of the program hands its paths to the running one.
#include "app/SingleInstance.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace tw;
using Status = HandOver::Frame::Status;

// Frames encoded back to back are taken out one at a time, in the order sent. The empty list, a
// non-ASCII name, a newline inside a name and a name starting with a dash all come back unchanged.
TEST(HandOver, FramesCarryAbsolutePathsWhole)
{
    const QList<QStringList> sent = {
        {},
        {"/films/a.mkv"},
        {"/films/ä b\nc.mkv", "/-dash.mp4", "/disc.iso/VIDEO_TS/VTS_01_0.IFO"},
    };
    QByteArray stream;
    for (const QStringList &paths : sent)
        stream += HandOver::encode(paths);
    for (const QStringList &paths : sent) {
        // Each take removes its frame from the front of the stream, which is why the stream is
        // empty once every frame has been read.
        const HandOver::Frame frame = HandOver::take(stream);
        EXPECT_EQ(frame.status, Status::Complete);
        EXPECT_EQ(frame.paths, paths);
    }
    EXPECT_TRUE(stream.isEmpty());
}

TEST(HandOver, APartOfAFrameWaitsAndABadFrameIsRefused)
{
    // Builds a frame by hand: a 4-byte big-endian length, then the body. This lets the cases below
    // hold bodies and lengths that encode would never produce.
    const auto frame = [](const QByteArray &body, quint32 length) {
        QByteArray bytes(4, '\0');
        qToBigEndian(length, bytes.data());
        return bytes + body;
    };
    // In the cases below, "empty path" is "/a.mkv" followed by a second name of zero bytes. "Path
    // not ended" has no terminating NUL. "Too long" is refused from its length field alone,
    // without waiting for a body.
    const QByteArray whole = HandOver::encode({"/films/a.mkv"});
    const struct {
        const char *what;
        QByteArray bytes;
        Status status;
    } cases[] = {
        {"length only in part", whole.left(3), Status::Incomplete},
        {"body in part", whole.chopped(1), Status::Incomplete},
        {"relative path", HandOver::encode({"/a.mkv", "films/b.mkv"}), Status::Invalid},
        {"empty path", frame(QByteArray("/a.mkv\0\0", 8), 8), Status::Invalid},
        {"path not ended", frame("/a.mkv", 6), Status::Invalid},
        {"too long", frame({}, HandOver::kMaxFrame + 1), Status::Invalid},
    };
    for (const auto &c : cases) {
        QByteArray buffer = c.bytes;
        const HandOver::Frame taken = HandOver::take(buffer);
        EXPECT_EQ(taken.status, c.status) << c.what;
        EXPECT_TRUE(taken.paths.isEmpty()) << c.what;
        // An incomplete frame leaves the buffer untouched, so later bytes can be appended and the
        // take tried again.
        if (c.status == Status::Incomplete) {
            EXPECT_EQ(buffer, c.bytes) << c.what;
        }
    }
}

// A socket file with no listener is replaced, and the new socket can be read and written only by
// its owner. A second instance cannot take over a socket that is still answered.
TEST(SingleInstance, ASocketLeftByACrashIsReplacedAndALiveOneKept)
{
    QTemporaryDir runtime;
    const QString path = runtime.filePath("tarnwick.socket");
    // What a crash leaves: the socket's file, with nobody listening on it.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The {} above zeroed sun_path, so the copied name stays NUL-terminated as long as it is
    // shorter than the field.
    std::copy(name.cbegin(), name.cend(), address.sun_path);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));

    SingleInstance first(path);
    ASSERT_TRUE(first.listen());
    // With no group or other read and write bits, only the owner's processes can hand paths over.
    EXPECT_EQ(QFileInfo(path).permissions()
                  & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());
    SingleInstance second(path);
    EXPECT_FALSE(second.listen());
    QLocalSocket client;
    client.connectToServer(path);
    // The second instance's failed listen must not have removed or replaced the first one's
    // socket.
    EXPECT_TRUE(client.waitForConnected(2000)) << "the first one still listens";
}

namespace {

// Sends a frame the way a later start does, without blocking the loop that
// the listening side runs on in these tests.
bool handOverLater(const QString &path, const QStringList &paths, QLocalSocket &client)
{
    client.connectToServer(path);
    if (!test::waitUntil([&] { return client.state() == QLocalSocket::ConnectedState; }, 5000))
        return false;
    client.write(HandOver::encode(paths));
    // The running side answers a frame with the single byte kTaken. Anything else, or no byte at
    // all, counts as a failed hand-over.
    return test::waitUntil([&] { return client.bytesAvailable() > 0; })
        && client.read(1) == QByteArray(1, HandOver::kTaken);
}

}  // namespace

// Qt's own local server closes for good after one failed accept; a start
// made while the program is out of descriptors must still reach it later.
TEST(SingleInstance, AConnectionMadeWhileDescriptorsRanOutIsTakenOnceTheyAreBack)
{
    QTemporaryDir runtime;
    const QString path = runtime.filePath("tarnwick.socket");
    SingleInstance first(path);
    ASSERT_TRUE(first.listen());
    QStringList received;
    QObject::connect(&first, &SingleInstance::pathsReceived, [&](const QStringList &paths) { received = paths; });

    // The client socket is made before the limit is lowered, so that it exists once descriptors
    // run out.
    const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(client, 0);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    // A limit a little above the descriptors in use, so that few fill it.
    const int lowestFree = dup(client);
    close(lowestFree);
    rlimit low = saved;
    low.rlim_cur = rlim_t(lowestFree) + 16;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> fillers;
    // Dup until it fails. errno is read at once, so EMFILE shows that the limit, and not some
    // other error, ended the loop.
    for (int fd = dup(client); fd >= 0; fd = dup(client))
        fillers.push_back(fd);
    const bool exhausted = errno == EMFILE;

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::copy(name.cbegin(), name.cend(), address.sun_path);
    // Connecting needs no new descriptor on the listening side; the kernel queues the connection
    // until it is accepted.
    const bool connected = ::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    // The listening side meets the connection with no descriptor to take it in.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // The descriptors and the limit are restored before the asserts, so a failed assert does not
    // leave later tests short of descriptors.
    for (const int fd : fillers)
        close(fd);
    setrlimit(RLIMIT_NOFILE, &saved);
    ASSERT_TRUE(exhausted);
    ASSERT_TRUE(connected);

    const QByteArray frame = HandOver::encode({"/films/a.mkv"});
    ASSERT_EQ(write(client, frame.constData(), size_t(frame.size())), frame.size());
    EXPECT_TRUE(test::waitUntil([&] { return !received.isEmpty(); })) << "the start made meanwhile is served";
    EXPECT_EQ(received, QStringList({"/films/a.mkv"}));
    char answer = 0;
    // The answer byte is read on the raw socket, and the read blocks until the server replies.
    EXPECT_EQ(read(client, &answer, 1), 1);
    EXPECT_EQ(answer, HandOver::kTaken);
    close(client);

    QLocalSocket later;
    // A second start is served as well, which proves the server kept listening after its failed
    // accept.
    EXPECT_TRUE(handOverLater(path, {"/films/b.mkv"}, later)) << "and so is the next one";
}

// With a 200 ms idle timeout, a client that sends only 3 of the 4 length bytes is disconnected.
// The server then serves the next client.
TEST(SingleInstance, AnIdleConnectionIsClosedAndTheNextOneServed)
{
    QTemporaryDir runtime;
    const QString path = runtime.filePath("tarnwick.socket");
    SingleInstance first(path);
    first.setIdleTimeout(200);
    ASSERT_TRUE(first.listen());
    QLocalSocket idle;
    idle.connectToServer(path);
    ASSERT_TRUE(idle.waitForConnected(2000));
    idle.write(HandOver::encode({"/films/a.mkv"}).left(3));
    EXPECT_TRUE(test::waitUntil([&] { return idle.state() == QLocalSocket::UnconnectedState; }));
    QLocalSocket later;
    EXPECT_TRUE(handOverLater(path, {"/films/b.mkv"}, later));
}

TEST(SingleInstance, ASocketThatCannotBeMadeIsReportedNotPassedOverInSilence)
{
    QTemporaryDir runtime;
    const QString path = runtime.filePath("tarnwick.socket");
    // A directory sits where the socket should go. Neither connecting nor binding can use it, and
    // it must be left in place.
    ASSERT_TRUE(QDir(runtime.path()).mkdir("tarnwick.socket"));
    SingleInstance first(path);
    EXPECT_FALSE(first.handOver({"/films/a.mkv"}, 1000));
    EXPECT_FALSE(first.listen());
    // The error names the socket's path first. The listing below shows that no stray file was
    // created next to it.
    EXPECT_TRUE(first.errorString().startsWith(path)) << first.errorString().toStdString();
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(QDir(runtime.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"tarnwick.socket"}))
        << "nothing left beside it";
}

namespace {

// The real program on a desktop of its own: settings, list and socket in the
// test's folders.
class TwoStarts : public ::testing::Test {
protected:
    // Each program gets HOME and the XDG folders inside the test's temporary home and runs on the
    // offscreen platform. The vector owns it, and TearDown kills it.
    QProcess *start(const QStringList &arguments, const QString &folder)
    {
        auto *program = new QProcess;
        programs.emplace_back(program);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", home.path());
        // Each XDG folder is named after its variable. Only the runtime folder is created, in
        // SetUp.
        for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
            env.insert(variable, home.filePath(variable));
        program->setProcessEnvironment(env);
        program->setWorkingDirectory(folder);
        program->setProcessChannelMode(QProcess::ForwardedChannels);
        program->start(test::appFolder() + "/tarnwick", arguments);
        return program;
    }
    QByteArray list()
    {
        QFile file(home.filePath("XDG_DATA_HOME/tarnwick/queue.json"));
        // Returns an empty array until the program has written its list.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void SetUp() override
    {
        QDir(home.path()).mkpath("XDG_RUNTIME_DIR");
        // The XDG base directory rules require the runtime folder to be accessible only to its
        // owner (mode 0700), and this sets that mode.
        QFile::setPermissions(home.filePath("XDG_RUNTIME_DIR"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override
    {
        // Each program is killed and awaited, so that none outlives the temporary home. The
        // unique_ptrs then delete the QProcess objects.
        for (const auto &program : programs) {
            program->kill();
            program->waitForFinished(5000);
        }
    }
    QTemporaryDir home;
    std::vector<std::unique_ptr<QProcess>> programs;
};

}  // namespace

TEST_F(TwoStarts, TheSecondStartHandsItsPathToTheRunningWindowAndEnds)
{
    const QString first = test::fixture("clip.mp4");
    const QString second = test::fixture("clip.avi");
    QProcess *running = start({first}, home.path());
    ASSERT_TRUE(running->waitForStarted(10000));
    // The first start is ready once its list file names the first path. That can take a while,
    // hence the 60 s allowance.
    ASSERT_TRUE(test::waitUntil([&] { return list().contains(first.toUtf8()); }, 60000)) << list().toStdString();

    // Named as a shell in the media folder would give it.
    QProcess *later = start({QFileInfo(second).fileName()}, QFileInfo(second).absolutePath());
    // The later start must end by itself with code 0 after handing its path over.
    ASSERT_TRUE(later->waitForFinished(30000));
    EXPECT_EQ(later->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later->exitCode(), 0);
    // The list must hold the full path, so the relative name was resolved against the later
    // start's own working folder.
    EXPECT_TRUE(test::waitUntil([&] { return list().contains(second.toUtf8()); }, 60000)) << list().toStdString();
    EXPECT_TRUE(list().contains(first.toUtf8()));
    // The running window stayed up and took in the second path.
    EXPECT_EQ(running->state(), QProcess::Running);
}
