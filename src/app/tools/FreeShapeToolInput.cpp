// Building a free shape with the pen tool: each left press places a node, dragging with the
// button down pulls out the node's handles (the incoming one mirrored), and the preview runs
// on from the last node to the pointer. A press on the first node closes the shape; a double
// click or a right press ends it open. A shape of no segment is discarded.
// With Alt held the pointer on the first or last node of an open shape marks it, and a shape
// started there is joined to it. A selected shape waiting for a node takes one where the
// outline is clicked.
#include "app/tools/FreeShapeToolInput.h"

#include "app/tools/PointByPointTool.h"

#include "engine/ImageDraw.h"
#include "shapes/ImageFreeShape.h"

namespace {

class TFreeShapeTool : public TPointByPointTool<TImgFreeShape> {
public:
    using TPointByPointTool::TPointByPointTool;

    void Press(const TPointerInput& in) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine) return;
        const TPoint p{in.PicturePoint.x(), in.PicturePoint.y()};
        if (TImgFreeShape* shape = Building()) {
            if (in.Button == Qt::RightButton) {
                Finish();
                return;
            }
            if (in.Button != Qt::LeftButton) return;
            Follow(*shape, in, in.Button);
            const bool closes =
                !shape->Appending() && shape->BezierCount() > 1 && shape->PtInFirstPoint(p);
            shape->SetFinalPointAdding(closes);
            shape->AddNewPoint(p.X, p.Y);
            shape->SetButtonDown(true);
            if (closes)
                Finish();
            else
                Env.RepaintView();
            return;
        }
        FSwallowRelease = false;
        if (in.Button == Qt::LeftButton && AddNode(in)) {
            FSwallowRelease = true;
            return;
        }
        if (ClickAway(in)) return;
        FObjectTool->Press(in);
        if (TImgFreeShape* shape = NewShape()) {
            shape->SetAppending(FAppendArmed);
            shape->AddNewPoint(p.X, p.Y);
            shape->SetPointMoved(p);
            shape->SetButtonDown(true);
            FStarted = true;
        }
    }

    void Move(const TPointerInput& in, bool held) override
    {
        TImgFreeShape* shape = Building();
        if (!shape) {
            if (!held) ArmAppending(in);
            if (!FSwallowRelease) FObjectTool->Move(in, held);
            return;
        }
        if (held) shape->SetControlPoint(in.PicturePoint.x(), in.PicturePoint.y());
        Follow(*shape, in, held ? Qt::LeftButton : Qt::NoButton);
        Env.RepaintView();
    }

    void Release(const TPointerInput& in) override
    {
        if (ReleasePoint(in) || SwallowRelease()) return;
        FObjectTool->Release(in);
    }

private:
    // The release of a press that placed a node.
    void PointReleased(TImgFreeShape& shape, const TPointerInput& in) override
    {
        shape.SetButtonDown(false);
        Follow(shape, in, Qt::NoButton);
        Env.RepaintView();
    }

    // The one selected free shape, waiting for a node, takes one on its outline.
    bool AddNode(const TPointerInput& in)
    {
        TImageDraw* engine = Env.Engine();
        if (!engine || in.Alt ||
            !engine->FreeShapeAddNode(in.PicturePoint.x(), in.PicturePoint.y()))
            return false;
        Env.SelectionChanged();
        Env.RecordUndoStep();
        Env.RepaintView();
        return true;
    }

    // Alt held, no button, nothing being built: the open end under the pointer is marked.
    void ArmAppending(const TPointerInput& in)
    {
        TImageDraw* engine = Env.Engine();
        if (!engine) return;
        if (!in.Alt) {
            if (!FAppendArmed) return;
            FAppendArmed = false;
            engine->FreeShapeClearAppendState();
            Env.RepaintView();
            return;
        }
        bool entered = false;
        if (!engine->FreeShapeCheckAppendState(PointerOf(in, Qt::NoButton), entered)) return;
        FAppendArmed = entered;
        Env.RepaintView();
    }

    // A free shape the document is creating that has no node yet.
    TImgFreeShape* NewShape() const
    {
        TImageDraw* engine = Env.Engine();
        if (!engine || !engine->ShapeCreating()) return nullptr;
        auto* shape = dynamic_cast<TImgFreeShape*>(engine->CurrentShape());
        return shape && shape->BezierCount() == 0 ? shape : nullptr;
    }

    // A free shape the document is creating.
    TImgFreeShape* Candidate() const override
    {
        TImageDraw* engine = Env.Engine();
        return engine && engine->ShapeCreating()
                   ? dynamic_cast<TImgFreeShape*>(engine->CurrentShape())
                   : nullptr;
    }

    // The preview runs on to the pointer; the document redraws where it changed.
    void Follow(TImgFreeShape& shape, const TPointerInput& in, Qt::MouseButtons held)
    {
        const TPoint from = shape.SegmentPoint(shape.BezierCount() - 1, 0);
        Env.Engine()->DrawShape(PointerOf(in, held), from.X, from.Y, in.PicturePoint.x(),
                                in.PicturePoint.y());
    }

    bool Finishing(TImgFreeShape& shape) override
    {
        shape.SetButtonDown(false);
        // The segment that followed the pointer goes; a shape needs one segment at least.
        shape.CreateOver();
        FAppendArmed = false;
        return shape.BezierCount() < 1;
    }

    // The pointer marks an open end: the next shape is joined there.
    bool FAppendArmed = false;
};

} // namespace

std::unique_ptr<TToolHandler> MakeFreeShapeToolHandler(TToolEnvironment& env,
                                                       std::unique_ptr<TToolHandler> objectTool)
{
    return std::make_unique<TFreeShapeTool>(env, std::move(objectTool));
}
