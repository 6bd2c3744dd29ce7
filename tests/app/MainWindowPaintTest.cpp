// The paint tools from the window offscreen: strokes of the pencil and the eraser, each one
// undo step, the brush, and the fill tool's click.
#include "WindowFixture.h"

#include "app/LangText.h"
#include "app/ViewWidget.h"
#include "engine/BrushTips.h"
#include "engine/ImageDraw.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

namespace {

using MainWindowPaint = WindowFixture;

constexpr TColor32 kRed32 = 0xFFFF0000u;
constexpr TColor32 kWhite32 = 0xFFFFFFFFu;

void Mouse(ViewWidget& view, QEvent::Type type, QPoint p, Qt::KeyboardModifiers modifiers = {})
{
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(p), view.viewport()->mapToGlobal(QPointF(p)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, modifiers);
    QApplication::sendEvent(view.viewport(), &event);
}

QPoint At(TfrmZorozOvarav& window, int x, int y)
{
    const TImgView32& model = window.View()->View();
    return QPoint(model.BitmapToScreenX(x), model.BitmapToScreenY(y));
}

void Stroke(TfrmZorozOvarav& window, QPoint a, QPoint b, Qt::KeyboardModifiers modifiers = {})
{
    ViewWidget& view = *window.View();
    Mouse(view, QEvent::MouseButtonPress, At(window, a.x(), a.y()), modifiers);
    for (int i = 1; i <= 4; ++i) {
        const QPoint p = a + (b - a) * i / 4;
        Mouse(view, QEvent::MouseMove, At(window, p.x(), p.y()), modifiers);
    }
    Mouse(view, QEvent::MouseButtonRelease, At(window, b.x(), b.y()), modifiers);
}

TEST_F(MainWindowPaint, StrokesAreOneUndoStepEach)
{
    QImage white(120, 90, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QString path = WritePicture(QStringLiteral("w.png"), white);
    TfrmZorozOvarav& window = StartWindow({path});
    TImageDraw* engine = window.ImageDraw();

    Find<QToolButton>(window, "sbToolPencil")->click();
    EXPECT_EQ(window.CurrentTool(), shPencil);
    EXPECT_EQ(engine->ControlMode(), cmProcess);
    const int steps = engine->UndoCount();
    Stroke(window, {10, 10}, {50, 10});
    // The default pencil: 3 pixels, red, centred on the pointer.
    for (int x = 9; x <= 51; ++x)
        EXPECT_EQ(engine->SrcBmp().Pixel(x, 10), kRed32) << x;
    EXPECT_EQ(engine->SrcBmp().Pixel(30, 12), kWhite32);
    EXPECT_EQ(engine->UndoCount(), steps + 1);
    // Shift-press: a straight line on from the stroke's end.
    Stroke(window, {50, 40}, {50, 40}, Qt::ShiftModifier);
    EXPECT_EQ(engine->SrcBmp().Pixel(50, 25), kRed32);
    EXPECT_EQ(engine->UndoCount(), steps + 2);

    Find<QToolButton>(window, "sbToolEraser")->click();
    Stroke(window, {30, 5}, {30, 30});
    EXPECT_EQ(engine->SrcBmp().Pixel(30, 10) >> 24, 0u);

    QTest::keyClick(window.View(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window.ImageDraw()->SrcBmp().Pixel(30, 10), kRed32);
    QTest::keyClick(window.View(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(window.View(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window.ImageDraw()->SrcBmp().Pixel(30, 10), kWhite32);
    QTest::keyClick(window.View(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window.ImageDraw()->SrcBmp().Pixel(30, 10), kRed32);
}

TEST_F(MainWindowPaint, BrushAndFill)
{
    QImage white(120, 90, QImage::Format_RGB32);
    white.fill(Qt::white);
    white.setPixel(60, 0, qRgb(0, 0, 0)); // a dot the fill goes round
    const QString path = WritePicture(QStringLiteral("w.png"), white);
    TfrmZorozOvarav& window = StartWindow({path});
    TImageDraw* engine = window.ImageDraw();

    Find<QToolButton>(window, "sbToolBrush")->click();
    Stroke(window, {20, 60}, {90, 60});
    EXPECT_NE(engine->SrcBmp().Pixel(50, 60), kWhite32);
    EXPECT_EQ(engine->SrcBmp().Pixel(50, 85), kWhite32);

    Find<QToolButton>(window, "sbToolFill")->click();
    EXPECT_EQ(engine->ControlMode(), cmObject);
    const int steps = engine->UndoCount();
    Stroke(window, {5, 5}, {5, 5});
    EXPECT_EQ(engine->SrcBmp().Pixel(100, 5), kRed32);
    EXPECT_EQ(engine->SrcBmp().Pixel(60, 0), 0xFF000000u);
    EXPECT_EQ(engine->UndoCount(), steps + 1);
}

TEST_F(MainWindowPaint, TheCloneStampWithoutASourceSaysHowToChooseOne)
{
    QImage white(60, 40, QImage::Format_RGB32);
    white.fill(Qt::white);
    TfrmZorozOvarav& window = StartWindow({WritePicture(QStringLiteral("w.png"), white)});
    ClearCloneSource();
    Find<QToolButton>(window, "sbToolCloneStamp")->click();
    const QByteArray before(reinterpret_cast<const char*>(window.ImageDraw()->SrcBmp().Bits()),
                            60 * 40 * 4);
    Stroke(window, {10, 10}, {30, 10});
    ASSERT_EQ(FInfos.size(), 1);
    EXPECT_EQ(FInfos.front(), GetLangText(1, 254));
    EXPECT_EQ(
        QByteArray(reinterpret_cast<const char*>(window.ImageDraw()->SrcBmp().Bits()), 60 * 40 * 4),
        before);
}

} // namespace
