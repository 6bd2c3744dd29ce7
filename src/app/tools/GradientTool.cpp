/*
 * Turns a left-button drag into a gradient fill. Press hands the start point to the engine and
 * sends it as the first drag position. Each held Move sends the end point, snapped to 45-degree
 * steps with Shift. Release applies the current gradient from the gradient table, clears the
 * engine's start and records one undo step. FStart and FDragging carry the drag across these
 * events, so a Move or Release without an earlier left Press does nothing.
 */
#include "app/tools/GradientTool.h"

#include "app/GradientTable.h"
#include "app/WindowServices.h"
#include "datatable/DataTable.h"
#include "engine/ImageDraw.h"
#include "engine/ToolPropertyCells.h"
#include "shapes/RowCells.h"

#include <cmath>
#include <numbers>

QPoint GradientEndPoint(QPoint start, QPoint end, bool constrain)
{
    const QPoint d = end - start;
    // Without the constraint, or for a zero-length drag, end is returned unchanged.
    if (!constrain || d.isNull()) return end;
    const double step = std::numbers::pi / 4;
    // The angle is rounded to the nearest multiple of pi/4 and the length is kept. For example, d
    // = (10, 3) gives about 0.29 rad, and 0.29 / 0.785 rounds to 0, so the result is start + (10,
    // 0), since the length of about 10.44 rounds to 10.
    const double angle = std::round(std::atan2(d.y(), d.x()) / step) * step;
    const double length = std::hypot(d.x(), d.y());
    return start + QPoint(int(std::lround(length * std::cos(angle))),
                          int(std::lround(length * std::sin(angle))));
}

namespace {

class TGradientTool : public TToolHandler {
public:
    using TToolHandler::TToolHandler;

    void Press(const TPointerInput& in) override
    {
        TImageDraw* engine = Env.Engine();
        FDragging = false;
        // Any other button leaves FDragging false, so the Move and Release that follow are
        // ignored.
        if (!engine || in.Button != Qt::LeftButton) return;
        FStart = in.PicturePoint;
        FDragging = true;
        engine->SetGradientStart(FStart.x(), FStart.y());
        // The press sends the raw, unsnapped point as the first drag position.
        engine->GradientDrag(PointerOf(in, in.Button));
        ShowLine(*engine);
    }

    void Move(const TPointerInput& in, bool held) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine || !held || !FDragging) return;
        engine->GradientDrag(EndOf(in, Qt::LeftButton));
        ShowLine(*engine);
    }

    void Release(const TPointerInput& in) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine || !FDragging) return;
        FDragging = false;
        const TPointerState end = EndOf(in, Qt::NoButton);
        engine->GradientDrag(end);
        // The engine draws nothing for a release on the press point.
        if (TDataTable* gradients = Env.GradientTable(); gradients && gradients->ItemCount() > 0)
            engine->GradientDo(end, GradientMode(*gradients),
                               GradientStops(*gradients->Items(CurrentGradient(*gradients)),
                                             GradientForeColor(), GradientBackColor(),
                                             Opacity(*engine)));
        // The start is reset so that the engine no longer holds a drag in progress; ShowLine then
        // redraws the controls without the line.
        engine->SetGradientStart(kNoProcessPoint, kNoProcessPoint);
        ShowLine(*engine);
        // The undo step is recorded even when the gradient table is missing or empty and nothing
        // was drawn.
        Env.RecordUndoStep();
    }

    TCursor Cursor(const TPointerInput&) override { return crDrawDefault; }

private:
    void ShowLine(TImageDraw& engine)
    {
        engine.ControlsChanged();
        Env.RepaintView();
    }

    // The pointer with the drag's end as the gradient takes it (Shift: 45-degree steps).
    TPointerState EndOf(const TPointerInput& in, Qt::MouseButtons held) const
    {
        TPointerState end = PointerOf(in, held);
        const QPoint p = GradientEndPoint(FStart, in.PicturePoint, in.Shift);
        end.Point = {p.x(), p.y()};
        return end;
    }

    // The gradient tool keeps its opacity with the selection tool's defaults.
    static int Opacity(const TImageDraw& engine)
    {
        const TDataTable* table = engine.PropDT();
        // Full opacity (255) is used when there is no property table or it has no selection row.
        if (!table || int(shSelection) >= table->ItemCount()) return 255;
        return CellInt(*table->Items(int(shSelection)), ToolPropertyCells::cellOpacity, 255);
    }

    QPoint FStart;
    bool FDragging = false;
};

} // namespace

std::unique_ptr<TToolHandler> MakeGradientToolHandler(TToolEnvironment& env)
{
    return std::make_unique<TGradientTool>(env);
}
