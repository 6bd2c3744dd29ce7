#pragma once
// What the tools that build an object point by point share (clicked polygons, free shapes):
// while nothing is being built every event goes to the object tool; a double click or the
// tool's own rule finishes the object, discarding it when it has too few points. With one
// object selected, a left press on nothing only clears the selection, so leaving an object
// never starts a stray one.
#include "app/tools/ToolInput.h"
#include "engine/ImageDraw.h"

#include <memory>

// TShape is the kind of object the tool builds.
template <class TShape> class TPointByPointTool : public TToolHandler {
public:
    TPointByPointTool(TToolEnvironment& env, std::unique_ptr<TToolHandler> objectTool)
        : TToolHandler(env), FObjectTool(std::move(objectTool))
    {
    }

    void DoubleClick(const TPointerInput& in) override
    {
        if (IsBuilding()) {
            // The double click's first press placed the last point already.
            if (in.Button == Qt::LeftButton) Finish();
            return;
        }
        FObjectTool->DoubleClick(in);
    }

    TCursor Cursor(const TPointerInput& in) override
    {
        return IsBuilding() ? crDrawDefault : FObjectTool->Cursor(in);
    }

protected:
    // The object the document is creating when it is one this tool builds.
    virtual TShape* Candidate() const = 0;
    // The object is finished: what the tool does first; true discards it.
    virtual bool Finishing(TShape& shape) = 0;
    // After the finished object's undo step.
    virtual void Finished(TImageDraw&) {}
    // The release of a press that added a point, after the buttons are let go.
    virtual void PointReleased(TShape&, const TPointerInput&) {}

    // The object this tool is building, if any (a new tool or a discarded object ends the
    // building).
    TShape* Building()
    {
        TShape* shape = FStarted ? Candidate() : nullptr;
        FStarted = shape != nullptr;
        return shape;
    }
    bool IsBuilding() { return Building() != nullptr; }

    // Ends the building, one undo step.
    void Finish()
    {
        TImageDraw* engine = Env.Engine();
        TShape* shape = Building();
        FStarted = false;
        if (!engine || !shape) return;
        EndBuilding(*engine, Finishing(*shape));
        Finished(*engine);
    }

    // The release of a press that added a point: building goes on. True when it was one.
    bool ReleasePoint(const TPointerInput& in)
    {
        TImageDraw* engine = Env.Engine();
        TShape* shape = engine ? Building() : nullptr;
        if (!shape) return false;
        PointReleased(*shape, in);
        return true;
    }

    // With one object selected and no Alt held, a press on nothing (no object, handle, guide,
    // canvas handle or ruler) clears the selection; true when it did, and the press and its
    // release are then this tool's.
    bool ClickAway(const TPointerInput& in)
    {
        TImageDraw* engine = Env.Engine();
        if (!engine || in.Alt || in.Button != Qt::LeftButton || engine->ObjectSelectedCount() != 1)
            return false;
        const QPoint& v = in.ViewPoint;
        const QPoint& p = in.PicturePoint;
        const TPointerState pointer = PointerOf(in, in.Button);
        const TCursor under = engine->GetShapeCursor(pointer, v.x(), v.y(), p.x(), p.y());
        if ((under != crDrawDefault && under != crNodeOff) ||
            engine->LocateShape(pointer, v.x(), v.y(), p.x(), p.y()))
            return false;
        engine->SelectShape(selNone, -1);
        Env.SelectionChanged();
        Env.RepaintView();
        FSwallowRelease = true;
        return true;
    }

    // The release of a press ClickAway (or the tool) took: true when it is swallowed here.
    bool SwallowRelease()
    {
        if (!FSwallowRelease) return false;
        FSwallowRelease = false;
        return true;
    }

    // Ends the object being built, one undo step; discard drops it.
    void EndBuilding(TImageDraw& engine, bool discard)
    {
        engine.CreateShapeOver(discard);
        Env.SelectionChanged();
        Env.RecordUndoStep();
        Env.RepaintView();
    }

    std::unique_ptr<TToolHandler> FObjectTool;
    // A press of this tool started the object being built.
    bool FStarted = false;
    // The current press was taken by the tool itself: so is its release.
    bool FSwallowRelease = false;
};
