// Building a clicked polygon: the first press starts it with its first vertex, each further
// left press adds one where the rubber band ends (on the level or the plumb line of the last
// vertex with Shift), and a double click or a right press finishes it. A polygon of fewer
// than three vertices is discarded.
#include "app/PolygonToolInput.h"

#include "engine/ImageDraw.h"
#include "shapes/ImagePolygon.h"

namespace {

class TPolygonTool : public TToolHandler {
public:
    TPolygonTool(TToolEnvironment& env, std::unique_ptr<TToolHandler> objectTool)
        : TToolHandler(env), FObjectTool(std::move(objectTool))
    {
    }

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
            engine->SetPressSht(in.Shift);
            Follow(*polygon, in);
            const TPoint p = polygon->PointMoved();
            polygon->AddNewPoint(p.X, p.Y);
            Env.RepaintView();
            return;
        }
        FObjectTool->Press(in);
        if (TImgPolygon* polygon = ClickedBeingCreated()) {
            polygon->AddNewPoint(in.PicturePoint.x(), in.PicturePoint.y());
            polygon->SetPointMoved(TPoint{in.PicturePoint.x(), in.PicturePoint.y()});
            FStarted = true;
        }
    }

    void Move(const TPointerInput& in, bool held) override
    {
        TImgPolygon* polygon = Building();
        if (!polygon) {
            FObjectTool->Move(in, held);
            return;
        }
        Env.Engine()->SetMoved(in.PicturePoint.x(), in.PicturePoint.y());
        Env.Engine()->SetPressSht(in.Shift);
        Follow(*polygon, in);
        Env.RepaintView();
    }

    void Release(const TPointerInput& in) override
    {
        TImageDraw* engine = Env.Engine();
        if (engine && Building()) {
            // The release of a press that added a vertex: building goes on.
            engine->SetBusing(false);
            engine->SetLeftMouseDown(false);
            return;
        }
        FObjectTool->Release(in);
    }

    void DoubleClick(const TPointerInput& in) override
    {
        if (Building()) {
            // The double click's first press placed the last vertex already.
            if (in.Button == Qt::LeftButton) Finish();
            return;
        }
        FObjectTool->DoubleClick(in);
    }

    TCursor Cursor(const TPointerInput& in) override
    {
        return Building() ? crDrawDefault : FObjectTool->Cursor(in);
    }

private:
    // A clicked polygon the document is creating.
    TImgPolygon* ClickedBeingCreated() const
    {
        TImageDraw* engine = Env.Engine();
        if (!engine || !engine->ShapeCreating()) return nullptr;
        auto* polygon = dynamic_cast<TImgPolygon*>(engine->CurrentShape());
        return polygon && polygon->Clicked() ? polygon : nullptr;
    }

    // The clicked polygon this tool is building, if any (a new tool or a discarded object
    // ends the building).
    TImgPolygon* Building()
    {
        TImgPolygon* polygon = FStarted ? ClickedBeingCreated() : nullptr;
        FStarted = polygon != nullptr;
        return polygon;
    }

    // The rubber band runs from the last vertex to the pointer.
    void Follow(TImgPolygon& polygon, const TPointerInput& in)
    {
        const TPoint last = polygon.Point(polygon.PointCount() - 1);
        Env.Engine()->DrawShape(last.X, last.Y, in.PicturePoint.x(), in.PicturePoint.y());
    }

    void Finish()
    {
        TImageDraw* engine = Env.Engine();
        TImgPolygon* polygon = Building();
        FStarted = false;
        if (!engine || !polygon) return;
        engine->SetBusing(false);
        engine->SetLeftMouseDown(false);
        engine->CreateShapeOver(polygon->PointCount() < 3);
        Env.SelectionChanged();
        Env.RecordUndoStep();
        Env.RepaintView();
    }

    std::unique_ptr<TToolHandler> FObjectTool;
    // A press of this tool started a clicked polygon.
    bool FStarted = false;
};

} // namespace

std::unique_ptr<TToolHandler> MakePolygonToolHandler(TToolEnvironment& env,
                                                     std::unique_ptr<TToolHandler> objectTool)
{
    return std::make_unique<TPolygonTool>(env, std::move(objectTool));
}
