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
    if (!constrain || d.isNull()) return end;
    const double step = std::numbers::pi / 4;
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
        if (!engine || in.Button != Qt::LeftButton) return;
        FStart = in.PicturePoint;
        FDragging = true;
        engine->SetLeftMouseDown(true);
        engine->SetBusing(true);
        engine->SetGradientStart(FStart.x(), FStart.y());
        engine->SetMoved(FStart.x(), FStart.y());
        ShowLine(*engine);
    }

    void Move(const TPointerInput& in, bool held) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine || !held || !FDragging) return;
        const QPoint end = GradientEndPoint(FStart, in.PicturePoint, in.Shift);
        engine->SetMoved(end.x(), end.y());
        ShowLine(*engine);
    }

    void Release(const TPointerInput& in) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine || !FDragging) return;
        FDragging = false;
        engine->SetLeftMouseDown(false);
        engine->SetBusing(false);
        const QPoint end = GradientEndPoint(FStart, in.PicturePoint, in.Shift);
        engine->SetMoved(end.x(), end.y());
        // The engine draws nothing for a release on the press point.
        if (TDataTable* gradients = Env.GradientTable(); gradients && gradients->ItemCount() > 0)
            engine->GradientDo(GradientMode(*gradients),
                               GradientStops(*gradients->Items(CurrentGradient(*gradients)),
                                             GradientForeColor(), GradientBackColor(),
                                             Opacity(*engine)));
        engine->SetGradientStart(kNoProcessPoint, kNoProcessPoint);
        ShowLine(*engine);
        Env.RecordUndoStep();
    }

    TCursor Cursor(const TPointerInput&) override { return crDrawDefault; }

private:
    void ShowLine(TImageDraw& engine)
    {
        engine.ControlsChanged();
        Env.RepaintView();
    }

    // The gradient tool keeps its opacity with the selection tool's defaults.
    static int Opacity(const TImageDraw& engine)
    {
        const TDataTable* table = engine.PropDT();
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
