// The local channel between instances: framing, waking, stale entries.
#include "AppCoreFixture.h"

#include "appcore/Globals.h"
#include "appcore/InstanceChannel.h"
#include "appcore/ShareFile.h"
#include "appcore/StartUp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A running instance: its channel served on a thread of its own, as the main window would.
class RunningInstance : public QThread {
public:
    RunningInstance() = default;
    ~RunningInstance() override
    {
        quit();
        wait();
    }
    bool Start()
    {
        start();
        return FListening.get_future().get();
    }
    std::atomic<int> Wakes{0};
    std::atomic<qint64> LastWParam{0};

protected:
    void run() override
    {
        TInstanceServer server;
        server.OnMessage = [this](const TChannelRequest& r) -> qint64 {
            if (r.Kind != WM_RESTOREINSTANCE) return 0;
            LastWParam = r.WParam;
            ++Wakes;
            return 1;
        };
        FListening.set_value(server.Listen("BrishkaFree"));
        exec();
    }

private:
    std::promise<bool> FListening;
};

class ChannelTest : public AppCoreTest {
protected:
    void SetUp() override
    {
        AppCoreTest::SetUp();
        MakeMediaFiles();
        InitGlobals("BrishkaFree", QString(), FAppDir);
    }
    // What a second start finds in the shared row.
    void SetSharedInstance(const QString& id)
    {
        ASSERT_TRUE(ShareSetCells("BrishkaFree", ShareCellInstance, id));
        ShareRow = ShareGetRow("BrishkaFree");
    }
};

TEST_F(ChannelTest, ASecondStartWakesTheRunningInstance)
{
    RunningInstance first;
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(PublishRunningInstance());
    ShareRow = ShareGetRow("BrishkaFree");
    EXPECT_EQ(ShareRow->Text(ShareCellInstance),
              QString::number(QCoreApplication::applicationPid()));
    EXPECT_TRUE(CheckPrevInstance());
    EXPECT_EQ(first.Wakes, 1);
    EXPECT_EQ(first.LastWParam, 1);
    EXPECT_EQ(RunStartUp(FAppDir), suWokeOtherInstance);
    EXPECT_EQ(first.Wakes, 2);
}

TEST_F(ChannelTest, AnInstanceOfAnotherProductIsNotWoken)
{
    // Another product's channel lives under its own tag; ours finds nobody.
    RunningInstance first;
    ASSERT_TRUE(first.Start());
    SetSharedInstance("4242");
    ProductTag = QStringLiteral("SomeOtherTag");
    EXPECT_FALSE(CheckPrevInstance());
    ProductTag = QStringLiteral("BrishkaFree");
    EXPECT_TRUE(CheckPrevInstance());
    EXPECT_EQ(first.Wakes, 1);
}

TEST_F(ChannelTest, EmptyOrZeroEntriesNeverBlockStartUp)
{
    RunningInstance first;
    ASSERT_TRUE(first.Start());
    for (const char* id : {"", "0"}) {
        SetSharedInstance(id);
        EXPECT_FALSE(CheckPrevInstance()) << id;
    }
    EXPECT_EQ(first.Wakes, 0);
}

TEST_F(ChannelTest, AStaleEntryAndALeftoverSocketDoNotBlockStartUp)
{
    // An instance that ended without cleaning up: its id stays in the shared row and its
    // socket file stays on disk with nobody listening.
    const QString path = ChannelSocketPath("BrishkaFree");
    ASSERT_FALSE(path.isEmpty());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray native = path.toLocal8Bit();
    ASSERT_LT(size_t(native.size()), sizeof(addr.sun_path));
    std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));
    SetSharedInstance("999999");

    EXPECT_FALSE(CheckPrevInstance());
    EXPECT_EQ(RunStartUp(FAppDir), suContinue);
    // The new instance takes the channel over.
    RunningInstance next;
    EXPECT_TRUE(next.Start());
}

TEST_F(ChannelTest, ALiveChannelIsNotTakenOverByASecondServer)
{
    RunningInstance first;
    ASSERT_TRUE(first.Start());
    TInstanceServer second;
    EXPECT_FALSE(second.Listen("BrishkaFree"));
    SetSharedInstance("1");
    EXPECT_TRUE(CheckPrevInstance());
}

