/*
 * Maps every tool kind, and each selection kind of the selection tool, to its toolbar button, tip,
 * icon painter, mouse-handler factory, property panels and painting mode, all in one constant
 * table. ToolEntry finds a row by kind and selection kind, and MakeToolHandler calls that row's
 * factory with the environment and the tool kind. All selection rows share shSelection and differ
 * only by selection kind. So the lookup prefers an exact selection-kind match, then the first row
 * of the kind, then a default row.
 */
#include "app/tools/ToolTable.h"

#include "app/ToolIcons.h"
#include "app/tools/FreeShapeToolInput.h"
#include "app/tools/GradientTool.h"
#include "app/tools/MoveSelectionTool.h"
#include "app/tools/PaintTool.h"
#include "app/tools/PolygonToolInput.h"
#include "app/tools/RulerToolInput.h"
#include "app/tools/SelectionToolInput.h"
#include "lang/Texts.h"
#include "shapes/ImgSelection.h"

namespace {

using THandler = std::unique_ptr<TToolHandler>;

// The handler factories, by what the tools do.
THandler Object(TToolEnvironment& env, TShapeType) { return MakeObjectToolHandler(env); }
// Polygon, FreeShape and Selection each build a new object-tool handler and pass it by unique_ptr,
// so the outer handler owns it as its helper for object presses.
THandler Polygon(TToolEnvironment& env, TShapeType)
{
    return MakePolygonToolHandler(env, MakeObjectToolHandler(env));
}
THandler FreeShape(TToolEnvironment& env, TShapeType)
{
    return MakeFreeShapeToolHandler(env, MakeObjectToolHandler(env));
}
THandler Selection(TToolEnvironment& env, TShapeType)
{
    return MakeSelectionToolHandler(env, MakeObjectToolHandler(env));
}
THandler Gradient(TToolEnvironment& env, TShapeType) { return MakeGradientToolHandler(env); }
THandler MovePixels(TToolEnvironment& env, TShapeType) { return MakeMoveSelectionToolHandler(env); }
// Paint alone passes the kind on, so one painting factory serves pencil, brush, eraser, fill and
// clone stamp, told apart by kind.
THandler Paint(TToolEnvironment& env, TShapeType kind) { return MakePaintToolHandler(kind, env); }
THandler Hand(TToolEnvironment& env, TShapeType) { return MakeHandToolHandler(env); }
THandler Zoom(TToolEnvironment& env, TShapeType) { return MakeZoomToolHandler(env); }
THandler Ruler(TToolEnvironment& env, TShapeType) { return MakeRulerToolHandler(env); }

// The usual panel sets.
constexpr unsigned kOutlined = pnWidth | pnOpacity | pnPenStyle | pnColor;
// Filled shapes get the outline panels plus the fill panel; rows without a panel column, such as
// crop and hand, show no panels.
constexpr unsigned kFilled = kOutlined | pnFill;

// The painting column for the freehand painting rows; the fill row uses TToolPaint::Fill instead,
// and the other rows leave the column at its default.
constexpr TToolPaint kStroke = TToolPaint::Stroke;

// clang-format off
constexpr TToolEntry kTools[] = {
    // kind, button, tip, selection kind, variants, picture, handler, panels, painting
    {shArrow, "sbShape2", Txt::ToolArrow, -1, nullptr, PaintArrowIcon, Object, kOutlined | pnArrow},
    {shLine, "sbShape5", Txt::ToolLine, -1, nullptr, PaintLineIcon, Object, kOutlined | pnArrow},
    {shRectangle, "sbShape3", Txt::ToolRectangle, -1, nullptr, PaintRectangleIcon, Object, kFilled},
    {shEllipse, "sbShape15", Txt::ToolEllipse, -1, nullptr, PaintEllipseIcon, Object, kFilled},
    {shText, "sbShape8", Txt::ToolText, -1, nullptr, PaintTextIcon, Object, kFilled | pnText},
    {shCallout, "sbShape13", Txt::ToolCallout, -1, nullptr, PaintCalloutIcon, Object, kFilled | pnText},
    {shHLRect, "sbShape12", Txt::ToolHighlighter, -1, nullptr, PaintHighlighterIcon, Object, pnOpacity | pnFill},
    {shPolygon, "sbShape10", Txt::ToolPolygon, -1, nullptr, PaintPolygonIcon, Polygon, kFilled},
    {shFreeShape, "sbShape16", Txt::ToolFreeShape, -1, nullptr, PaintFreeShapeIcon, FreeShape, kFilled},
    {shLines, "sbShape4", Txt::ToolPencilStroke, -1, nullptr, PaintPencilStrokeIcon, Object, pnWidth | pnOpacity | pnColor},
    {shCrop, "sbToolCrop", Txt::ToolCrop, -1, nullptr, PaintCropIcon, Object},
    {shSelection, "sbSelection0", Txt::ToolSelection, 0, "pmSelection0", PaintRectangleSelectionIcon, Selection},
    {shSelection, "sbSelection1", Txt::CmdEllipticalSelection, 1, nullptr, PaintEllipseSelectionIcon, Selection},
    {shSelection, "sbSelection9", Txt::CmdSingleRowSelection, 9, "pmSelection0", PaintRowSelectionIcon, Selection},
    {shSelection, "sbSelection10", Txt::CmdSingleColumnSelection, 10, "pmSelection0", PaintColumnSelectionIcon, Selection},
    {shSelection, "sbSelection3", Txt::CmdLasso, 3, "pmSelection3", PaintLassoIcon, Selection},
    {shSelection, "sbSelection2", Txt::CmdPolygonLasso, 2, "pmSelection3", PaintPolygonLassoIcon, Selection},
    {shSelection, "sbSelection4", Txt::CmdNodeLasso, 4, nullptr, PaintNodeLassoIcon, Selection},
    {shSelection, "sbSelection5", Txt::CmdMagicWand, 5, nullptr, PaintMagicWandIcon, Selection},
    {shSelection, "sbSelection6", Txt::CmdGradient, skGradient, nullptr, PaintGradientIcon, Gradient, pnOpacity},
    {shSelection, "sbSelection7", Txt::ToolMoveSelection, skMovePixels, nullptr, PaintMovePixelsIcon, MovePixels},
    {shPencil, "sbToolPencil", Txt::ToolPencil, -1, nullptr, PaintPencilIcon, Paint, pnWidth | pnOpacity | pnFill, kStroke, pbmPencil},
    {shBrush, "sbToolBrush", Txt::ToolBrush, -1, nullptr, PaintBrushIcon, Paint, pnOpacity | pnFill, kStroke, pbmBrush},
    {shEraser, "sbToolEraser", Txt::ToolEraser, -1, nullptr, PaintEraserIcon, Paint, pnWidth, kStroke, pbmEraser},
    {shFill, "sbToolFill", Txt::ToolFill, -1, nullptr, PaintFillIcon, Paint, pnFill, TToolPaint::Fill},
    {shCloneStamp, "sbToolCloneStamp", Txt::ToolCloneStamp, -1, nullptr, PaintCloneStampIcon, Paint, pnOpacity, kStroke, pbmStamp},
    {shHand, "sbToolHand", Txt::ToolHand, -1, "pmToolHand", PaintHandIcon, Hand},
    {shRuler, "sbToolRuler", Txt::ToolRuler, -1, "pmToolHand", PaintRulerIcon, Ruler},
    {shZoom, "sbToolZoom", Txt::ToolZoom, -1, nullptr, PaintZoomIcon, Zoom},
    // Pictures come from pasting and have no button.
    {shSmall, nullptr, Txt::ToolPicture, -1, nullptr, nullptr, Object, pnOpacity},
};
// clang-format on

// What a kind the table does not list gets: no panels, the object tool's mouse.
constexpr TToolEntry kUnlisted{.MakeHandler = Object};

} // namespace

// All rows in declaration order, including the picture row, which has no button name or icon
// painter.
std::span<const TToolEntry> ToolTable() { return kTools; }

// Example: (shSelection, 3) returns the lasso row at once. (shSelection, 8) matches no row exactly
// and falls back to the first shSelection row, the rectangle selection with kind 0. (shArrow, 0)
// still returns the arrow row, because the rows of other tools carry -1 and never match exactly.
const TToolEntry& ToolEntry(TShapeType kind, int selectionKind)
{
    // Remembers the earliest row of this kind, the answer when no selection kind matches.
    const TToolEntry* first = nullptr;
    for (const TToolEntry& entry : kTools) {
        if (entry.Kind != kind) continue;
        // The first exact match wins; any later row with the same kind and selection kind is never
        // returned.
        if (entry.SelectionKind == selectionKind) return entry;
        if (!first) first = &entry;
    }
    // kUnlisted has static storage, so the returned reference stays valid; kinds absent from the
    // table get the object tool's handler.
    return first ? *first : kUnlisted;
}
