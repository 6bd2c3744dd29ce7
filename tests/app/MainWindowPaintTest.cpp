// The paint tools from the window offscreen: strokes of the pencil and the eraser, each one
// undo step, the brush, the fill tool's click, and the magic tools with their brush panel.
#include "WindowFixture.h"

#include "app/ViewWidget.h"
#include "appcore/LangText.h"
#include "engine/BrushTips.h"
#include "engine/ImageDraw.h"
#include "engine/ToolPropertyCells.h"
#include "lang/Texts.h"
#include "shapes/RowCells.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

using MainWindowPaint = WindowFixture;

// Colours are packed with alpha in the top byte, so this is opaque red; the eraser check below
// reads that byte alone with a shift of 24.
constexpr TColor32 kRed32 = 0xFFFF0000u;
constexpr TColor32 kWhite32 = 0xFFFFFFFFu;

// A left-button drag from picture point a to b, its steps taken in picture points.
void Stroke(TfrmZorozOvarav& window, QPoint a, QPoint b, Qt::KeyboardModifiers modifiers = {})
{
    // The press, four moves and the release all go to the view; the fixture's At turns each
    // picture point into a view point for the current placement.
    ViewWidget& view = *window.View();
    Mouse(view, QEvent::MouseButtonPress, At(window, a.x(), a.y()), Qt::LeftButton, modifiers);
    for (int i = 1; i <= 4; ++i) {
        // The moves land a quarter, a half, three quarters and all the way from a to b: for
        // (10,10) to (50,10) that is x 20, 30, 40 and 50. When a equals b, every event is at one
        // point and the stroke is a plain click.
        const QPoint p = a + (b - a) * i / 4;
        Mouse(view, QEvent::MouseMove, At(window, p.x(), p.y()), Qt::LeftButton, modifiers);
    }
    Mouse(view, QEvent::MouseButtonRelease, At(window, b.x(), b.y()), Qt::LeftButton, modifiers);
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
    // A baseline, so the checks below count only the steps these strokes add, whatever opening the
    // picture left on the stack.
    const int steps = engine->UndoCount();
    Stroke(window, {10, 10}, {50, 10});
    // The default pencil: 3 pixels, red, centred on the pointer.
    for (int x = 9; x <= 51; ++x)
        EXPECT_EQ(engine->SrcBmp().Pixel(x, 10), kRed32) << x;
    // Two pixels below the line lies outside a 3-pixel pen, which covers rows 9 to 11 only.
    EXPECT_EQ(engine->SrcBmp().Pixel(30, 12), kWhite32);
    EXPECT_EQ(engine->UndoCount(), steps + 1);
    // Shift-press: a straight line on from the stroke's end.
    Stroke(window, {50, 40}, {50, 40}, Qt::ShiftModifier);
    // Halfway between the last stroke's end (50,10) and the shift-press at (50,40), so only a
    // joining line can have painted it.
    EXPECT_EQ(engine->SrcBmp().Pixel(50, 25), kRed32);
    EXPECT_EQ(engine->UndoCount(), steps + 2);

    Find<QToolButton>(window, "sbToolEraser")->click();
    Stroke(window, {30, 5}, {30, 30});
    // The eraser's column at x 30 crosses the red line at y 10 and leaves a fully transparent
    // pixel there.
    EXPECT_EQ(engine->SrcBmp().Pixel(30, 10) >> 24, 0u);

    // The first undo takes back the eraser stroke only. The next two take back the shift line and
    // the pencil stroke, which leaves the pixel white. Redo brings back the pencil stroke, which
    // painted (30,10).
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
    // Twenty-five rows below the brush stroke, well beyond the brush's reach.
    EXPECT_EQ(engine->SrcBmp().Pixel(50, 85), kWhite32);

    Find<QToolButton>(window, "sbToolFill")->click();
    // The fill tool works in the object mode and not in the drawing mode the pencil uses.
    EXPECT_EQ(engine->ControlMode(), cmObject);
    const int steps = engine->UndoCount();
    // A click at (5,5) on the white, away from the black dot.
    Stroke(window, {5, 5}, {5, 5});
    EXPECT_EQ(engine->SrcBmp().Pixel(100, 5), kRed32);
    // The fill covers the white around the dot but leaves the differently coloured dot black.
    EXPECT_EQ(engine->SrcBmp().Pixel(60, 0), 0xFF000000u);
    EXPECT_EQ(engine->UndoCount(), steps + 1);
}

