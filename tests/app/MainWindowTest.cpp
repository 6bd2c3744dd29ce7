// The main window driven offscreen: opening, the view and zoom controls, saving, the
// unsaved-changes question, dropping and pictures sent by other programs.
#include "WindowFixture.h"

#include "app/Chequerboard.h"
#include "appcore/Globals.h"
#include "appcore/InstanceChannel.h"
#include "app/Skins.h"
#include "appcore/StartUp.h"
#include "app/ViewCompose.h"
#include "app/ViewWidget.h"
#include "app/WindowChannel.h"
#include "engine/ImageDraw.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>

#include <chrono>
#include <cmath>
#include <future>

namespace {

// Builds one vertical wheel event and delivers it straight to the viewport, so the view has
// already reacted when this returns. The event uses 120 angle units per notch. A negative count
// turns the wheel toward the user. The pixel delta is left empty, so the view can only read the
// angle delta.
void TurnWheel(ViewWidget& view, int notches)
{
    const QPointF at(10, 10);
    // The point (10, 10) is in viewport coordinates, and the global position is mapped from it so
    // both agree. The angle delta is, for example, (0, -120) for one notch back.
    QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

// Checks that the view shows picture pixel (x, y) on screen: the screen pixel over its middle
// shows the picture pixel the view maps there, which lies within one screen pixel of it.
void ExpectShown(ViewWidget& view, const QImage& picture, int x, int y)
{
    // Every failure inside this call then names the picture pixel it was checking.
    SCOPED_TRACE(testing::Message() << "picture pixel " << x << "," << y);
    // Runs the paint at once, before the screen buffer is read below.
    view.viewport()->repaint();
    const TViewPlacement p = view.Placement();
    // Takes the screen pixel over the middle of picture pixel x. At Scale 4 and OffsetX 10, x = 5
    // gives 10 + int(5.5 * 4) = 32. At Scale 0.25, x = 3 gives OffsetX + int(0.875) = OffsetX.
    const int sx = p.OffsetX + int((x + 0.5) * p.Scale);
    const int sy = p.OffsetY + int((y + 0.5) * p.Scale);
    // If the point falls outside the viewport, the comparisons below would read outside the
    // buffer, so the check stops here.
    ASSERT_TRUE(view.viewport()->rect().contains(sx, sy)) << sx << "," << sy;
    const int px = ScreenToPictureX(p, sx), py = ScreenToPictureY(p, sy);
    // When zoomed out, one screen pixel covers 1 / Scale picture pixels. At 25% the mapped pixel
    // may therefore be up to 4 away. When zoomed in, the limit stays 1.
    EXPECT_LE(std::abs(px - x), std::max(1.0, 1 / p.Scale));
    EXPECT_LE(std::abs(py - y), std::max(1.0, 1 / p.Scale));
    // Compares with the picture pixel the view maps to, not with (x, y), so a zoomed-out view that
    // samples a neighbour still passes.
    EXPECT_EQ(view.ScreenBuffer().Pixel(sx, sy), picture.pixel(px, py));
}

using MainWindow = WindowFixture;

// The first command-line argument is the file to open, and the second comes back as CalledAppId.
TEST_F(MainWindow, OpensThePictureOfTheCommandLineAndShowsIt)
{
    const QString path = WritePicture(QStringLiteral("photo.png"), GradientPicture(40, 30));
    TfrmZorozOvarav& window = StartWindow({path, QStringLiteral("2")});
    EXPECT_EQ(window.FileName(), path);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("photo.png - 岚翠画图"));
    EXPECT_EQ(window.CalledAppId(), 2);
    EXPECT_EQ(Text(window, "lblImageSize"), QStringLiteral("40 × 30"));
    EXPECT_EQ(Text(window, "sbZoom"), QStringLiteral("100%"));
    ViewWidget& view = *window.View();
    // Checks the four corners and one inner pixel of the 40 × 30 gradient.
    for (const QPoint& p : {QPoint(0, 0), QPoint(39, 0), QPoint(17, 29), QPoint(39, 29)})
        ExpectShown(view, GradientPicture(40, 30), p.x(), p.y());
    // FInfos stays empty, so a successful open produces no message.
    EXPECT_TRUE(FInfos.isEmpty());
}

TEST_F(MainWindow, DiagnosticModeShowsHowLongThePictureTookToLoad)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(8, 8));
    // Each pass starts a fresh window after setting the global, because the label's visibility is
    // checked as the window starts.
    for (const bool diagnostic : {false, true}) {
        SCOPED_TRACE(diagnostic);
        DiagnosticMode = diagnostic;
        TfrmZorozOvarav& window = StartWindow({path});
        auto* time = Find<QLabel>(window, "lblMsg1");
        ASSERT_NE(time, nullptr);
        // The load-time label shows only in diagnostic mode, and its text ends in " ms" only then.
        EXPECT_EQ(time->isVisible(), diagnostic);
        EXPECT_EQ(time->text().endsWith(QStringLiteral(" ms")), diagnostic);
    }
}

