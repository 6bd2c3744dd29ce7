// The main window driven by keyboard and mouse offscreen: shortcuts, keyboard focus, the
// status bar after opening, the zoom button's caption, and modifier keys heard where the
// pointer rests.
#include "WindowFixture.h"

#include "support/EngineFixture.h"

#include "app/Skins.h"
#include "app/ViewWidget.h"
#include "engine/ImageDraw.h"
#include "shapes/ImageFreeShape.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>

namespace {

using MainWindowInput = WindowFixture;

// Bounding box of the pixels where a and b differ (empty when none do).
QRect DifferingPixels(const QImage& a, const QImage& b)
{
    // QRect's |= returns the bounding union, and an empty QRect united with a 1x1 rect gives that
    // rect, so box grows to cover every differing pixel. Only the area common to both sizes is
    // compared.
    QRect box;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

// QWheelEvent takes the pixel delta before the angle delta, so turn is the angle delta (120 per
// notch) and the pixel delta stays null. sendEvent delivers synchronously, so the view has
// scrolled or zoomed by the time this returns.
void Wheel(ViewWidget& view, const QPoint& at, const QPoint& turn, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(QPointF(at), view.viewport()->mapToGlobal(QPointF(at)), QPoint(), turn,
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

TEST_F(MainWindowInput, WheelScrollsSidewaysWithShiftOrTiltAndZoomsAroundThePointerWithCtrl)
{
    // The picture is large enough that centring on 1500,1500 leaves room to scroll either way
    // without reaching an edge.
    const QString path = WritePicture(QStringLiteral("big.png"), GradientPicture(3000, 3000));
    SetConfigText(1, 35, QStringLiteral("1")); // the plain wheel scrolls
    TfrmZorozOvarav& window = StartWindow({path});
    ViewWidget& view = *window.View();
    const QPoint at(100, 80);
    const struct {
        const char* what;
        QPoint turn;
        Qt::KeyboardModifiers modifiers;
        // One notch (120) moves 50 picture pixels. A negative vertical turn scrolls down, a
        // negative tilt scrolls right, and +240 goes 100 left. With Shift the vertical turn
        // scrolls sideways: -120 gives +50 in x.
        QPointF moved; // of the picture point in the middle of the view, at 100%
    } scrolls[] = {
        {"down", {0, -120}, Qt::NoModifier, {0, 50}},
        {"tilted right", {-120, 0}, Qt::NoModifier, {50, 0}},
        {"tilted left twice", {240, 0}, Qt::NoModifier, {-100, 0}},
        {"Shift down", {0, -120}, Qt::ShiftModifier, {50, 0}},
        {"Shift up", {0, 120}, Qt::ShiftModifier, {-50, 0}},
    };
    for (const auto& c : scrolls) {
        SCOPED_TRACE(c.what);
        // Recentring before each case keeps the moves from adding up.
        view.CentreOn(QPointF(1500, 1500));
        const QPointF before = view.ViewCentre();
        Wheel(view, at, c.turn, c.modifiers);
        // Neither the plain wheel nor Shift may change the zoom.
        EXPECT_EQ(window.ZoomPercent(), 100);
        EXPECT_NEAR(view.ViewCentre().x() - before.x(), c.moved.x(), 1);
        EXPECT_NEAR(view.ViewCentre().y() - before.y(), c.moved.y(), 1);
    }

    // Ctrl zooms a step per notch, whatever the wheel setting, around the pointer.
    view.CentreOn(QPointF(1500, 1500));
    // Zooming around the pointer means this picture point must stay under the same viewport pixel,
    // within one pixel.
    const QPointF underPointer = view.PictureAt(at);
    const struct {
        QPoint turn;
        int percent;
    } zooms[] = {{{0, 120}, 200}, {{0, 240}, 800}, {{0, -120}, 400}};
    for (const auto& z : zooms) {
        SCOPED_TRACE(testing::Message() << z.percent << "%");
        Wheel(view, at, z.turn, Qt::ControlModifier);
        EXPECT_EQ(window.ZoomPercent(), z.percent);
        EXPECT_NEAR(view.PictureAt(at).x(), underPointer.x(), 1);
        EXPECT_NEAR(view.PictureAt(at).y(), underPointer.y(), 1);
    }
}

TEST_F(MainWindowInput, AltPressedOverAnOpenEndMarksItForJoiningWithoutAMove)
{
    ASSERT_TRUE(StartActiveOn(200, 150));
    TfrmZorozOvarav& window = *FWindow;
    Find<QToolButton>(window, "sbShape16")->click();
    TImageDraw& engine = *window.ImageDraw();
    TImgFreeShape* shape = BuildFreeShape(engine, {{10, 10}, {60, 10}, {60, 60}, {90, 90}});
    ASSERT_NE(shape, nullptr);
    ViewWidget& view = *window.View();
    const TImgView32& model = view.View();
    // The pointer goes back where it was: later tests must not find it over their view.
    struct TPointerBack {
        QPoint Where = QCursor::pos();
        ~TPointerBack() { QCursor::setPos(Where); }
    } pointerBack;
    // BitmapToScreenX/Y turn the picture point 90,90, the shape's last point, into viewport
    // pixels, which are then mapped to global coordinates for setPos.
    QCursor::setPos(
        view.viewport()->mapToGlobal(QPoint(model.BitmapToScreenX(90), model.BitmapToScreenY(90))));
    // Reading the position back tells whether setPos took effect; where it did not, the test skips
    // instead of failing.
    if (view.viewport()->mapFromGlobal(QCursor::pos()) !=
        QPoint(model.BitmapToScreenX(90), model.BitmapToScreenY(90)))
        GTEST_SKIP() << "this platform cannot place the pointer";
    // Only key events are sent and no mouse move, so the mark comes from where the pointer rests
    // when Alt goes down.
    QTest::keyPress(&view, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_TRUE(shape->AppendFromEndPoint());
    QTest::keyRelease(&view, Qt::Key_Alt, Qt::NoModifier);
    // Releasing Alt removes the mark again.
    EXPECT_FALSE(shape->AppendFromEndPoint());
}

TEST_F(MainWindowInput, CtrlSSavesAlsoAfterTheCaptionsWereSetAgain)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(8, 8));
    TfrmZorozOvarav& window = StartWindow({path});
    window.ApplyLanguage(); // sets every caption again
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Ctrl+S is sent to the focus widget, as a user's key press would be. The red-blue-swapped
    // check below reads 0xFF0000FF as opaque blue.
    window.ImageDraw()->SrcBmp().Clear(0xFF0000FFu);
    window.ImageDraw()->SetChanged(true);
    QTest::keyClick(window.focusWidget(), Qt::Key_S, Qt::ControlModifier);
    // Changed() going false shows the save ran, and reloading the file shows the new pixels
    // reached the disk.
    EXPECT_FALSE(window.ImageDraw()->Changed());
    EXPECT_EQ(QImage(path).pixel(4, 4), qRgb(0, 0, 255));
}

TEST_F(MainWindowInput, ArrowAndPageKeysScrollThePictureAfterTheSliderWasClicked)
{
    const QString path = WritePicture(QStringLiteral("tall.png"), GradientPicture(400, 4000));
    TfrmZorozOvarav& window = StartWindow({path});
    ViewWidget& view = *window.View();
    auto* slider = Find<QSlider>(window, "trbZoom");
    // A click a quarter of the way along the slider moves it away from 100%, which the ASSERT
    // checks. Focus must then go back to the view, not stay on the slider.
    QTest::mouseClick(slider, Qt::LeftButton, {},
                      QPoint(slider->width() / 4, slider->height() / 2));
    const int zoom = window.ZoomPercent();
    ASSERT_LT(zoom, 100); // the click moved the zoom
    EXPECT_EQ(window.focusWidget(), &view);

    const int top = view.verticalScrollBar()->value();
    // If the keys reached the slider, the zoom would change. The test requires the zoom unchanged
    // and the vertical scroll bar moved down.
    QTest::keyClick(window.focusWidget(), Qt::Key_PageDown);
    QTest::keyClick(window.focusWidget(), Qt::Key_Down);
    EXPECT_EQ(window.ZoomPercent(), zoom);
    EXPECT_GT(view.verticalScrollBar()->value(), top);
}

TEST_F(MainWindowInput, OpeningAPictureClearsThePointerTextsOfThePreviousOne)
{
    const QString first = WritePicture(QStringLiteral("a.png"), GradientPicture(40, 30));
    const QString second = WritePicture(QStringLiteral("b.png"), GradientPicture(20, 10));
    TfrmZorozOvarav& window = StartWindow({first});
    ViewWidget& view = *window.View();
    const TViewPlacement p = view.Placement();
    // At the placement offsets the picture's pixel 0,0 sits on the viewport, so adding 30,20 puts
    // the pointer over picture pixel 30,20.
    MoveMouse(view, QPoint(p.OffsetX + 30, p.OffsetY + 20));
    ASSERT_EQ(Text(window, "lblXY"), QStringLiteral("30, 20"));
    ASSERT_FALSE(Text(window, "lblARGB").isEmpty());

    // The pointer does not move after this, so the labels must be emptied by the opening itself.
    ASSERT_TRUE(window.OpenDroppedFiles({second}));
    EXPECT_EQ(Text(window, "lblXY"), QString());
    EXPECT_EQ(Text(window, "lblARGB"), QString());
}

TEST_F(MainWindowInput, ZoomButtonArrowNeverCoversTheCaption)
{
    // The skin files are installed before the window starts, and the loop checks every entry of
    // SkinTable.
    for (const char* skin : {"Charm", "Laconic", "Cool"})
        InstallSkinFile(QString::fromLatin1(skin));
    TfrmZorozOvarav& window = StartWindow();
    auto* button = Find<QToolButton>(window, "sbZoom");
    QMenu* menu = button->menu();
    for (int skin = 0; skin < int(SkinTable().size()); ++skin) {
        SCOPED_TRACE(SkinTable()[std::size_t(skin)].Name);
        window.ChooseSkin(skin);
        window.SetZoom(1600);
        // processEvents lets the button repaint under the new skin and zoom before it is grabbed.
        QApplication::processEvents();
        // The arrow is what differs between the button with and without its menu.
        const QImage withArrow = button->grab().toImage();
        button->setMenu(nullptr);
        const QImage withoutArrow = button->grab().toImage();
        // The menu is put back so the next skin is grabbed with its arrow again.
        button->setMenu(menu);
        const QRect arrow = DifferingPixels(withArrow, withoutArrow);
        ASSERT_FALSE(arrow.isEmpty());
        // The caption is what differs from the button's face at its left edge.
        QImage face(withoutArrow.size(), withoutArrow.format());
        // The pixel at x=1, mid-height, is taken as the plain face colour. Every pixel that
        // differs from it counts as caption, so the arrow must start strictly right of all of
        // them.
        face.fill(withoutArrow.pixel(1, withoutArrow.height() / 2));
        const QRect caption = DifferingPixels(withoutArrow, face);
        ASSERT_FALSE(caption.isEmpty());
        EXPECT_GT(arrow.left(), caption.right());
    }
}

TEST_F(MainWindowInput, DroppedFilesOpenByTheirExtensionInAnyLetterCase)
{
    // Two 120-character directory names push the full path past 260 characters, the classic
    // Windows path limit, which the ASSERT below confirms.
    QDir().mkpath(TempPath(QString(120, u'a') + QLatin1Char('/') + QString(120, u'b')));
    const QString longPath =
        QString(120, u'a') + QLatin1Char('/') + QString(120, u'b') + QStringLiteral("/picture.png");
    const QString deep = WritePicture(longPath, GradientPicture(3, 3));
    ASSERT_GT(deep.size(), 260);
    const QString upper = WritePicture(QStringLiteral("PHOTO.JPG"), GradientPicture(4, 4), "JPEG");
    const QString mixed = WritePicture(QStringLiteral("b.Png"), GradientPicture(5, 5));
    // notes.txt is not written here; only its name is dropped.
    const QString text = TempPath(QStringLiteral("notes.txt"));
    const QString refused =
        QStringLiteral("只能拖入图片文件（*.bmp;*.jpg;*.jpe;*.jpeg;*.png;*.gif）。");
    TfrmZorozOvarav& window = StartWindow();
    const struct {
        QStringList dropped;
        QString opened; // empty: refused
    } cases[] = {
        {{upper}, upper},
        {{deep}, deep},
        {{text, mixed, upper}, mixed},
        {{text}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dropped.join(QLatin1Char(' ')).toStdString());
        FInfos.clear();
        // Starting a new picture each time keeps the previous case's FileName from passing this
        // one.
        window.NewPicture();
        // The return value is checked against the expectation. A refusal must produce exactly the
        // one refusal message and no other info.
        EXPECT_EQ(window.OpenDroppedFiles(c.dropped), !c.opened.isEmpty());
        if (c.opened.isEmpty())
            EXPECT_EQ(FInfos, QStringList{refused});
        else
            EXPECT_EQ(window.FileName(), c.opened);
    }
}

TEST_F(MainWindowInput, DropsTakeLocalFilesAndAnswerOnlyAfterTheDropHasReturned)
{
    const QString png = WritePicture(QStringLiteral("c.png"), GradientPicture(6, 6));
    TfrmZorozOvarav& window = StartWindow();
    const QString untitled = window.FileName();
    auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Straight to the window: the application delivers drops only during a drag.
        static_cast<QObject&>(window).event(&event);
    };

    // A remote URL is not a local file. Its message is queued, so it appears only after
    // processEvents, never while the drop is being handled.
    drop({QUrl(QStringLiteral("https://pictures.invalid/c.png"))});
    EXPECT_TRUE(FInfos.isEmpty()); // nothing shown while the drop is under way
    QApplication::processEvents();
    EXPECT_EQ(FInfos.size(), 1);

    // From a mixed list the local file is taken, and it too opens only after the drop returns.
    // FInfos staying at 1 shows that the skipped remote URL adds no second message.
    drop({QUrl(QStringLiteral("https://pictures.invalid/c.png")), QUrl::fromLocalFile(png)});
    EXPECT_EQ(window.FileName(), untitled);
    QApplication::processEvents();
    EXPECT_EQ(window.FileName(), png);
    EXPECT_EQ(FInfos.size(), 1);
}

} // namespace
