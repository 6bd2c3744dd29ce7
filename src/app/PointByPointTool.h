#pragma once
// What the tools that build an object point by point share (clicked polygons, free shapes):
// while nothing is being built every event goes to the object tool; a double click or the
// tool's own rule finishes the object, discarding it when it has too few points.
#include "app/ToolInput.h"
#include "engine/ImageDraw.h"

#include <memory>

class TPointByPointTool : public TToolHandler {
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
    // An object of this tool is being built (a new tool or a discarded object ends it).
    virtual bool IsBuilding() = 0;
    // Ends the building by the tool's own rule.
    virtual void Finish() = 0;

    // Ends the object being built, one undo step; discard drops it.
    void EndBuilding(TImageDraw& engine, bool discard)
    {
        engine.SetBusing(false);
        engine.SetLeftMouseDown(false);
        engine.CreateShapeOver(discard);
        Env.SelectionChanged();
        Env.RecordUndoStep();
        Env.RepaintView();
    }

    std::unique_ptr<TToolHandler> FObjectTool;
    // A press of this tool started the object being built.
    bool FStarted = false;
};
