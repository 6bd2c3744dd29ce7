#include "app/tools/SelectionToolInput.h"

#include "app/Cursors.h"
#include "app/tools/PointByPointTool.h"

#include "engine/ImageDraw.h"
#include "shapes/ImgSelection.h"

#include <cstdlib>

namespace {

bool BuiltPointByPoint(int kind) { return kind == skPolygonLasso || kind == skNodeLasso; }

// Shift and Alt change an existing selection with these kinds; a node lasso's nodes are its
// own, so neither a node lasso stroke nor a node lasso selection takes them.
bool CombinesWithModifiers(int kind) { return IsSelectionToolKind(kind) && kind != skNodeLasso; }

TImgSelection* AsSelection(TImgShape* shape)
{
    return shape && shape->ShapeType() == shSelection ? dynamic_cast<TImgSelection*>(shape)
                                                      : nullptr;
}

// The cursor of a kind: plain, adding (Shift) or cutting (Alt).
TCursor KindCursor(int kind, bool add, bool subtract)
{
    const int variant = subtract ? 2 : add ? 1 : 0;
    switch (kind) {
    case skLasso:
        return crLasso + variant;
    case skPolygonLasso:
        return crPolygonLasso + variant;
    case skNodeLasso:
        return crNodeLasso;
    case skWand:
        return crWand + variant;
    default:
        return crSelect + variant;
    }
}

class TSelectionTool : public TPointByPointTool<TImgSelection> {
public:
    using TPointByPointTool::TPointByPointTool;

    void Press(const TPointerInput& pressed) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine) return;
        const TPointerInput in = WithCombine(pressed);
        const QPoint& p = in.PicturePoint;
        FSwallowRelease = false;
        if (TImgSelection* building = Building()) {
            if (in.Button == Qt::RightButton) {
                Finish();
                FSwallowRelease = true;
                return;
            }
            if (in.Button != Qt::LeftButton) return;
            building->AddNewPoint(p.x(), p.y());
            building->SetPointMoved(p.x(), p.y());
            FLast = p;
            Changed(*engine);
            return;
        }
        const int kind = NewKind();
        TImgSelection* existing = engine->Selection();
        if (in.Button == Qt::RightButton && kind == skNodeLasso && existing &&
            existing->StyleId() == skNodeLasso && !existing->Region().contains(p)) {
            // A right press beside a node lasso selection gives its outline a node there.
            existing->AddNodePoint(p.x(), p.y());
            engine->SetChanged(true);
            Env.RecordUndoStep();
            Changed(*engine);
            FSwallowRelease = true;
            return;
        }
        FStroke = in.Button == Qt::LeftButton && existing && (in.Shift || in.Alt) &&
                  CombinesWithModifiers(kind) && CombinesWithModifiers(existing->StyleId());
        if (FStroke) {
            // The stroke changes the selection that is there: no object is picked, and the
            // selection keeps its pixels where they are.
            FPress = in;
            FMoved = false;
            engine->SetSelectionExpanding(in.Shift);
            existing->SetUseMoveSelection(false);
            engine->CreateShape(shSelection);
        } else {
            FObjectTool->Press(in);
        }
        TImgSelection* stroke =
            engine->ShapeCreating() ? AsSelection(engine->CurrentShape()) : nullptr;
        if (!stroke) {
            FStroke = false;
            return;
        }
        switch (stroke->StyleId()) {
        case skPolygonLasso:
        case skNodeLasso:
            stroke->AddNewPoint(p.x(), p.y());
            stroke->SetPointMoved(p.x(), p.y());
            FLast = p;
            FStarted = true;
            FStroke = false; // the building rules take over
            break;
        case skWand:
            engine->CalcSelectionWandPoints(p.x(), p.y());
            break;
        case skRow:
        case skColumn:
            stroke->SetPointMoved(p.x(), p.y());
            break;
        default:
            break;
        }
        Changed(*engine);
    }

    void Move(const TPointerInput& in, bool held) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine) return;
        const QPoint& p = in.PicturePoint;
        if (TImgSelection* building = Building()) {
            // A node lasso drawn with the button down follows the hand; otherwise the rubber
            // band runs from the last point to the pointer.
            if (held && building->StyleId() == skNodeLasso) {
                engine->DrawShape(PointerOf(in, Qt::LeftButton), FLast.x(), FLast.y(), p.x(),
                                  p.y());
                FLast = p;
            } else {
                building->SetPointMoved(p.x(), p.y());
            }
            Changed(*engine);
            return;
        }
        if (!FStroke) {
            FObjectTool->Move(in, held);
            return;
        }
        if (!held || (!FMoved && p == FPress.PicturePoint)) return;
        FMoved = true;
        // The keys are the press's: they chose how the stroke combines.
        TPointerState pointer = PointerOf(FPress, Qt::LeftButton);
        pointer.Point = {p.x(), p.y()};
        engine->DrawShape(pointer, FPress.PicturePoint.x(), FPress.PicturePoint.y(), p.x(), p.y());
        Env.RepaintView();
    }

    void Release(const TPointerInput& in) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine) return;
        if (ReleasePoint(in) || SwallowRelease()) return;
        if (!FStroke) {
            FObjectTool->Release(in);
            return;
        }
        FStroke = false;
        const TImgSelection* stroke =
            engine->ShapeCreating() ? AsSelection(engine->CurrentShape()) : nullptr;
        engine->CreateShapeOver(!stroke ||
                                SelectionStrokeTooSmall(*stroke, in.ViewPoint - FPress.ViewPoint,
                                                        in.PicturePoint - FPress.PicturePoint));
        engine->SetSelectionExpanding(false);
        Env.SelectionChanged();
        Env.RecordUndoStep();
        Env.RepaintView();
    }

    TCursor Cursor(const TPointerInput& hovered) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine) return crDefault;
        const TPointerInput in = WithCombine(hovered);
        const int kind = NewKind();
        if (Building()) return KindCursor(kind, false, false);
        // Shift and Alt mean a stroke that changes the selection, never a drag of an object.
        const bool modified =
            in.Alt || (in.Shift && kind != skNodeLasso && engine->SelectionExists());
        if (!modified) {
            const TCursor over = FObjectTool->Cursor(in);
            if (over != crDrawDefault && over != crDefault) return over;
        }
        return KindCursor(kind, in.Shift, in.Alt);
    }

    bool TakesKey(int key) override { return key == Qt::Key_Delete && Building(); }

    void Key(int key) override
    {
        TImgSelection* building = Building();
        if (key != Qt::Key_Delete || !building) return;
        // Delete takes back the last point; the rubber band runs on from the one before.
        building->DeleteLastPoint();
        const TPoint last = building->Points().back();
        FLast = QPoint(last.X, last.Y);
        Changed(*Env.Engine());
    }

