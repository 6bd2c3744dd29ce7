// Building a clicked polygon: the first press starts it with its first vertex, each further
// left press adds one where the rubber band ends (on the level or the plumb line of the last
// vertex with Shift), and a double click or a right press finishes it. A polygon of fewer
// than three vertices is discarded.
#include "app/tools/PolygonToolInput.h"

#include "app/tools/PointByPointTool.h"

#include "datatable/DataTable.h"
#include "engine/ImageDraw.h"
#include "engine/ToolPropertyCells.h"
#include "shapes/ImagePolygon.h"
#include "shapes/RowCells.h"

namespace {

class TPolygonTool : public TPointByPointTool<TImgPolygon> {
public:
    using TPointByPointTool::TPointByPointTool;

    void Press(const TPointerInput& in) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine) return;
        if (TImgPolygon* polygon = Building()) {
            if (in.Button == Qt::RightButton) {
                Finish();
                return;
            }
            if (in.Button != Qt::LeftButton) return;
            Follow(*polygon, in, in.Button);
            const TPoint p = polygon->PointMoved();
            polygon->AddNewPoint(p.X, p.Y);
            Env.RepaintView();
            return;
        }
        FSwallowRelease = false;
        if (ToolFigureClicked() && ClickAway(in)) return;
        FObjectTool->Press(in);
        if (TImgPolygon* polygon = Candidate()) {
            polygon->AddNewPoint(in.PicturePoint.x(), in.PicturePoint.y());
            polygon->SetPointMoved(TPoint{in.PicturePoint.x(), in.PicturePoint.y()});
            FStarted = true;
        }
    }

    void Move(const TPointerInput& in, bool held) override
    {
        TImgPolygon* polygon = Building();
        if (!polygon) {
            if (!FSwallowRelease) FObjectTool->Move(in, held);
            return;
        }
        Follow(*polygon, in, held ? Qt::LeftButton : Qt::NoButton);
        Env.RepaintView();
    }

    void Release(const TPointerInput& in) override
    {
        if (ReleasePoint(in) || SwallowRelease()) return;
        FObjectTool->Release(in);
    }

private:
    // The tool's figure is built point by point (a clicked polygon or polyline).
    bool ToolFigureClicked() const
    {
        TImageDraw* engine = Env.Engine();
        const TDataTable* defaults = engine ? engine->PropDT() : nullptr;
        if (!defaults || int(shPolygon) >= defaults->ItemCount()) return false;
        const int figure =
            CellInt(*defaults->Items(int(shPolygon)), ToolPropertyCells::cellStyleId);
        return figure == pfClicked || figure == pfPolyline;
    }

    // A clicked polygon the document is creating.
    TImgPolygon* Candidate() const override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine || !engine->ShapeCreating()) return nullptr;
        auto* polygon = dynamic_cast<TImgPolygon*>(engine->CurrentShape());
        return polygon && polygon->Clicked() ? polygon : nullptr;
    }

    // The rubber band runs from the last vertex to the pointer.
    void Follow(TImgPolygon& polygon, const TPointerInput& in, Qt::MouseButtons held)
    {
        const TPoint last = polygon.Point(polygon.PointCount() - 1);
        Env.Engine()->DrawShape(PointerOf(in, held), last.X, last.Y, in.PicturePoint.x(),
                                in.PicturePoint.y());
    }

    bool Finishing(TImgPolygon& polygon) override { return polygon.PointCount() < 3; }
};

} // namespace

std::unique_ptr<TToolHandler> MakePolygonToolHandler(TToolEnvironment& env,
                                                     std::unique_ptr<TToolHandler> objectTool)
{
    return std::make_unique<TPolygonTool>(env, std::move(objectTool));
}
