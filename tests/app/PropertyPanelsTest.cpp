// The property panels offscreen: which panels each tool shows, changes reaching the selected
// objects and the tool defaults, the one selected object's values, the styles strip, text
// typed into a text object, colour picking, the free shape's node panel, and the tool
// defaults kept in Property.db.
#include "WindowFixture.h"

#include "support/EngineFixture.h"

#include "app/panels/ColorButton.h"
#include "app/panels/OpacityPanel.h"
#include "app/panels/PropertyPanels.h"
#include "app/PropertyTable.h"
#include "app/panels/RulerPanel.h"
#include "app/SelectionTable.h"
#include "app/panels/StyleStrip.h"
#include "app/ViewWidget.h"
#include "app/panels/WidthPanel.h"
#include "datatable/DataTable.h"
#include "engine/DefaultShapeTables.h"
#include "engine/ImageDraw.h"
#include "engine/ToolPropertyCells.h"
#include "shapes/ImageFreeShape.h"
#include "shapes/ImageText.h"
#include "shapes/RowCells.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <set>

using namespace ToolPropertyCells;

namespace {

using PropertyPanels = WindowFixture;

// Column indexes into an object's row, shared by RectangleRow when writing and by the
// CellText/CellInt checks when reading, so a row built here and read back after WriteShapesToRows
// lines up cell for cell.
constexpr int colColor = 14, colFillColor = 15, colOpacity = 16, colOutWidth = 18, colIsFill = 21,
              colStyleId = 24, colEndType = 30, colLineType = 35;

// A rectangle row as a document holds it: frame, colours, opacity and width.
QString RectangleRow(int left, int top, TColor color, int opacity, int width)
{
    // Twenty-five cells, so every index up to colStyleId (24) exists; cells not set below stay
    // empty in the joined row.
    QStringList cells(25);
    cells[1] = QStringLiteral("3");
    cells[3] = cells[4] = QStringLiteral("0");
    cells[10] = QString::number(left);
    cells[11] = QString::number(top);
    // Right and bottom sit 30 past left and top, so each rectangle is 30 by 30; the tests'
    // rectangles at (10,10) and (60,60) do not overlap.
    cells[12] = QString::number(left + 30);
    cells[13] = QString::number(top + 30);
    cells[colColor] = QString::number(color);
    cells[colFillColor] = QStringLiteral("16777215");
    cells[colOpacity] = QString::number(opacity);
    cells[17] = cells[19] = cells[21] = cells[22] = cells[24] = QStringLiteral("0");
    cells[colOutWidth] = QString::number(width);
    cells[20] = QStringLiteral("-1");
    // Joined with commas into the single line of text that CreateShapeAuto takes.
    return cells.join(QLatin1Char(','));
}

// The objects' rows brought up to date, in drawing order.
std::vector<TRow*> ObjectRows(TImageDraw& engine)
{
    // The rows are rewritten from the live shapes first, so a change made through a panel is
    // already in the cells the caller reads.
    engine.WriteShapesToRows();
    std::vector<TRow*> rows;
    // Order follows the data table's items, so back() is the object created last.
    for (int i = 0; i < engine.DT()->ItemCount(); ++i)
        rows.push_back(engine.DT()->Items(i));
    return rows;
}

// Clicks a colour of the button's menu grid (as the user does after opening it).
void ChooseGridColour(TColorButton& button, int index)
{
    // A grid cell is found by the object name "colour" plus its index, so 13 looks up "colour13";
    // the assertion ends the test when the menu has no such cell.
    auto* cell = button.Menu()->findChild<QToolButton*>(QStringLiteral("colour%1").arg(index));
    ASSERT_NE(cell, nullptr);
    cell->click();
}

QAction* MenuAction(TColorButton& button, const char* name)
{
    // Gives null when the menu has no action of that name; callers trigger the result at once.
    return button.Menu()->findChild<QAction*>(QLatin1String(name));
}

bool Shown(QWidget& window, const char* name)
{
    // Searches every descendant of the window by object name; a missing name records a failure and
    // counts as not shown.
    QWidget* widget = window.findChild<QWidget*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    // isVisibleTo the window rather than isVisible, so a panel counts as shown by its own and its
    // parents' state even though the offscreen window is never on a screen.
    return widget && widget->isVisibleTo(&window);
}

// Each tool button is clicked in turn, and every name in the list must be shown exactly when it is
// in that tool's set, so a panel left over from the previous tool fails the case.
TEST_F(PropertyPanels, EachToolShowsItsPanelsWithItsDefaults)
{
    TfrmZorozOvarav& window = StartWindow();
    struct TCase {
        const char* Button;
        TShapeType Tool;
        std::set<std::string> Shown; // of the names below
    };
    // Checked for every tool: a name missing from a case's set must be hidden for that tool.
    const char* names[] = {"pnlWidth",    "pnlOpacity",   "clColor",         "clFillColor",
                           "btnPenStyle", "sbArrow0",     "sbLineType0",     "pnlText",
                           "txtText",     "pnlStyles",    "lblNoProperties", "pnlPropPencil",
                           "pnlPropFill", "pnlPropBrush", "pnlPropGradient", "pnlPropSelection0"};
    // The three selection buttons all choose shSelection; they differ only in the panels that
    // appear.
    const TCase cases[] = {
        {"sbShape3",
         shRectangle,
         {"pnlWidth", "pnlOpacity", "clColor", "clFillColor", "btnPenStyle", "pnlStyles"}},
        {"sbShape15",
         shEllipse,
         {"pnlWidth", "pnlOpacity", "clColor", "clFillColor", "btnPenStyle", "pnlStyles"}},
        {"sbShape2",
         shArrow,
         {"pnlWidth", "pnlOpacity", "clColor", "btnPenStyle", "sbArrow0", "sbLineType0",
          "pnlStyles"}},
        // A line has no heads to choose.
        {"sbShape5",
         shLine,
         {"pnlWidth", "pnlOpacity", "clColor", "btnPenStyle", "sbLineType0", "pnlStyles"}},
        {"sbShape12", shHLRect, {"pnlOpacity", "clFillColor"}},
        // The text box shows only with a text object selected.
        {"sbShape8",
         shText,
         {"pnlWidth", "pnlOpacity", "clColor", "clFillColor", "btnPenStyle", "pnlText",
          "pnlStyles"}},
        {"sbToolHand", shHand, {"lblNoProperties"}},
        {"sbShape4", shLines, {"pnlWidth", "pnlOpacity", "clColor", "pnlStyles", "pnlPropPencil"}},
        {"sbToolFill", shFill, {"clFillColor", "pnlPropFill"}},
        {"sbToolBrush", shBrush, {"pnlOpacity", "clFillColor", "pnlPropBrush"}},
        {"sbToolCloneStamp", shCloneStamp, {"pnlOpacity", "pnlPropBrush"}},
        // The gradient is a kind of the selection tool with panels of its own.
        {"sbSelection6", shSelection, {"pnlOpacity", "pnlPropGradient"}},
        {"sbSelection0", shSelection, {"pnlPropSelection0"}},
        {"sbSelection5", shSelection, {"pnlPropSelection0"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Button);
        Find<QToolButton>(window, c.Button)->click();
        // Stops at the first button that does not switch the tool, since the panel checks after it
        // would mean nothing.
        ASSERT_EQ(window.CurrentTool(), c.Tool);
        // With nothing selected, the panels are built for the current tool.
        EXPECT_EQ(window.PropertyPanels()->PanelKind(), c.Tool);
        for (const char* name : names)
            EXPECT_EQ(Shown(window, name), c.Shown.count(name) == 1) << name;
        // Tools without a width panel skip the width, opacity and outline default checks.
        if (!c.Shown.count("pnlWidth")) continue;
        // The tool's own defaults show.
        const QStringList defaults = DefaultPropertyCells(c.Tool);
        // The values shown are compared with the tool's built-in default cells, indexed by the
        // ToolPropertyCells constants.
        EXPECT_EQ(window.PropertyPanels()->WidthPanel()->Width(), defaults[cellOutWidth].toInt());
        EXPECT_EQ(window.PropertyPanels()->OpacityPanel()->Opacity(),
                  defaults[cellOpacity].toInt());
        EXPECT_EQ(window.PropertyPanels()->OutlineColorButton()->Color(),
                  TColor(defaults[cellColor].toInt()));
    }
}

// Two rectangles are created, all selected and an undo point saved before the cases, so each
// case's undo count starts from a settled state.
TEST_F(PropertyPanels, ChangesReachTheSelectedObjectsAndTheToolDefaultsAsOneUndoStepEach)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(200, 150));
    TfrmZorozOvarav& window = StartWindow({path});
    Find<QToolButton>(window, "sbShape3")->click(); // rectangle
    TImageDraw& engine = *window.ImageDraw();
    // Widths 2 and 4 differ so that the undo checks at the end can tell each object got its own
    // width back.
    engine.CreateShapeAuto(RectangleRow(10, 10, 0x0000FF, 255, 2), nullptr, 0, 0);
    engine.CreateShapeAuto(RectangleRow(60, 60, 0x00FF00, 255, 4), nullptr, 0, 0);
    engine.SelectShape(selAll, -1);
    // Marked changed before SaveUndo, so creating the objects is recorded as its own step and not
    // counted against the first case.
    engine.SetChanged(true);
    engine.SaveUndo();
    // Both must be selected, or a change would reach only one row.
    ASSERT_EQ(engine.ShapeSelectedCount(), 2);
    TPropertyPanels& panels = *window.PropertyPanels();

