/*
 * Drags the selection shape. Press makes the selection the only picked shape and prepares the
 * engine to move it. Move calls MoveShape with the modifier keys read at the press, but only once
 * the pointer has left the press point. Release commits the total offset with MoveShapesOver and
 * records one undo step. FPress, FDragging and FMoved carry the drag between events, and Cursor
 * previews copy (Alt), cut or plain move.
 */
#include "app/tools/MoveSelectionTool.h"

#include "app/Cursors.h"
#include "engine/ImageDraw.h"
#include "shapes/ImgSelection.h"

namespace {

class TMoveSelectionTool : public TToolHandler {
public:
    using TToolHandler::TToolHandler;

    void Press(const TPointerInput& in) override
    {
        TImageDraw* engine = Env.Engine();
        FDragging = false;
        FMoved = false;
        // Without an engine or a left press, FDragging stays false, so the Move and Release that
        // follow do nothing.
        if (!engine || in.Button != Qt::LeftButton) return;
        TImgSelection* selection = engine->Selection();
        if (!selection) return;
        // The whole selection moves, never one of a node lasso's nodes.
        selection->SetCurrentCtrIndex(-1);
        selection->SetUseMoveSelection(true);
        engine->ClickShape(selOne, selection->Id());
        engine->MovePrepare();
        FPress = in;
        FDragging = true;
        Env.RepaintView();
    }

    void Move(const TPointerInput& in, bool held) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine) return;
        if (!held || !FDragging) return;
        // Only the first move must leave the press point. After that, returning to the press point
        // still counts as a move.
        if (!FMoved && in.PicturePoint == FPress.PicturePoint) return;
        FMoved = true;
        // The keys are read at the press: Alt decides cut or copy when the first move lifts.
        TPointerState pointer = PointerOf(FPress, Qt::LeftButton);
        pointer.Point = {in.PicturePoint.x(), in.PicturePoint.y()};
        const QPoint& a = FPress.PicturePoint;
        // MoveShape always gets the press point and the current point, so the offset is measured
        // from the press, never from the last move.
        engine->MoveShape(pointer, a.x(), a.y(), in.PicturePoint.x(), in.PicturePoint.y());
        Env.RepaintView();
    }

    void Release(const TPointerInput& in) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine || !FDragging) return;
        FDragging = false;
        if (FMoved) {
            // For example, a press at (10, 10) and a release at (25, 4) give d = (15, -6).
            const QPoint d = in.PicturePoint - FPress.PicturePoint;
            engine->MoveShapesOver(d.x(), d.y());
        }
        FMoved = false;
        // A click without a move still reaches this point, so it also notifies a selection change
        // and records an undo step.
        Env.SelectionChanged();
        Env.RecordUndoStep();
        Env.RepaintView();
    }

    TCursor Cursor(const TPointerInput& in) override
    {
        const TImageDraw* engine = Env.Engine();
        const TImgSelection* selection = engine ? engine->Selection() : nullptr;
        if (!selection) return crMove;
        if (in.Alt) return crMoveCopy;
        // Once pixels are lifted, a plain move is shown; before that, the cursor shows that the
        // first move will cut them.
        return selection->HasLiftedPixels() ? crMove : crMoveCut;
    }

private:
    TPointerInput FPress;
    bool FDragging = false;
    bool FMoved = false;
};

} // namespace

std::unique_ptr<TToolHandler> MakeMoveSelectionToolHandler(TToolEnvironment& env)
{
    return std::make_unique<TMoveSelectionTool>(env);
}