// Collects the view's paints.
class PaintsOf : public QObject {
public:
    // Watching begins when the object is built and ends when it is destroyed, so its scope is the
    // span of paints it collects; copying is deleted because each object owns its one filter
    // registration.
    explicit PaintsOf(QWidget* port) : FPort(port) { port->installEventFilter(this); }
    ~PaintsOf() override { FPort->removeEventFilter(this); }
    PaintsOf(const PaintsOf&) = delete;
    PaintsOf& operator=(const PaintsOf&) = delete;
    // The union of the regions of every paint event the port received, in the port's own
    // coordinates.
    QRegion Painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(event)->region();
        // Returning false lets every event through, so the view still paints as usual while being
        // watched.
        return false;
    }

private:
    QWidget* FPort;
};

TEST_F(MainWindowPaint, AStrokeRepaintsOnlyWhereItsDabsAre)
{
    QImage white(400, 300, QImage::Format_RGB32);
    white.fill(Qt::white);
    TfrmZorozOvarav& window = StartWindow({WritePicture(QStringLiteral("w.png"), white)});
    TImageDraw* engine = window.ImageDraw();
    ViewWidget& view = *window.View();
    Find<QToolButton>(window, "sbToolBrush")->click();
    constexpr int kWidth = 9;
    // The brush's width cell in its row of the tool property table; the expected rectangle below
    // is built from this same width.
    SetCellInt(*engine->PropDT()->Items(int(shBrush)), ToolPropertyCells::cellOutWidth, kWidth);
    const QPoint from(100, 150), to(160, 150);
    // Moving there first and flushing events gets the cursor's first repaint done before the
    // paints start being collected.
    Mouse(view, QEvent::MouseMove, At(window, from.x(), from.y()), Qt::NoButton);
    QApplication::processEvents();

    PaintsOf paints(view.viewport());
    Mouse(view, QEvent::MouseButtonPress, At(window, from.x(), from.y()), Qt::LeftButton);
    // Each event is flushed at once, so its queued paints arrive while the filter is still
    // installed.
    QApplication::processEvents();
    for (int i = 1; i <= 6; ++i) {
        const QPoint p = from + (to - from) * i / 6;
        Mouse(view, QEvent::MouseMove, At(window, p.x(), p.y()), Qt::LeftButton);
        QApplication::processEvents();
    }
    Mouse(view, QEvent::MouseButtonRelease, At(window, to.x(), to.y()), Qt::LeftButton);
    QApplication::processEvents();

    // Guards against an empty result: a stroke that drew nothing could still pass the region check
    // below.
    ASSERT_NE(engine->SrcBmp().Pixel(130, 150), kWhite32);
    // The dabs' squares centred on the pointer, and the outline of the brush cursor around
    // the last, two view pixels beyond them.
    const QRect dabs(At(window, from.x() - kWidth / 2, from.y() - kWidth / 2),
                     At(window, to.x() - kWidth / 2 + kWidth, to.y() - kWidth / 2 + kWidth) -
                         QPoint(1, 1));
    EXPECT_FALSE(paints.Painted.isEmpty());
    // Removing the allowed area from everything painted must leave nothing; on failure the message
    // gives the bounding box of what was painted.
    EXPECT_EQ(paints.Painted - dabs.adjusted(-2, -2, 2, 2), QRegion())
        << "painted " << paints.Painted.boundingRect().x() << ","
        << paints.Painted.boundingRect().y() << " " << paints.Painted.boundingRect().width()
        << "x" << paints.Painted.boundingRect().height();
}

TEST_F(MainWindowPaint, TheCloneStampWithoutASourceSaysHowToChooseOne)
{
    QImage white(60, 40, QImage::Format_RGB32);
    white.fill(Qt::white);
    TfrmZorozOvarav& window = StartWindow({WritePicture(QStringLiteral("w.png"), white)});
    // The clone source is cleared so the stamp starts with none.
    ClearCloneSource();
    Find<QToolButton>(window, "sbToolCloneStamp")->click();
    // A snapshot of the whole 60 x 40 picture at four bytes a pixel, compared after the stroke.
    const QByteArray before(reinterpret_cast<const char*>(window.ImageDraw()->SrcBmp().Bits()),
                            60 * 40 * 4);
    Stroke(window, {10, 10}, {30, 10});
    // The stroke produces exactly one message, the hint about choosing a source, and no change to
    // any pixel.
    ASSERT_EQ(FInfos.size(), 1);
    EXPECT_EQ(FInfos.front(), GetLangText(Txt::CloneStampChooseSource));
    EXPECT_EQ(
        QByteArray(reinterpret_cast<const char*>(window.ImageDraw()->SrcBmp().Bits()), 60 * 40 * 4),
        before);
}

} // namespace