TEST_F(MainWindow, StartsWithANewBlankPictureOfTheDefaultSize)
{
    // A command-line path that does not exist falls back to a new untitled picture instead of an
    // error.
    TfrmZorozOvarav& window = StartWindow({TempPath(QStringLiteral("missing.png"))});
    ASSERT_NE(window.ImageDraw(), nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("未命名1 - 岚翠画图"));
    EXPECT_EQ(Text(window, "lblImageSize"), QStringLiteral("600 × 400"));
    // The bottom-right pixel of the 600 × 400 default is opaque white, and the new picture counts
    // as unchanged.
    EXPECT_EQ(window.ImageDraw()->SrcBmp().Pixel(599, 399), 0xFFFFFFFFu);
    EXPECT_FALSE(window.ImageDraw()->Changed());
}

// With no arguments and Media/Sample1.jpg present in the program directory, the window copies the
// sample under the home directory and opens the copy.
TEST_F(MainWindow, FirstRunOpensTheSamplePicture)
{
    QDir().mkpath(FAppDir + QStringLiteral("Media"));
    const QImage sample = GradientPicture(24, 16);
    // The sample is saved as JPEG, so only its size is checked, not its pixels.
    ASSERT_TRUE(sample.save(FAppDir + QStringLiteral("Media/Sample1.jpg"), "JPEG"));
    TfrmZorozOvarav& window = StartWindow();
    const QString copied =
        qEnvironmentVariable("HOME") + QStringLiteral("/Pictures/Tolvane/Sample.jpg");
    EXPECT_EQ(window.FileName(), copied);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Sample.jpg - 岚翠画图"));
    EXPECT_EQ(Text(window, "lblImageSize"), QStringLiteral("24 × 16"));
}

// Every zoom control must leave the caption, the slider, ZoomPercent and both scales in step.
TEST_F(MainWindow, ZoomControlsMoveTogether)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(64, 48));
    TfrmZorozOvarav& window = StartWindow({path});
    auto* slider = Find<QSlider>(window, "trbZoom");
    // Each step is an action plus the caption and slider position expected after it.
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* caption;
        int slider;
    };
    // Up to 100 the slider position equals the percent. Above 100 it rises slowly: 200% sits at
    // 107, 400% at 120 and 1600% at 200. Slider 101 gives 115%, and zooming out from 115% lands on
    // the 100% step. Zooming in at 1600% stays there.
    const Step steps[] = {
        {"zoom in", [&] { Find<QToolButton>(window, "sbZoomInc")->click(); }, "200%", 107},
        {"zoom in", [&] { Find<QToolButton>(window, "sbZoomInc")->click(); }, "400%", 120},
        {"menu 75%", [&] { FindAction(window, "muZoom75")->trigger(); }, "75%", 75},
        {"zoom out", [&] { Find<QToolButton>(window, "sbZoomDec")->click(); }, "50%", 50},
        {"slider 101", [&] { slider->setValue(101); }, "115%", 101},
        {"zoom out", [&] { Find<QToolButton>(window, "sbZoomDec")->click(); }, "100%", 100},
        {"menu 1600%", [&] { FindAction(window, "muZoom1600")->trigger(); }, "1600%", 200},
        {"zoom in at the top", [&] { window.ZoomStepIn(); }, "1600%", 200},
        {"actual size", [&] { Find<QToolButton>(window, "sbActualSize")->click(); }, "100%", 100},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(Text(window, "sbZoom"), QLatin1String(step.caption));
        EXPECT_EQ(slider->value(), step.slider);
        // The percent is formatted like the caption, so the number and the label cannot drift
        // apart.
        EXPECT_EQ(QStringLiteral("%1%").arg(window.ZoomPercent()), QLatin1String(step.caption));
        // The drawing engine and the view must use the same scale, compared as float because the
        // engine keeps a float.
        EXPECT_FLOAT_EQ(window.ImageDraw()->Scale(), float(window.View()->Scale()));
    }
    // Opening the zoom menu checks the item of the current zoom.
    FindAction(window, "muZoom400")->trigger();
    // Emitting the signal directly runs the menu's update without opening a popup offscreen.
    Find<QMenu>(window, "pmZoom")->aboutToShow();
    EXPECT_TRUE(FindAction(window, "muZoom400")->isChecked());
    EXPECT_FALSE(FindAction(window, "muZoom100")->isChecked());
}

