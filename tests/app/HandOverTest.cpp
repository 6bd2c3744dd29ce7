// A launch that finds the editor running hands its picture over; with --wait it returns only
// when the editor says the picture's entry closed, printing each save meanwhile.
#include "AppCoreFixture.h"

#include "appcore/CallerNotice.h"
#include "appcore/Globals.h"
#include "appcore/InstanceChannel.h"
#include "appcore/StartUp.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <future>
#include <mutex>

namespace {

// A running editor that takes every picture and, for a caller that waits, reports one save
// and then the closing of the picture.
class FakeEditor : public QThread {
public:
    ~FakeEditor() override
    {
        quit();
        wait();
    }
    bool Start()
    {
        start();
        return FListening.get_future().get();
    }
    QStringList Requests() const
    {
        std::lock_guard lock(FMutex);
        return FRequests;
    }

protected:
    void run() override
    {
        TInstanceServer server;
        server.OnMessage = [this](const TChannelRequest& r) -> qint64 {
            if (r.Kind == WM_RESTOREINSTANCE) return 1;
            QString path, tag;
            if (r.Kind != ChannelOpenForCaller || !ParseOpenForCallerText(r.Text, &path, &tag))
                return 0;
            {
                std::lock_guard lock(FMutex);
                FRequests.append(QStringLiteral("%1 %2 %3").arg(path, tag).arg(r.WParam));
            }
            if (r.WParam == 1) {
                NotifyCaller(tag, WM_PICTURESAVED, path);
                NotifyCaller(tag, ChannelPictureClosed, path);
            }
            return 1;
        };
        FListening.set_value(server.Listen(ProductTag));
        exec();
    }

private:
    std::promise<bool> FListening;
    mutable std::mutex FMutex;
    QStringList FRequests;
};

class HandOver : public AppCoreTest {
protected:
    void SetUp() override
    {
        AppCoreTest::SetUp();
        MakeMediaFiles();
        InitGlobals(ProgramProductTag(), QString(), FAppDir);
    }
    // Runs the program to its end; its standard output.
    QString Run(const QStringList& arguments, int& exitCode)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(PE_PROGRAM), arguments);
        // The fake editor answers on its own thread; this one only waits.
        EXPECT_TRUE(process.waitForFinished(60000));
        exitCode = process.exitCode();
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }
};

TEST_F(HandOver, WaitReturnsWhenThePictureClosesAndACallerIdIsPassedOn)
{
    FakeEditor editor;
    ASSERT_TRUE(editor.Start());
    ASSERT_TRUE(PublishRunningInstance());
    const QString picture = FRoot + QStringLiteral("/p.png");

    int status = -1;
    const QString out = Run({QStringLiteral("--wait"), picture}, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, QStringLiteral("saved %1\n").arg(picture));
    ASSERT_EQ(editor.Requests().size(), 1);
    EXPECT_TRUE(editor.Requests()[0].startsWith(picture + QStringLiteral(" ") + ProductTag +
                                                QStringLiteral(".wait.")));
    EXPECT_TRUE(editor.Requests()[0].endsWith(QStringLiteral(" 1")));

    // Without --wait the launch returns at once; the caller's id names whom to tell.
    EXPECT_EQ(Run({picture, QStringLiteral("1")}, status), QString());
    EXPECT_EQ(status, 0);
    ASSERT_EQ(editor.Requests().size(), 2);
    EXPECT_EQ(editor.Requests()[1], picture + u' ' + CallerTagOfId(1) + QStringLiteral(" 0"));
}

TEST(CallerNotice, OnlyKnownCallersAndWaitingLaunchesOfThisProductAreTold)
{
    const QString product = QStringLiteral("BrishkaFree");
    const struct {
        QString Tag;
        bool Accepted;
    } cases[] = {
        {CallerTagOfId(1), true},
        {CallerTagOfId(2), true},
        {WaiterTag(product, 4242), true},
        {QString(), false},
        {product, false},
        {product + QStringLiteral(".wait."), false},
        {product + QStringLiteral(".wait.12/../x"), false},
        {QStringLiteral("Other.wait.12"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCallerTag(product, c.Tag), c.Accepted) << c.Tag.toStdString();
    EXPECT_TRUE(CallerTagOfId(3).isEmpty());

    // The path keeps any character but NUL; the tag follows it.
    QString path, tag;
    const QString odd = QStringLiteral("/a,b|c#\nd.png");
    ASSERT_TRUE(ParseOpenForCallerText(OpenForCallerText(odd, QStringLiteral("T")), &path, &tag));
    EXPECT_EQ(path, odd);
    EXPECT_EQ(tag, QStringLiteral("T"));
    EXPECT_FALSE(ParseOpenForCallerText(QStringLiteral("no separator"), &path, &tag));
}

} // namespace