    struct TCase {
        const char* What;
        std::function<void()> Do;
        // The same column is compared in every object row, so both objects must take the value.
        int Column; // of both object rows
        QString Value;
        // Index into the rectangle tool's default cells, checked alongside the objects.
        int Cell; // of the rectangle tool's defaults
    };
    const TCase cases[] = {
        {"width 7: next page, second button",
         [&] {
             // Widths come in pages of five (page 2 holds 11 to 15, as a later test shows), so one
             // page down from the first page makes the second button 5 + 2 = 7.
             Find<QToolButton>(window, "sbWidthPageDown")->click();
             Find<QToolButton>(window, "sbWidth2")->click();
         },
         colOutWidth, QStringLiteral("7"), cellOutWidth},
        {"outline colour from the menu grid",
         [&] { ChooseGridColour(*panels.OutlineColorButton(), 13); }, // 0x0000FF, blue
         colColor, QString::number(0xFF0000), cellColor},
        {"fill colour", [&] { ChooseGridColour(*panels.FillColorButton(), 9); }, colFillColor,
         QString::number(0x0080FF), cellFillColor},
        {"no fill", [&] { MenuAction(*panels.FillColorButton(), "muNone")->trigger(); }, colIsFill,
         QStringLiteral("0"), cellIsFill},
        // A page step by keyboard applies at once, like a finished drag.
        {"opacity by a page key",
         [&] {
             // Focus is put on the slider first, or the key press would not reach it.
             QSlider* slider = panels.OpacityPanel()->Slider();
             slider->setFocus();
             QTest::keyClick(slider, Qt::Key_PageDown);
         },
         colOpacity, QString::number(255 - 16), cellOpacity},
    };
    // Cases run in order on the same two objects, so each starts from the values the one before it
    // left.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Counted per case: each change must add exactly one undo step, whatever the number of
        // objects it touched.
        const int undoSteps = engine.UndoCount();
        c.Do();
        for (TRow* row : ObjectRows(engine))
            EXPECT_EQ(CellText(*row, c.Column), c.Value);
        // The same value reaching the rectangle tool's defaults shows that a change made on a
        // selection also becomes the default.
        EXPECT_EQ(ToolCell(window, shRectangle, c.Cell), c.Value);
        EXPECT_EQ(engine.UndoCount(), undoSteps + 1);
    }
    // Opacity 239 of 255 is 93.7 %, shown rounded as 94%.
    EXPECT_EQ(Text(window, "lblOpacity"), QStringLiteral("94%"));

    // Undone, the objects take their widths back and the panels keep showing the tool.
    window.UndoStep();
    window.UndoStep();
    window.UndoStep();
    window.UndoStep();
    window.UndoStep();
    // Rows read fresh after the undos, in creation order: the first rectangle was made with width
    // 2, the second with 4.
    const std::vector<TRow*> rows = ObjectRows(engine);
    EXPECT_EQ(CellInt(*rows[0], colOutWidth), 2);
    EXPECT_EQ(CellInt(*rows[1], colOutWidth), 4);
}