TEST_F(MainWindow, FitToWindowShowsTheWholePicture)
{
    TfrmZorozOvarav& window = StartWindow();
    ViewWidget& view = *window.View();
    // A picture four times as wide as the view (and flat) fits at exactly 25%.
    const int width = view.width() * 4;
    // At 25% the picture is 250 screen pixels high, which fits the view, so the width alone
    // decides the fit.
    const QImage picture = GradientPicture(width, 1000);
    ASSERT_TRUE(window.OpenImageFile(WritePicture(QStringLiteral("wide.png"), picture)));
    // A freshly opened picture shows at 100% until Fit is pressed.
    EXPECT_EQ(window.ZoomPercent(), 100);
    Find<QToolButton>(window, "sbFittoWindow")->click();
    EXPECT_EQ(window.ZoomPercent(), 25);
    for (const QPoint& corner :
         {QPoint(0, 0), QPoint(width - 1, 0), QPoint(0, 999), QPoint(width - 1, 999)})
        ExpectShown(view, picture, corner.x(), corner.y());
    // A zoom between steps moves to the neighbouring steps.
    window.SetZoom(33);
    window.ZoomStepOut();
    EXPECT_EQ(window.ZoomPercent(), 25);
    window.SetZoom(33);
    window.ZoomStepIn();
    EXPECT_EQ(window.ZoomPercent(), 50);
}

TEST_F(MainWindow, FitToWindowLeavesNoScrollBarAndNoClippedPixel)
{
    TfrmZorozOvarav& window = StartWindow();
    ViewWidget& view = *window.View();
    // A few pixels wider than the view and as high as it: both bars show at 100%. The width
    // is chosen so that the fitting ratio ends in .5 or more, which must not round up.
    const QSize area = view.AreaSize();
    // Searches from one pixel wider than the area. For an area 800 wide, 801 gives 80000 / 801 =
    // 99.875, whose fraction .875 ends the loop at once.
    int width = area.width() + 1;
    while (std::fmod(100.0 * area.width() / width, 1.0) < 0.5)
        ++width;
    // At full area height the picture fits vertically by itself. The horizontal bar then takes
    // some height, so the vertical bar appears too.
    const int height = area.height();
    const QImage picture = GradientPicture(width, height);
    ASSERT_TRUE(window.OpenImageFile(WritePicture(QStringLiteral("wide.png"), picture)));
    // Lets the deferred layout run so the scroll bars take their visibility before it is checked.
    QApplication::processEvents();
    ASSERT_TRUE(view.horizontalScrollBar()->isVisible());
    ASSERT_TRUE(view.verticalScrollBar()->isVisible());

    Find<QToolButton>(window, "sbFittoWindow")->click();
    QApplication::processEvents();
    // The expected percent truncates. In the 801 example it is 99, since 801 at 99% is 792.99
    // pixels and fits, while 100% would not.
    EXPECT_EQ(window.ZoomPercent(), area.width() * 100 / width);
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());
    // The whole picture rectangle must lie inside the viewport, not merely close to it.
    EXPECT_TRUE(
        view.viewport()->rect().contains(PictureScreenRect(view.Placement(), width, height)));
    for (const QPoint& corner :
         {QPoint(0, 0), QPoint(width - 1, 0), QPoint(0, height - 1), QPoint(width - 1, height - 1)})
        ExpectShown(view, picture, corner.x(), corner.y());
}

