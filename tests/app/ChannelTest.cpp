// The local channel between instances: framing, waking, stale entries.
#include "AppCoreFixture.h"

#include "app/Globals.h"
#include "app/InstanceChannel.h"
#include "app/ShareFile.h"
#include "app/StartUp.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <cstring>
#include <future>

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
