/*
 * Takes the desktop through the portal's Screenshot D-Bus call. TPortalDesktop answers every
 * screen query and grab from the one still taken in Freeze. PortalScreenshot subscribes to the
 * Response signal on the predicted request path, makes the call asynchronously and blocks in a
 * local event loop until an answer, an error or the timeout. It then reads the picture file and
 * deletes it.
 */
#include "capture/PortalDesktop.h"

#include "capture/ScreenCopy.h"

#include <QCursor>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// Receives the portal's Response signal of one request.
class TPortalAnswer : public QObject {
    Q_OBJECT
public:
    bool Answered = false;
    // Code starts nonzero, and only 0 counts as success when the answer is checked.
    uint Code = 2;
    QVariantMap Results;
    QEventLoop Loop;

public slots:
    void Response(uint code, const QVariantMap& results)
    {
        // Answered is set before the loop quits, so an answer that comes before the loop starts is
        // still seen.
        Answered = true;
        Code = code;
        Results = results;
        Loop.quit();
    }
};

} // namespace

QImage PortalScreenshot(const QDBusConnection& constBus, int timeoutMs)
{
    // A copy, because connect and disconnect are not const.
    QDBusConnection bus = constBus;
    if (!bus.isConnected()) return {};
    // The portal answers on /org/freedesktop/portal/desktop/request/SENDER/TOKEN, SENDER being
    // our unique name without the ":" and with "." as "_".
    const QString token = QStringLiteral("pe%1").arg(QRandomGenerator::global()->generate());
    // For example, the unique name ":1.42" becomes "1_42", so a token "pe123" is answered on
    // ".../request/1_42/pe123".
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString requestPath =
        kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;

    TPortalAnswer answer;
    const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
    // If the subscription fails, nothing is called and a null image is returned.
    if (!bus.connect(kPortalService, requestPath, requestInterface, QStringLiteral("Response"),
                     &answer, SLOT(Response(uint, QVariantMap))))
        return {};
    QDBusMessage call = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, QStringLiteral("org.freedesktop.portal.Screenshot"),
        QStringLiteral("Screenshot"));
    // An empty parent window string, a handle token and interactive off are the call's arguments.
    call << QString()
         << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("interactive"), false}};
    QDBusPendingCallWatcher watcher(bus.asyncCall(call));
    // A portal that is missing or refuses the call ends the wait at once.
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &answer.Loop, [&] {
        if (watcher.isError()) answer.Loop.quit();
    });
    // The timer is tied to answer.Loop, so it cannot fire after this function returns.
    QTimer::singleShot(timeoutMs, &answer.Loop, &QEventLoop::quit);
    // The loop is entered only if no answer has come yet.
    if (!answer.Answered) answer.Loop.exec(QEventLoop::ExcludeUserInputEvents);
    bus.disconnect(kPortalService, requestPath, requestInterface, QStringLiteral("Response"),
                   &answer, SLOT(Response(uint, QVariantMap)));
    // A timeout, an error or a nonzero code all give a null image.
    if (!answer.Answered || answer.Code != 0) return {};

    const QUrl uri(answer.Results.value(QStringLiteral("uri")).toString());
    // Only a local file can be read and removed.
    if (!uri.isLocalFile()) return {};
    QImage still(uri.toLocalFile());
    // The still was written for us alone: it does not stay behind.
    QFile::remove(uri.toLocalFile());
    // Converted to ARGB32 so Grab can read its scan lines as TColor32 values.
    return still.convertToFormat(QImage::Format_ARGB32);
}

TPortalDesktop::TPortalDesktop(const QDBusConnection& bus) : FBus(bus) {}

void TPortalDesktop::Freeze() { FStill = PortalScreenshot(FBus); }

QList<TDesktopScreen> TPortalDesktop::Screens()
{
    // Without a still there are no screens, so every capture clips to nothing.
    if (FStill.isNull()) return {};
    QList<TDesktopScreen> screens;
    QRect logical;
    for (QScreen* screen : QGuiApplication::screens()) {
        const qreal ratio = screen->devicePixelRatio();
        const QRect g = screen->geometry();
        // The logical top-left with the size scaled to native: 1920×1080 at ratio 1.25 gives
        // 2400×1350.
        const QRect native(g.topLeft(), (QSizeF(g.size()) * ratio).toSize());
        screens.append(TDesktopScreen{native, ratio, native});
        logical |= g;
    }
    // When the native rectangles exactly tile the still from (0, 0), Qt's screens are used as they
    // are.
    if (DesktopBounds(screens) == QRect(QPoint(0, 0), FStill.size())) return screens;
    // Otherwise the ratio is the still's width over the logical width, for example 3840 / 1920 =
    // 2.0, and the whole still becomes one screen.
    const qreal ratio = logical.width() > 0 ? qreal(FStill.width()) / logical.width() : 1.0;
    const QRect whole(QPoint(0, 0), FStill.size());
    return {TDesktopScreen{whole, ratio > 0 ? ratio : 1.0, whole}};
}

TBitmap32 TPortalDesktop::Grab(const QRect& rect)
{
    if (FStill.isNull() || rect.isEmpty()) return {};
    // Filled with black, so any part of rect outside the still stays black.
    TBitmap32 bitmap(rect.width(), rect.height(), clBlack32);
    const QRect part = rect & FStill.rect();
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const auto* from = reinterpret_cast<const TColor32*>(FStill.constScanLine(y)) + part.left();
        TColor32* to = bitmap.ScanLine(y - rect.top()) + (part.left() - rect.left());
        for (int x = 0; x < part.width(); ++x)
            to[x] = from[x] | 0xFF000000u;
    }
    return bitmap;
}

QPoint TPortalDesktop::Pointer()
{
    // Only known over our own windows on Wayland; in native pixels of the still.
    const QList<TDesktopScreen> screens = Screens();
    // QCursor::pos is logical, so it is scaled by the first screen's ratio.
    const qreal ratio = screens.isEmpty() ? 1.0 : screens.first().Ratio;
    return (QPointF(QCursor::pos()) * ratio).toPoint();
}

#include "PortalDesktop.moc"