TEST_F(MainWindow, ZoomKeepsThePictureOfTheViewMiddleInPlace)
{
    // The picture is large enough that every zoom tried here can keep (700, 500) in the middle of
    // the view.
    const QString path = WritePicture(QStringLiteral("big.png"), GradientPicture(2000, 1500));
    TfrmZorozOvarav& window = StartWindow({path});
    ViewWidget& view = *window.View();
    view.CentreOn(QPointF(700, 500));
    for (int percent : {200, 400, 100}) {
        window.SetZoom(percent);
        const QPointF centre = view.ViewCentre();
        // Two picture pixels allow for the rounding of whole scroll positions.
        EXPECT_NEAR(centre.x(), 700, 2.0) << percent;
        EXPECT_NEAR(centre.y(), 500, 2.0) << percent;
    }
}

TEST_F(MainWindow, StatusShowsPositionAndColourUnderThePointer)
{
    QImage image = GradientPicture(20, 10);
    // A half-transparent pixel, so the readout has to show alpha apart from the colour.
    image.setPixel(5, 3, qRgba(12, 34, 56, 78));
    const QString path = WritePicture(QStringLiteral("c.png"), image);
    TfrmZorozOvarav& window = StartWindow({path});
    window.SetZoom(400);
    ViewWidget& view = *window.View();
    const TViewPlacement p = view.Placement();
    // At 400% each picture pixel covers 4 × 4 screen pixels. This point is 1 and 2 pixels into
    // pixel (5, 3), away from its edges.
    MoveMouse(view, QPoint(p.OffsetX + 5 * 4 + 1, p.OffsetY + 3 * 4 + 2));
    EXPECT_EQ(Text(window, "lblXY"), QStringLiteral("5, 3"));
    // The readout order is alpha, red, green, blue.
    EXPECT_EQ(Text(window, "lblARGB"), QStringLiteral("78, 12, 34, 56"));
    // Left of the picture: the position truncates toward zero, no colour.
    MoveMouse(view, QPoint(p.OffsetX - 6, p.OffsetY + 1));
    EXPECT_EQ(Text(window, "lblXY"), QStringLiteral("-1, 0"));
    EXPECT_EQ(Text(window, "lblARGB"), QString());
    // When the pointer leaves the viewport, the position readout empties.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view.viewport(), &leave);
    EXPECT_EQ(Text(window, "lblXY"), QString());
}

TEST_F(MainWindow, ColourReadoutStaysEmptyWhenSwitchedOff)
{
    InitWindowSettings(); // the first-run defaults, which switch the readout on
    // Written before StartWindow, so the window starts with the readout off.
    SetConfigText(1, 47, QStringLiteral("0"));
    const QString path = WritePicture(QStringLiteral("c.png"), GradientPicture(20, 10));
    TfrmZorozOvarav& window = StartWindow({path});
    ViewWidget& view = *window.View();
    const TViewPlacement p = view.Placement();
    MoveMouse(view, QPoint(p.OffsetX + 2, p.OffsetY + 2));
    EXPECT_EQ(Text(window, "lblARGB"), QString());
    // When switched off, the label is hidden as well as empty.
    EXPECT_FALSE(Find<QLabel>(window, "lblARGB")->isVisible());
}

TEST_F(MainWindow, WheelZoomsOrScrollsAsTheSettingSays)
{
    const QString tall = WritePicture(QStringLiteral("tall.png"), GradientPicture(300, 3000));
    const QString small = WritePicture(QStringLiteral("small.png"), GradientPicture(30, 20));
    struct Case {
        int mode;
        QString picture;
        bool zooms;
    } cases[] = {{0, tall, false}, {0, small, true}, {1, small, false}, {2, tall, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.picture.toStdString());
        // The mode is written before each start so the new window reads it.
        SetConfigText(1, 35, QString::number(c.mode));
        TfrmZorozOvarav& window = StartWindow({c.picture});
        ViewWidget& view = *window.View();
        const QPointF before = view.ViewCentre();
        // One notch back either zooms out from 100% to 50% or moves the view down.
        TurnWheel(view, -1);
        if (c.zooms) {
            EXPECT_EQ(window.ZoomPercent(), 50);
        } else {
            EXPECT_EQ(window.ZoomPercent(), 100);
            // Only the tall picture has room to scroll. At 100% the notch moves its centre 50
            // picture pixels down.
            if (c.picture == tall) {
                EXPECT_NEAR(view.ViewCentre().y() - before.y(), 50, 1);
            }
        }
    }
}