namespace {

TEST_F(MainWindowPaint, MagicToolsPaintWithTheirPanelAndPutThemselvesAway)
{
    const QString path = WritePicture(QStringLiteral("g.png"), GradientPicture(120, 90));
    TfrmZorozOvarav& window = StartWindow({path});
    // Sets a shape tool as the current tool before any magic tool is pressed.
    window.SetTool(shRectangle);
    TImageDraw* engine = window.ImageDraw();
    QWidget* panel = Find<QWidget>(window, "pnlDrawEffect");

    // Each tool shows the parts of the panel it uses.
    const struct {
        const char* Button;
        TEffectMode Mode;
        // The names of panel parts that must be visible, and that must be hidden, while this tool
        // is active.
        std::vector<const char*> Shown, Hidden;
    } tools[] = {
        {"sbToolMosaic",
         emMosaic,
         {"pnlDrawEffectBrushEraser", "pnlDrawEffectValue1"},
         {"pnlDrawEffectBrushColor", "pnlDrawEffectBrushStyle"}},
        {"sbToolColorize",
         emColorize,
         {"pnlDrawEffectBrushColor", "pnlDrawEffectColorizeColor"},
         {"pnlDrawEffectValue1"}},
        {"sbToolHighlighter",
         emHighlighter,
         {"pnlDrawEffectBrushColor", "pnlDrawEffectBrushStyle"},
         {"pnlDrawEffectBrushEraser"}},
        {"sbToolRedEye",
         emRedEye,
         {"pnlDrawEffectBrushSize"},
         {"pnlDrawEffectBrushEraser", "pnlDrawEffectValue1", "pnlDrawEffectBrushColor"}},
    };
    for (const auto& t : tools) {
        Find<QToolButton>(window, t.Button)->click();
        // One tool ran before: pressing another keeps the panel up.
        EXPECT_TRUE(window.EffectDrawing()) << t.Button;
        EXPECT_EQ(engine->EffectMode(), t.Mode);
        EXPECT_EQ(engine->ControlMode(), cmEffectDraw);
        EXPECT_TRUE(panel->isVisible());
        for (const char* name : t.Shown)
            EXPECT_TRUE(Find<QWidget>(window, name)->isVisible()) << t.Button << " " << name;
        for (const char* name : t.Hidden)
            EXPECT_FALSE(Find<QWidget>(window, name)->isVisible()) << t.Button << " " << name;
    }
    // After the loop only the last tool pressed stays checked.
    EXPECT_TRUE(Find<QToolButton>(window, "sbToolRedEye")->isChecked());
    EXPECT_FALSE(Find<QToolButton>(window, "sbToolMosaic")->isChecked());

    // The bokeh brush: the picture is blurred at once, a stroke paints it sharp again, and
    // a new strength from the panel blurs it again.
    Find<QToolButton>(window, "sbToolBokeh")->click();
    // The slider gives a size, and the radius is half of it: 40 gives 20.
    Find<QSlider>(window, "editDrawEffectBrushSizeSlider")->setValue(40);
    EXPECT_EQ(engine->EffectDrawRadius(), 20);
    const QImage picture = GradientPicture(120, 90);
    // The centre differs from the unchanged gradient as soon as the tool is chosen, before any
    // stroke.
    EXPECT_NE(engine->SrcBmp().Pixel(60, 45), picture.pixel(60, 45));
    const int steps = engine->UndoIndex();
    Stroke(window, {60, 45}, {62, 45});
    EXPECT_EQ(engine->UndoIndex(), steps + 1);
    Find<QSlider>(window, "editDrawEffectValue1Slider")->setValue(30);
    // The strength of 30 from the value slider is written to the setting read here.
    EXPECT_EQ(ConfigInt(2, 14), 30);

    // Any other tool puts the magic tool away and brings back the tool before.
    Find<QToolButton>(window, "sbToolPencil")->click();
    EXPECT_FALSE(window.EffectDrawing());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(engine->EffectMode(), emNone);
    EXPECT_FALSE(Find<QToolButton>(window, "sbToolBokeh")->isChecked());
    EXPECT_EQ(window.CurrentTool(), shPencil);
    Find<QToolButton>(window, "sbToolWarping")->click();
    // Pressing warping twice turns it off again, so no magic tool is left active and the pencil
    // returns in its drawing mode.
    Find<QToolButton>(window, "sbToolWarping")->click(); // up again
    EXPECT_FALSE(window.EffectDrawing());
    EXPECT_EQ(window.CurrentTool(), shPencil);
    EXPECT_EQ(engine->ControlMode(), cmProcess);
}

} // namespace