TEST_F(PropertyPanels, WithNothingSelectedOnlyTheDefaultsChange)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(100, 100));
    TfrmZorozOvarav& window = StartWindow({path});
    Find<QToolButton>(window, "sbShape15")->click(); // ellipse
    TImageDraw& engine = *window.ImageDraw();
    // Taken before any panel change, to prove that changing only defaults adds no undo step.
    const int undoSteps = engine.UndoCount();
    // Width 5 is on the first page, so no page step is needed.
    Find<QToolButton>(window, "sbWidth5")->click();
    ChooseGridColour(*window.PropertyPanels()->OutlineColorButton(), 11);
    EXPECT_EQ(ToolCell(window, shEllipse, cellOutWidth), QStringLiteral("5"));
    EXPECT_EQ(ToolCell(window, shEllipse, cellColor), QString::number(0x00C000));
    EXPECT_FALSE(engine.Changed());
    EXPECT_EQ(engine.UndoCount(), undoSteps);

    // The next ellipse is drawn with them.
    Drag(*window.View(), At(window, 10, 10), At(window, 60, 50));
    ASSERT_NE(engine.CurrentShape(), nullptr);
    EXPECT_EQ(engine.CurrentShape()->OutWidth(), 5);
    EXPECT_EQ(engine.CurrentShape()->Color(), TColor(0x00C000));
}