TEST_F(ChannelTest, TheSocketFolderIsPrivate)
{
    const QString folder = ChannelFolder("BrishkaFree");
    ASSERT_FALSE(folder.isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(folder.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A folder opened to others is closed again.
    ::chmod(folder.toLocal8Bit().constData(), 0777);
    ASSERT_FALSE(ChannelFolder("BrishkaFree").isEmpty());
    ASSERT_EQ(::stat(folder.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Runs the event loop until done() holds (asked once a turn) or about `ms` milliseconds passed.
bool PumpUntil(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (done()) return true;
        if (clock.elapsed() >= ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

TEST_F(ChannelTest, AClientThatDoesNotReadItsRepliesIsNotReadFrom)
{
    TInstanceServer server;
    server.IdleTimeoutMs = 60000;
    const QString identity = QStringLiteral("ChannelLimits"); // replies larger than requests
    ASSERT_TRUE(server.Listen(identity));
    QLocalSocket client;
    client.connectToServer(server.SocketPath());
    ASSERT_TRUE(PumpUntil([&] { return server.ConnectionCount() == 1; }));

    // About 2 MB of replies: far more than the socket's own buffers hold.
    constexpr int kRequests = 40000;
    QByteArray requests;
    for (int i = 0; i < kRequests; ++i)
        requests += EncodeChannelFrame({ChannelIdentityQuery, 0, {}});
    client.write(requests);
    // The client reads nothing: the replies waiting in the server stay under the cap.
    const auto serverSide = [&] { return server.findChild<QLocalSocket*>(); };
    PumpUntil([] { return false; }, 500);
    ASSERT_TRUE(serverSide());
    EXPECT_LE(serverSide()->bytesToWrite(), kChannelMaxPendingReplyBytes + 16 * 1024);

    // Once the client reads, every request is answered.
    QByteArray received;
    int replies = 0;
    PumpUntil(
        [&] {
            received += client.readAll();
            TChannelRequest reply;
            bool bad = false;
            while (DecodeChannelFrame(received, &reply, &bad))
                replies += reply.Text == identity;
            return replies == kRequests || bad;
        },
        60000);
    EXPECT_EQ(replies, kRequests);
}

TEST_F(ChannelTest, ConnectionsAreCappedAndIdleOnesDropped)
{
    TInstanceServer server;
    server.IdleTimeoutMs = 500;
    ASSERT_TRUE(server.Listen("ChannelLimits"));
    std::vector<std::unique_ptr<QLocalSocket>> clients;
    for (int i = 0; i < kChannelMaxConnections + 4; ++i) {
        clients.push_back(std::make_unique<QLocalSocket>());
        clients.back()->connectToServer(server.SocketPath());
    }
    const auto open = [&] {
        return int(std::count_if(clients.begin(), clients.end(), [](const auto& c) {
            return c->state() == QLocalSocket::ConnectedState;
        }));
    };
    // The ones beyond the cap are closed at once; the others after the idle time.
    EXPECT_TRUE(PumpUntil([&] { return open() <= kChannelMaxConnections; }));
    EXPECT_EQ(server.ConnectionCount(), kChannelMaxConnections);
    EXPECT_TRUE(PumpUntil([&] { return open() == 0 && server.ConnectionCount() == 0; }));

    // The channel serves again.
    QLocalSocket client;
    client.connectToServer(server.SocketPath());
    client.write(EncodeChannelFrame({WM_RESTOREINSTANCE, 1, {}}));
    QByteArray received;
    TChannelRequest reply;
    bool bad = false;
    EXPECT_TRUE(PumpUntil([&] {
        received += client.readAll();
        return DecodeChannelFrame(received, &reply, &bad);
    }));
    EXPECT_EQ(reply.Kind, quint32(WM_RESTOREINSTANCE));
}

TEST(ChannelFrameTest, FramesRoundTripAndDamageIsRecognised)
{
    const TChannelRequest sent{WM_COPYDATA, 77, QStringLiteral("/home/u/图片.png")};
    QByteArray buffer = EncodeChannelFrame(sent) + EncodeChannelFrame({WM_PICTURESAVED, -1, {}});
    TChannelRequest got;
    bool bad = true;
    ASSERT_TRUE(DecodeChannelFrame(buffer, &got, &bad));
    EXPECT_EQ(got.Kind, sent.Kind);
    EXPECT_EQ(got.WParam, 77);
    EXPECT_EQ(got.Text, sent.Text);
    ASSERT_TRUE(DecodeChannelFrame(buffer, &got, &bad));
    EXPECT_EQ(got.Kind, quint32(WM_PICTURESAVED));
    EXPECT_TRUE(buffer.isEmpty());

    // Incomplete: wait for more, not bad.
    QByteArray partial = EncodeChannelFrame(sent).left(9);
    EXPECT_FALSE(DecodeChannelFrame(partial, &got, &bad));
    EXPECT_FALSE(bad);
    // A length beyond any frame of ours, and a payload that is not a request.
    QByteArray huge = QByteArray::fromHex("7fffffff") + QByteArray(16, 'x');
    EXPECT_FALSE(DecodeChannelFrame(huge, &got, &bad));
    EXPECT_TRUE(bad);
    QByteArray junk = QByteArray::fromHex("00000003") + QByteArray("abc");
    EXPECT_FALSE(DecodeChannelFrame(junk, &got, &bad));
    EXPECT_TRUE(bad);
}

} // namespace
