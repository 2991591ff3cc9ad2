// A later start of the program hands its paths to the running one.
#include "app/SingleInstance.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tw;
using Status = HandOver::Frame::Status;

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
        const HandOver::Frame frame = HandOver::take(stream);
        EXPECT_EQ(frame.status, Status::Complete);
        EXPECT_EQ(frame.paths, paths);
    }
    EXPECT_TRUE(stream.isEmpty());
}

TEST(HandOver, APartOfAFrameWaitsAndABadFrameIsRefused)
{
    const auto frame = [](const QByteArray &body, quint32 length) {
        QByteArray bytes(4, '\0');
        qToBigEndian(length, bytes.data());
        return bytes + body;
    };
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
        if (c.status == Status::Incomplete) {
            EXPECT_EQ(buffer, c.bytes) << c.what;
        }
    }
}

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
    std::copy(name.cbegin(), name.cend(), address.sun_path);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));

    SingleInstance first(path);
    ASSERT_TRUE(first.listen());
    EXPECT_EQ(QFileInfo(path).permissions()
                  & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());
    SingleInstance second(path);
    EXPECT_FALSE(second.listen());
    QLocalSocket client;
    client.connectToServer(path);
    EXPECT_TRUE(client.waitForConnected(2000)) << "the first one still listens";
}

namespace {

// The real program on a desktop of its own: settings, list and socket in the
// test's folders.
class TwoStarts : public ::testing::Test {
protected:
    QProcess *start(const QStringList &arguments, const QString &folder)
    {
        auto *program = new QProcess;
        programs.emplace_back(program);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", home.path());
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
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void SetUp() override
    {
        QDir(home.path()).mkpath("XDG_RUNTIME_DIR");
        QFile::setPermissions(home.filePath("XDG_RUNTIME_DIR"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override
    {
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
    ASSERT_TRUE(test::waitUntil([&] { return list().contains(first.toUtf8()); }, 60000)) << list().toStdString();

    // Named as a shell in the media folder would give it.
    QProcess *later = start({QFileInfo(second).fileName()}, QFileInfo(second).absolutePath());
    ASSERT_TRUE(later->waitForFinished(30000));
    EXPECT_EQ(later->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later->exitCode(), 0);
    EXPECT_TRUE(test::waitUntil([&] { return list().contains(second.toUtf8()); }, 60000)) << list().toStdString();
    EXPECT_TRUE(list().contains(first.toUtf8()));
    EXPECT_EQ(running->state(), QProcess::Running);
}