TEST_F(PropertyPanels, OneSelectedObjectShowsItsOwnValuesWithoutTouchingTheDefaults)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(200, 150));
    TfrmZorozOvarav& window = StartWindow({path});
    // The arrow tool stays active while a rectangle is selected, so the panels must follow the
    // object's kind, not the tool's.
    Find<QToolButton>(window, "sbShape2")->click(); // arrow: another kind than the object
    TImageDraw& engine = *window.ImageDraw();
    // Width 12 and opacity 100 are the values the panels must show for this one object.
    TImgShape* shape =
        engine.CreateShapeAuto(RectangleRow(20, 20, 0x123456, 100, 12), nullptr, 0, 0);
    ASSERT_NE(shape, nullptr);
    // selOne selects just this object, as a click on it would.
    engine.ClickShape(selOne, shape->Id());
    TPropertyPanels& panels = *window.PropertyPanels();
    // Read before the object's values are shown, to prove below that showing them writes nothing
    // into the defaults.
    const QString defaultWidth = ToolCell(window, shRectangle, cellOutWidth);

    EXPECT_TRUE(panels.ShowsObject());
    EXPECT_EQ(panels.PanelKind(), shRectangle);
    EXPECT_EQ(panels.WidthPanel()->Width(), 12);
    // Width 12 opens the page of widths 11 to 15.
    EXPECT_EQ(panels.WidthPanel()->Page(), 2);
    // The second button of that page holds 12; the first reads 11, its label starting with a
    // space.
    EXPECT_TRUE(Find<QToolButton>(window, "sbWidth2")->isChecked());
    EXPECT_EQ(Text(window, "sbWidth1"), QStringLiteral(" 11 px"));
    EXPECT_EQ(panels.OpacityPanel()->Opacity(), 100);
    // 100 of 255 is 39.2 %, shown rounded as 39%.
    EXPECT_EQ(Text(window, "lblOpacity"), QStringLiteral("39%"));
    EXPECT_EQ(panels.OutlineColorButton()->Color(), TColor(0x123456));
    EXPECT_TRUE(Shown(window, "clFillColor")); // the rectangle's panels, not the arrow's
    EXPECT_FALSE(Shown(window, "sbArrow0"));
    EXPECT_EQ(ToolCell(window, shRectangle, cellOutWidth), defaultWidth);

    // Nothing selected: the tool's defaults again.
    engine.SelectShape(selNone, -1);
    // Deselected, the panels fall back to the current tool: its kind, and the arrow's built-in
    // width.
    EXPECT_FALSE(panels.ShowsObject());
    EXPECT_EQ(panels.PanelKind(), shArrow);
    EXPECT_EQ(panels.WidthPanel()->Width(), DefaultPropertyCells(shArrow)[cellOutWidth].toInt());
}

