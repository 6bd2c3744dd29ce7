// The Wayland capture through the desktop portal, against a fake portal service on a private
// session bus (CTest runs this program under dbus-run-session): the answer arrives on the
// predicted request path even when it comes before the call's reply, the still's pixels
// arrive exact and its file is removed, a refusal or a missing portal gives no picture, and
// the session kind is told from the environment.
#include "capture/PortalDesktop.h"

#include "capture/DesktopSession.h"
#include "capture/ImageSnap.h"
#include "support/SamePixels.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The portal's Screenshot interface as a stand-in answers it: it writes Still to a file and
// sends Response with Code on the request path it returns.
class TFakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    explicit TFakePortal(QDBusConnection bus) : FBus(bus) {}
    QImage Still;
    uint Code = 0;
    QString WrittenFile;
    QVariantMap Options;

public slots:
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& options, const QDBusMessage& call)
    {
        Options = options;
        QString sender = call.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender +
                             QLatin1Char('/') +
                             options.value(QStringLiteral("handle_token")).toString();
        WrittenFile = FFolder.filePath(QStringLiteral("still.png"));
        Still.save(WrittenFile);
        // The answer goes out before the call's reply: a client that waited for the reply
        // before subscribing would miss it.
        QDBusMessage response = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        response << Code
                 << QVariantMap{
                        {QStringLiteral("uri"), QUrl::fromLocalFile(WrittenFile).toString()}};
        FBus.send(response);
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection FBus;
    QTemporaryDir FFolder;
};

class PortalDesktop : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "no private session bus";
        ASSERT_TRUE(FService.isConnected());
    }
    void StartPortal()
    {
        FPortal = std::make_unique<TFakePortal>(FService);
        ASSERT_TRUE(FService.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                                            FPortal.get(), QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(FService.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }
    void TearDown() override
    {
        FService.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        FService.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
    }
    // The portal's own connection to the same bus.
    QDBusConnection FService =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal"));
    std::unique_ptr<TFakePortal> FPortal;
};

QImage Gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x + y) & 0xFF));
    return image;
}

TEST_F(PortalDesktop, StillArrivesExactAndItsFileIsRemoved)
{
    StartPortal();
    FPortal->Still = Gradient(300, 200);
    const QImage still = PortalScreenshot(QDBusConnection::sessionBus(), 5000);
    ASSERT_FALSE(still.isNull());
    EXPECT_EQ(still, FPortal->Still.convertToFormat(QImage::Format_ARGB32));
    EXPECT_FALSE(FPortal->Options.value(QStringLiteral("interactive")).toBool());
    EXPECT_FALSE(QFile::exists(FPortal->WrittenFile));

    // The backend serves the still to the capture: a full-screen capture of it, exact.
    THyImageSnap snap(std::make_unique<TPortalDesktop>());
    ASSERT_TRUE(snap.SnapFullScreen(false));
    TBitmap32 expected(300, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            expected.SetPixel(x, y, FPortal->Still.pixel(x, y));
    EXPECT_TRUE(SamePixels(snap.Bitmap(), expected));
    // Windows are not given out there.
    EXPECT_FALSE(snap.Available(smActiveWindow));
    EXPECT_FALSE(snap.Available(smMenu));
}

TEST_F(PortalDesktop, RefusalOrNoPortalGivesNoPicture)
{
    EXPECT_TRUE(PortalScreenshot(QDBusConnection::sessionBus(), 5000).isNull()); // no portal
    StartPortal();
    FPortal->Still = Gradient(10, 10);
    FPortal->Code = 1; // the user cancelled
    EXPECT_TRUE(PortalScreenshot(QDBusConnection::sessionBus(), 5000).isNull());
    THyImageSnap snap(std::make_unique<TPortalDesktop>());
    EXPECT_FALSE(snap.SnapArea(smRect, false));
    EXPECT_FALSE(snap.SnapFullScreen(false));
}

TEST(DesktopSession, WaylandWinsOverAnXWaylandDisplay)
{
    struct Case {
        const char* Wayland;
        const char* SessionType;
        const char* Display;
        TDesktopSession Expected;
    };
    const Case cases[] = {
        {"wayland-0", "", ":0", TDesktopSession::Wayland},
        {"", "wayland", ":0", TDesktopSession::Wayland},
        {"", "x11", ":0", TDesktopSession::X11},
        {"", "", "", TDesktopSession::None},
    };
    const QByteArray saved[] = {qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE"),
                                qgetenv("DISPLAY")};
    for (const Case& c : cases) {
        qputenv("WAYLAND_DISPLAY", c.Wayland);
        qputenv("XDG_SESSION_TYPE", c.SessionType);
        qputenv("DISPLAY", c.Display);
        EXPECT_EQ(DetectDesktopSession(), c.Expected) << c.Wayland << c.SessionType << c.Display;
    }
    qputenv("WAYLAND_DISPLAY", saved[0]);
    qputenv("XDG_SESSION_TYPE", saved[1]);
    qputenv("DISPLAY", saved[2]);
}

} // namespace

#include "PortalDesktopTest.moc"