TEST_F(MainWindow, UnreadableFileIsReportedWithItsReasonAndChangesNothing)
{
    const QString good = WritePicture(QStringLiteral("good.png"), GradientPicture(8, 8));
    // A BMP header declaring 40000 x 2 pixels.
    QByteArray wide("BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x40\x9C\0\0\x02\0\0\0\x01\0\x18\0", 30);
    wide.append(24, '\0');
    const struct {
        const char* Name;
        QByteArray Bytes;
        QString Reason;
    } cases[] = {
        {"damaged.png", QByteArray("\x89PNG\r\n\x1a\n damaged"),
         QStringLiteral("图片文件已损坏。")},
        {"text.png", QByteArray("plain text"), QStringLiteral("该文件不是本程序能读取的图片。")},
        {"wide.bmp", wide, QStringLiteral("图片太大（40000 × 2 像素）。")},
    };
    // One window serves all cases, so each failed open must leave the good picture in place for
    // the next one.
    TfrmZorozOvarav& window = StartWindow({good});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString bad = TempPath(QString::fromLatin1(c.Name));
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.Bytes);
        file.close();
        // Cleared each round, so the comparison sees only this open's message.
        FInfos.clear();
        EXPECT_FALSE(window.OpenImageFile(bad));
        // Each failure gives exactly one message: a fixed first line, then the reason on its own
        // line.
        EXPECT_EQ(FInfos, QStringList{QStringLiteral("该文件无法读取。\n") + c.Reason});
        EXPECT_EQ(window.FileName(), good);
        // The 8-pixel-wide good picture is still the one loaded.
        EXPECT_EQ(window.ImageDraw()->SrcBmp().Width(), 8);
    }
    // Opening the current file again does nothing.
    EXPECT_FALSE(window.OpenImageFile(good));
}