TEST_F(PropertyPanels, AStyleFromTheStripRestylesTheSelectedArrowAndBecomesTheDefault)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(200, 150));
    TfrmZorozOvarav& window = StartWindow({path});
    Find<QToolButton>(window, "sbShape2")->click(); // arrow
    TImageDraw& engine = *window.ImageDraw();
    // The drag draws an arrow, which stays selected after it.
    Drag(*window.View(), At(window, 20, 20), At(window, 120, 90));
    ASSERT_EQ(engine.ShapeSelectedCount(), 1);
    TStyleStrip& strip = *window.PropertyPanels()->StyleStrip();
    // The strip holds 13 styles for the arrow.
    ASSERT_EQ(strip.StyleCount(), 13);
    // Each thumbnail is drawn by an arrow: more than its background shows.
    const QImage thumb = strip.Thumb(4)->Image();
    // Every pixel of thumbnail 4 is collected; more than two distinct colours means something was
    // drawn over the background.
    std::set<QRgb> colours;
    for (int y = 0; y < thumb.height(); ++y)
        for (int x = 0; x < thumb.width(); ++x)
            colours.insert(thumb.pixel(x, y));
    EXPECT_GT(colours.size(), 2u);
    // Before any choice, the first style is the current one.
    EXPECT_TRUE(strip.Thumb(0)->IsCurrent());

    const int undoSteps = engine.UndoCount();
    // A left click on the thumbnail applies style 4 to the selected arrow as one undo step.
    QTest::mouseClick(strip.Thumb(4), Qt::LeftButton);
    // back() is the newest row, the arrow just drawn.
    const TRow& row = *ObjectRows(engine).back();
    EXPECT_EQ(CellInt(row, colStyleId), 4);
    // Style 4 also sets the object's line type and end type cells, besides its style id.
    EXPECT_EQ(CellInt(row, colLineType), 1);
    EXPECT_EQ(CellInt(row, colEndType), 2);
    EXPECT_EQ(ToolCell(window, shArrow, cellStyleId), QStringLiteral("4"));
    EXPECT_EQ(engine.UndoCount(), undoSteps + 1);
    QApplication::processEvents(); // the strip is rebuilt for the new style
    EXPECT_TRUE(window.PropertyPanels()->StyleStrip()->Thumb(4)->IsCurrent());
    // The line type buttons follow the chosen style.
    EXPECT_TRUE(Find<QToolButton>(window, "sbLineType1")->isChecked());

    // The connector button takes the first connector style.
    Find<QToolButton>(window, "sbLineType2")->click();
    // Clicking line type 2 changes the object's line type and moves the arrow default to style 7.
    EXPECT_EQ(CellInt(*ObjectRows(engine).back(), colLineType), 2);
    EXPECT_EQ(ToolCell(window, shArrow, cellStyleId), QStringLiteral("7"));
}

TEST_F(PropertyPanels, TheTextBoxTypesIntoTheSelectedTextObject)
{
    // StartActiveOn gives an active window on a 200 by 150 picture, held in FWindow.
    ASSERT_TRUE(StartActiveOn(200, 150));
    TfrmZorozOvarav& window = *FWindow;
    Find<QToolButton>(window, "sbShape8")->click(); // text
    TImageDraw& engine = *window.ImageDraw();
    // Drawing with the text tool creates a text object and leaves it selected, which makes the
    // text box appear.
    Drag(*window.View(), At(window, 20, 20), At(window, 150, 80));
    ASSERT_EQ(engine.ShapeSelectedCount(), 1);
    // The cast gives null when the current shape is not a text object, and the test stops there.
    auto* text = dynamic_cast<TImgText*>(engine.CurrentShape());
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(Shown(window, "txtText"));

    const int undoSteps = engine.UndoCount();
    auto* box = Find<QPlainTextEdit>(window, "txtText");
    box->setFocus();
    // Each key reaches the object's text at once: it holds the whole string while the box still
    // has focus.
    QTest::keyClicks(box, QStringLiteral("Hi, there"));
    EXPECT_EQ(text->Text(), QStringLiteral("Hi, there"));
    // Typing is one undo step, once the box is left.
    window.View()->setFocus();
    // The whole string is a single step, not one per key typed.
    EXPECT_EQ(engine.UndoCount(), undoSteps + 1);

    // Bold reaches both the selected text object and the text tool's default cell.
    Find<QToolButton>(window, "sbFontBold")->click();
    EXPECT_TRUE(text->FontBold());
    EXPECT_EQ(ToolCell(window, shText, cellFontBold), QStringLiteral("1"));
}