private:
    // While there is a selection, the panel's combine choice acts as Shift (add) or Alt (cut
    // out) held; a key held says more than the panel.
    TPointerInput WithCombine(const TPointerInput& in) const
    {
        TPointerInput out = in;
        const TImageDraw* engine = Env.Engine();
        if (in.Shift || in.Alt || !engine || !engine->SelectionExists()) return out;
        const int combine = Env.SelectionCombine();
        out.Shift = combine == scAdd;
        out.Alt = combine == scSubtract;
        return out;
    }

    // A polygon or node lasso stroke.
    TImgSelection* Candidate() const override
    {
        TImageDraw* engine = Env.Engine();
        TImgSelection* stroke =
            engine && engine->ShapeCreating() ? AsSelection(engine->CurrentShape()) : nullptr;
        return stroke && BuiltPointByPoint(stroke->StyleId()) ? stroke : nullptr;
    }

    bool Finishing(TImgSelection& stroke) override { return stroke.PointsCount() < 3; }
    void Finished(TImageDraw& engine) override { engine.SetSelectionExpanding(false); }

    // The kind of selection the tool makes now (the rectangle for a kind it cannot build).
    int NewKind() const
    {
        const int kind = Env.SelectionKind();
        return IsSelectionToolKind(kind) ? kind : skRectangle;
    }

    // The rubber band or the ants changed on the control layer.
    void Changed(TImageDraw& engine)
    {
        engine.ControlsChanged();
        Env.RepaintView();
    }

    // A stroke that changes the existing selection, pressed by this tool.
    bool FStroke = false;
    TPointerInput FPress;
    bool FMoved = false;
    // The last point the stroke being built took.
    QPoint FLast;
};

} // namespace

std::unique_ptr<TToolHandler> MakeSelectionToolHandler(TToolEnvironment& env,
                                                       std::unique_ptr<TToolHandler> objectTool)
{
    return std::make_unique<TSelectionTool>(env, std::move(objectTool));
}

bool IsSelectionToolKind(int kind)
{
    return (kind >= skRectangle && kind <= skWand) || kind == skRow || kind == skColumn;
}

bool SelectionStrokeTooSmall(const TImgSelection& stroke, QPoint viewMoved, QPoint pictureMoved)
{
    switch (stroke.StyleId()) {
    case skRectangle:
        return viewMoved.isNull();
    case skEllipse:
        return std::abs(pictureMoved.x()) < 2 || std::abs(pictureMoved.y()) < 2;
    case skWand:
        return stroke.Stroke().WandArea.isEmpty();
    case skRow:
    case skColumn:
        return false;
    default:
        return stroke.PointsCount() < 3;
    }
}