TEST_F(MainWindow, PicturesFromOtherProgramsMustBeRegularPictureFiles)
{
    const QString png = WritePicture(QStringLiteral("p.png"), GradientPicture(7, 7));
    const QString text = TempPath(QStringLiteral("fake.png"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    TfrmZorozOvarav& window = StartWindow();
    for (const QString& refused :
         {text, TempPath(QStringLiteral("missing.png")), FTemp.path(), QString()}) {
        SCOPED_TRACE(refused.toStdString());
        EXPECT_FALSE(window.OpenExternalPicture(5, refused));
    }
    // The refusals leave CalledAppId unset, and, as checked at the end, they show no message.
    EXPECT_EQ(window.CalledAppId(), 0);
    // Only a successful open records the sender's id.
    EXPECT_TRUE(window.OpenExternalPicture(5, png));
    EXPECT_EQ(window.CalledAppId(), 5);
    EXPECT_EQ(window.FileName(), png);
    EXPECT_TRUE(FInfos.isEmpty());
}

TEST_F(MainWindow, OtherProgramsReachTheWindowOverTheChannel)
{
    const QString png = WritePicture(QStringLiteral("sent.png"), GradientPicture(7, 5));
    TfrmZorozOvarav& window = StartWindow();
    // The channel listens for the window and is checked before any exchange uses it.
    const auto channel = StartInstanceChannel(window);
    ASSERT_NE(channel, nullptr);
    const QString socket = channel->SocketPath();
    QString identity;
    qint64 value = -1;

    // A second start asks who listens and wakes the hidden window.
    ASSERT_TRUE(ChannelExchange(socket, {ChannelIdentityQuery, 0, {}}, &identity, nullptr));
    EXPECT_EQ(identity, ProductTag);
    window.hide();
    // Parameter 2 answers 0 and leaves the hidden window hidden, while parameter 1 below answers 1
    // and shows it.
    ASSERT_TRUE(ChannelExchange(socket, {WM_RESTOREINSTANCE, 2, {}}, nullptr, &value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(window.isVisible());
    ASSERT_TRUE(ChannelExchange(socket, {WM_RESTOREINSTANCE, 1, {}}, nullptr, &value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(window.isVisible());

    // A picture path opens; anything else is refused.
    ASSERT_TRUE(
        ChannelExchange(socket, {WM_COPYDATA, 7, TempPath(QStringLiteral("none.png"))}, nullptr, &value));
    EXPECT_EQ(value, 0);
    ASSERT_TRUE(ChannelExchange(socket, {WM_COPYDATA, 7, png}, nullptr, &value));
    // The opened path also records the id 7 sent with it.
    EXPECT_EQ(value, 1);
    EXPECT_EQ(window.FileName(), png);
    EXPECT_EQ(window.CalledAppId(), 7);
}

TEST_F(MainWindow, TransparentCanvasShowsTheChequerboard)
{
    TfrmZorozOvarav& window = StartWindow();
    // Start-up resets the new picture's transparency choice, so it is set afterwards.
    SetConfigText(1, 3, QStringLiteral("2"));
    // The new picture becomes 64 × 32, the size the rectangle below assumes.
    SetConfigText(1, 0, QStringLiteral("64"));
    SetConfigText(1, 1, QStringLiteral("32"));
    ASSERT_TRUE(window.NewPicture());
    // The check stops here if the setting did not give a transparent canvas, because the squares
    // below would not exist.
    ASSERT_TRUE(window.ImageDraw()->CanvasTransparent());
    ViewWidget& view = *window.View();
    window.SetZoom(400); // squares keep their screen size
    view.viewport()->repaint();
    const QRect shown = PictureScreenRect(view.Placement(), 64, 32);
    const TBitmap32& screen = view.ScreenBuffer();
    // At 400% the picture is 256 × 128 on screen and may extend past the viewport, so only the
    // visible part is sampled.
    const QRect visible = shown & view.viewport()->rect();
    ASSERT_FALSE(visible.isEmpty());
    // Every third pixel is enough to cross every 8-pixel square.
    for (int y = visible.top(); y <= visible.bottom(); y += 3)
        for (int x = visible.left(); x <= visible.right(); x += 3) {
            // Squares are 8 screen pixels, counted from the picture's top-left on screen. For
            // example, x = left + 17 and y = top + 5 give j = 2 and k = 0, an even sum, so grey.
            const int j = (x - shown.left()) / 8, k = (y - shown.top()) / 8;
            ASSERT_EQ(screen.Pixel(x, y), (j + k) % 2 == 0 ? ChequerGrey32 : ChequerWhite32)
                << x << "," << y;
        }
}

TEST_F(MainWindow, SkinsFallBackToTheBuiltInOneAndFollowTheMenu)
{
    // Only Charm is installed, so its menu item is the only extra one enabled below.
    InstallSkinFile(QStringLiteral("Charm"));
    SetConfigPropText(2, QStringLiteral("Cool")); // its file is missing
    TfrmZorozOvarav& window = StartWindow();
    // The missing skin falls back to Dawn, which is written back to the configuration and applied
    // to the stylesheet.
    EXPECT_EQ(ConfigPropText(2), QStringLiteral("Dawn"));
    EXPECT_TRUE(qApp->styleSheet().contains(QLatin1String("Dawn")));

    Find<QMenu>(window, "muSkin")->aboutToShow();
    const struct {
        const char* item;
        bool enabled;
        bool checked;
    } items[] = {{"muSkin0", true, false},
                 {"muSkin1", false, false},
                 {"muSkin2", true, true},
                 {"muSkin3", false, false}};
    // Items without an installed file are disabled, and the item of the active skin is checked.
    for (const auto& item : items) {
        SCOPED_TRACE(item.item);
        EXPECT_EQ(FindAction(window, item.item)->isEnabled(), item.enabled);
        EXPECT_EQ(FindAction(window, item.item)->isChecked(), item.checked);
    }
    // Choosing a skin saves it and restyles the application while the window stays open.
    FindAction(window, "muSkin0")->trigger();
    EXPECT_EQ(ConfigPropText(2), QStringLiteral("Charm"));
    EXPECT_TRUE(qApp->styleSheet().contains(QLatin1String("Charm")));
    EXPECT_TRUE(window.isVisible());
    // The heading label takes the skin's heading colour (0xE9D6C9 is #c9d6e9).
    EXPECT_TRUE(Find<QLabel>(window, "lblFile")->styleSheet().contains(QLatin1String("#c9d6e9")));
}

TEST_F(MainWindow, LanguageMenuRecordsTheLanguageOfTheNextStart)
{
    // With code page 936 set before start, the language menu is visible and shows its Chinese
    // title.
    ConfigDT->Props(ConfigCells::propCodePage)->SetValue(936);
    TfrmZorozOvarav& window = StartWindow();
    auto* menu = Find<QMenu>(window, "muLanguage");
    EXPECT_TRUE(menu->menuAction()->isVisible());
    EXPECT_EQ(menu->title(), QStringLiteral("语言"));
    menu->aboutToShow();
    EXPECT_TRUE(FindAction(window, "muLang0")->isChecked());
    EXPECT_FALSE(FindAction(window, "muLang2")->isChecked());

    FindAction(window, "muLang2")->trigger();
    // This run keeps its texts; the choice is on disk and says when it takes effect.
    EXPECT_EQ(Text(window, "sbOpen"), QStringLiteral("打开"));
    EXPECT_EQ(FInfos, QStringList({QStringLiteral("界面语言将在下次启动时更改。")}));
    menu->aboutToShow();
    EXPECT_TRUE(FindAction(window, "muLang2")->isChecked());
    // Choosing the current language again adds no message.
    FindAction(window, "muLang2")->trigger(); // already chosen: no second message
    EXPECT_EQ(FInfos.size(), 1);

    // The window is destroyed first so that no window outlives the globals being reset.
    FWindow.reset();
    // The data directory is kept in a local so the same directory is read again after the reset.
    const QString data = AppDataDir;
    ResetGlobals();
    InitGlobals(ProgramProductTag(), data, FAppDir);
    // The language chosen in the menu is read back from disk on the new start.
    EXPECT_EQ(LangIndex, 2);
    TfrmZorozOvarav& next = StartWindow();
    EXPECT_EQ(Text(next, "sbOpen"), QStringLiteral("Open"));
    EXPECT_EQ(Find<QMenu>(next, "muLanguage")->title(), QStringLiteral("Language"));
}

TEST_F(MainWindow, CaptionsComeFromTheLanguageTable)
{
    TfrmZorozOvarav& window = StartWindow();
    const struct {
        const char* name;
        const char* text;
        const char* english;
    } captions[] = {{"sbNew", "新建", "New"},          {"sbOpen", "打开", "Open"},
                    {"sbSave", "保存", "Save"},        {"lblFile", "文件", "File"},
                    {"lblPicture", "图片", "Picture"}, {"sbRotate", "旋转", "Rotate"},
                    {"sbCanvas", "画布", "Canvas"},    {"sbMore", "更多", "More"}};
    // The Chinese texts appear with the language index the fixture starts with.
    for (const auto& c : captions)
        EXPECT_EQ(Text(window, c.name), QString::fromUtf8(c.text)) << c.name;
    EXPECT_EQ(FindAction(window, "muSaveAs")->text(), QStringLiteral("另存为..."));
    EXPECT_EQ(Find<QToolButton>(window, "sbFittoWindow")->toolTip(), QStringLiteral("适合窗口"));
    EXPECT_EQ(Find<QToolButton>(window, "sbCanvas")->toolTip(), QStringLiteral("画布"));
    EXPECT_EQ(FindAction(window, "muSkin2")->text(), QStringLiteral("曙光银白"));
    // The captions follow the language when the window takes it up again.
    LangIndex = 2;
    window.ApplyLanguage();
    for (const auto& c : captions)
        EXPECT_EQ(Text(window, c.name), QString::fromUtf8(c.english)) << c.name;
    EXPECT_EQ(Find<QToolButton>(window, "sbCanvas")->toolTip(), QStringLiteral("Canvas"));
    EXPECT_EQ(Find<QMenu>(window, "muFlip")->title(), QStringLiteral("Flip"));
}

TEST_F(MainWindow, QtsOwnTextsFollowTheInterfaceLanguage)
{
    TfrmZorozOvarav& window = StartWindow();
    // A new box each time, so its button text comes from whatever translation is active at that
    // moment.
    auto cancelText = [] {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Cancel);
        return box.button(QMessageBox::Cancel)->text();
    };
    EXPECT_EQ(cancelText(), QStringLiteral("取消"));
    // Qt's own translations are loaded too, not just the program's captions.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("查找范围："));
    LangIndex = 2;
    window.ApplyLanguage();
    // After ApplyLanguage with index 2, Qt's standard button reads in English.
    EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));
}

} // namespace