TEST_F(PropertyPanels, AColourPickedFromThePictureGoesToTheAskingButton)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(100, 100));
    TfrmZorozOvarav& window = StartWindow({path});
    Find<QToolButton>(window, "sbShape3")->click();
    TPropertyPanels& panels = *window.PropertyPanels();
    // Picking starts from the fill button's menu, so the colour must go to that button and not to
    // the outline one.
    MenuAction(*panels.FillColorButton(), "muPickColour")->trigger();
    ASSERT_TRUE(panels.Picking());
    ViewWidget& view = *window.View();
    // A press and release at picture point (10, 20) picks rather than draws, and picking ends with
    // the release.
    Mouse(view, QEvent::MouseButtonPress, At(window, 10, 20), Qt::LeftButton);
    Mouse(view, QEvent::MouseButtonRelease, At(window, 10, 20), Qt::LeftButton);
    EXPECT_FALSE(panels.Picking());
    // The gradient picture: red x * 4, green y * 4, blue 0x40 (a TColor is 0xBBGGRR).
    const TColor expected = TColor(40) | (TColor(80) << 8) | (TColor(0x40) << 16);
    EXPECT_EQ(panels.FillColorButton()->Color(), expected);
    // A picked fill colour also turns the fill on.
    EXPECT_TRUE(panels.FillColorButton()->IsOn());
    // The picked colour becomes the rectangle tool's default fill too.
    EXPECT_EQ(ToolCell(window, shRectangle, cellFillColor), QString::number(expected));
    // The click picked: it drew nothing.
    EXPECT_EQ(window.ImageDraw()->ShapeCount(), 0);

    // A right click cancels.
    MenuAction(*panels.OutlineColorButton(), "muPickColour")->trigger();
    // A right press ends picking without taking a colour.
    Mouse(view, QEvent::MouseButtonPress, At(window, 50, 50), Qt::RightButton);
    EXPECT_FALSE(panels.Picking());
}

TEST_F(PropertyPanels, TheNodePanelFollowsTheSelectedFreeShapeAndRunsItsCommands)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(200, 150));
    TfrmZorozOvarav& window = StartWindow({path});
    Find<QToolButton>(window, "sbShape16")->click();
    TImageDraw& engine = *window.ImageDraw();
    // The free shape panel stays hidden until a free shape is selected.
    EXPECT_FALSE(Shown(window, "pnlPropFreeShape"));
    // Four nodes, with the new shape left selected.
    TImgFreeShape* shape = BuildFreeShape(engine, {{10, 10}, {60, 10}, {60, 60}, {90, 60}});
    ASSERT_NE(shape, nullptr);
    // Saved so the undo index counted below starts after the shape was built.
    engine.SaveUndo();

    auto button = [&](const char* name) { return Find<QToolButton>(window, name); };
    // Returns the subset of the given buttons that are enabled, so a comparison shows exactly
    // which are on.
    auto enabled = [&](std::initializer_list<const char*> names) {
        std::set<std::string> on;
        for (const char* name : names)
            if (button(name)->isEnabled()) on.insert(name);
        return on;
    };
    const auto nodeButtons = {"sbFreeShapeAddNode", "sbFreeShapeDeleteNode",
                              "sbFreeShapeSetCommonTangent", "sbFreeShapeSetSingleTangent",
                              "sbFreeShapeHideTangent"};
    ASSERT_TRUE(Shown(window, "pnlPropFreeShape"));
    // With no node chosen, only adding a node is offered.
    EXPECT_TRUE(button("sbFreeShapeControlMode2")->isChecked());
    EXPECT_EQ(enabled(nodeButtons), (std::set<std::string>{"sbFreeShapeAddNode"}));
    // A node chosen on the shape (a state change only) enables the node commands.
    shape->SetSelectPointIndex(2);
    // All five node commands are enabled once a node is chosen.
    EXPECT_EQ(enabled(nodeButtons).size(), 5u);
    // Choosing a node leaves the engine unmodified.
    EXPECT_FALSE(engine.Modified());

    // Counted from here: each command that changes the shape adds one step.
    const int steps = engine.UndoIndex();
    // A single tangent makes the node a corner, as one undo step.
    button("sbFreeShapeSetSingleTangent")->click();
    EXPECT_FALSE(shape->Smooth(1));
    EXPECT_EQ(engine.UndoIndex(), steps + 1);
    button("sbFreeShapeSetSingleTangent")->click(); // already a corner: no step
    EXPECT_EQ(engine.UndoIndex(), steps + 1);
    button("sbFreeShapeAddNode")->click();
    // Adding a node waits for the node to be placed instead of adding one at once.
    EXPECT_TRUE(shape->PointAdding());

    // Skew mode: the node commands go, waiting for a node ends.
    button("sbFreeShapeControlMode4")->click();
    EXPECT_EQ(shape->ControlMode(), cmSkew);
    EXPECT_FALSE(shape->PointAdding());
    EXPECT_TRUE(enabled(nodeButtons).empty());
    // The mode switch is itself a step: two since the count was taken.
    EXPECT_EQ(engine.UndoIndex(), steps + 2);

    // Deselecting the free shape hides its panel again.
    engine.SelectShape(selNone, -1);
    EXPECT_FALSE(Shown(window, "pnlPropFreeShape"));
}

TEST_F(PropertyPanels, ToolDefaultsSurviveARestartAndADamagedFileIsSetAside)
{
    TfrmZorozOvarav& window = StartWindow();
    Find<QToolButton>(window, "sbShape3")->click();
    // Width 4 and grid colour 14 become the rectangle tool's defaults.
    Find<QToolButton>(window, "sbWidth4")->click();
    ChooseGridColour(*window.PropertyPanels()->OutlineColorButton(), 14);
    FWindow.reset(); // the window writes Property.db at its end
    // The defaults file is looked for under the test's temporary data folder.
    const QString file = TempPath(QStringLiteral("data/Property.db"));
    ASSERT_TRUE(QFile::exists(file));

    // A new window reads the stored defaults back.
    TfrmZorozOvarav& again = StartWindow();
    Find<QToolButton>(again, "sbShape3")->click();
    EXPECT_EQ(again.PropertyPanels()->WidthPanel()->Width(), 4);
    EXPECT_EQ(again.PropertyPanels()->OutlineColorButton()->Color(), TColor(0xFF0080));
    FWindow.reset();

    // A file that cannot be read is kept aside, never overwritten; the defaults come back.
    QFile damaged(file);
    // Bytes that are not a table, so the next load fails to read the file.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a table \x01\x02\x03");
    damaged.close();
    TfrmZorozOvarav& third = StartWindow();
    // The unreadable file is found under its own name plus ".bad" after the start.
    EXPECT_TRUE(QFile::exists(file + QStringLiteral(".bad")));
    Find<QToolButton>(third, "sbShape3")->click();
    // With the file set aside, the rectangle width is the built-in default again.
    EXPECT_EQ(third.PropertyPanels()->WidthPanel()->Width(),
              DefaultPropertyCells(shRectangle)[cellOutWidth].toInt());
}

TEST_F(PropertyPanels, ShortRowsAreCompletedAndValuesBroughtIntoRange)
{
    const QString file = TempPath(QStringLiteral("short.db"));
    {
        TDataTable written;
        written.SetIsAddVerifyCode(true);
        written.SetFileName(file);
        // Row 0 has one cell, to check that a short row is completed to the full default length.
        written.AddItem(QStringList{QStringLiteral("0")}); // a row of one cell
        QStringList rectangle = DefaultPropertyCells(shRectangle);
        // Values out of range or not numbers, each expected to be replaced on load.
        rectangle[cellOutWidth] = QStringLiteral("5000");
        rectangle[cellOpacity] = QStringLiteral("abc");
        rectangle[cellStyleId] = QStringLiteral("99");
        rectangle[cellPenStyle] = QStringLiteral("-3");
        // Defaults for types 1 up to the one before shRectangle, so the rectangle row lands at
        // index shRectangle.
        for (int type = 1; type < int(shRectangle); ++type)
            written.AddItem(DefaultPropertyCells(TShapeType(type)));
        // The file ends here; rows for the later tools up to shCustomStyle must be added on load.
        written.AddItem(rectangle); // and no rows for the later tools
        ASSERT_TRUE(written.Save());
    }
    TDataTable table;
    EXPECT_TRUE(LoadPropertyTable(table, file));
    // One row for each type from 0 through shCustomStyle.
    ASSERT_EQ(table.ItemCount(), int(shCustomStyle) + 1);
    const TRow& rectangle = *table.Items(shRectangle);
    // Replaced on load: width 5000 becomes 999, opacity "abc" becomes 255, style 99 becomes 11,
    // pen style -3 becomes 0.
    EXPECT_EQ(rectangle.Text(cellOutWidth), QStringLiteral("999"));
    EXPECT_EQ(rectangle.Text(cellOpacity), QStringLiteral("255"));
    EXPECT_EQ(rectangle.Text(cellStyleId), QStringLiteral("11"));
    EXPECT_EQ(rectangle.Text(cellPenStyle), QStringLiteral("0"));
    // The one-cell row 0 is completed to the length of the shNone default cells.
    EXPECT_EQ(table.Items(0)->ItemCount(), int(DefaultPropertyCells(shNone).size()));
    // The text row, absent from the file, gets the text tool's default font size.
    EXPECT_EQ(table.Items(shText)->Text(cellFontSize), DefaultPropertyCells(shText)[cellFontSize]);
}

TEST_F(PropertyPanels, SelectionOptionsAreCompletedAndADamagedFileIsSetAside)
{
    using namespace SelectionCells;
    const QString file = TempPath(QStringLiteral("Selection.db"));
    {
        TDataTable written;
        written.SetIsAddVerifyCode(true);
        written.SetFileName(file);
        // Three rows: an unreadable first cell, a negative second cell, and a second cell above
        // range.
        written.AddItem(QStringList{QStringLiteral("abc")});                      // rectangle
        written.AddItem(QStringList{QStringLiteral("0"), QStringLiteral("-7")});  // ellipse
        written.AddItem(QStringList{QStringLiteral("7"), QStringLiteral("900")}); // polygon lasso
        ASSERT_TRUE(written.Save());
    }
    TDataTable table;
    EXPECT_TRUE(LoadSelectionTable(table, file));
    ASSERT_EQ(table.ItemCount(), 11); // a row for every kind up to the single column
    struct TCase {
        int Kind;
        const char* Antialiasing;
        const char* Tolerance;
    };
    // Expected after load: kind 0's "abc" gives "0" with tolerance 32; kind 1's -7 gives 0; kind
    // 2's 7 gives "-1" and 900 gives 255; kinds 5 and 10, absent from the file, get "-1" and "0"
    // with tolerance 32.
    for (const TCase& c : {TCase{0, "0", "32"}, TCase{1, "0", "0"}, TCase{2, "-1", "255"},
                           TCase{5, "-1", "32"}, TCase{10, "0", "32"}}) {
        SCOPED_TRACE(c.Kind);
        EXPECT_EQ(table.Items(c.Kind)->Text(cellAntialiasing), QLatin1String(c.Antialiasing));
        EXPECT_EQ(table.Items(c.Kind)->Text(cellTolerance), QLatin1String(c.Tolerance));
    }

    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a table \x01\x02\x03");
    damaged.close();
    TDataTable fresh;
    // The damaged file makes the load return false, is set aside, and the table still gets all 11
    // rows.
    EXPECT_FALSE(LoadSelectionTable(fresh, file));
    EXPECT_TRUE(QFile::exists(file + QStringLiteral(".bad")));
    EXPECT_EQ(fresh.ItemCount(), 11);
}

} // namespace

TEST(RulerPanelTexts, AngleAndLengthAsThePanelShowsThem)
{
    struct TCase {
        TPoint A, B;
        const char* Angle;
        const char* Length;
    };
    // For (10,100) to (50,70) the steps are 40 and -30, so the length is sqrt(1600 + 900) = 50.00
    // and the angle 36.9; a rise on screen (y falling) gives a positive angle, which is why (0,0)
    // to (3,3) gives -45.0.
    for (const TCase& c : {TCase{{10, 100}, {50, 70}, "36.9", "50.00"},
                           // 1414.2136 rounds to 1414.2 before its two decimals.
                           TCase{{0, 0}, {1000, 1000}, "-45.0", "1414.20"},
                           TCase{{0, 0}, {3, 3}, "-45.0", "4.24"},
                           TCase{{7, 7}, {7, 7}, "-90.0", "0.00"}}) {
        // For (0,0) to (3,3) the length is sqrt(18) = 4.2426, shown with two decimals as 4.24;
        // equal points are expected to give -90.0 and 0.00.
        EXPECT_EQ(RulerAngleText(c.A, c.B), QLatin1String(c.Angle));
        EXPECT_EQ(RulerLengthText(c.A, c.B), QLatin1String(c.Length));
    }
}
