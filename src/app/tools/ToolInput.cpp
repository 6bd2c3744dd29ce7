#include "app/tools/ToolInput.h"

#include "app/WindowServices.h"
#include "app/tools/SelectionToolInput.h"
#include "app/tools/ToolTable.h"
#include "engine/ImageDraw.h"
#include "engine/ShapeKinds.h"
#include "shapes/ImageLines.h"
#include "shapes/ImgSelection.h"

#include <QElapsedTimer>

#include <cstdlib>
#include <utility>

TPointerState PointerOf(const TPointerInput& in, Qt::MouseButtons held)
{
    return {.Point = {in.PicturePoint.x(), in.PicturePoint.y()},
            .Buttons = held,
            .Shift = in.Shift,
            .Ctrl = in.Ctrl,
            .Alt = in.Alt};
}

namespace {

bool IsSpecial(const TImgShape* shape)
{
    return shape && (shape->ShapeType() == shCrop || shape->ShapeType() == shSelection);
}

// Drawing tools and the pointer (no tool): a press on an object selects it and drags it or
// one of its handles; a press elsewhere drags out a new object of the tool's kind.
class TObjectTool : public TToolHandler {
public:
    using TToolHandler::TToolHandler;

    void Press(const TPointerInput& in) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine) return;
        const TPointerState pointer = PointerOf(in, in.Button);
        // Only the move tool lifts the selected pixels; here a dragged selection moves its
        // outline.
        if (TImgSelection* selection = engine->Selection()) selection->SetUseMoveSelection(false);
        FPress = in;
        FMoved = false;
        FDragging = false;
        FPendingUndo = false;
        const QPoint& v = in.ViewPoint;
        const QPoint& p = in.PicturePoint;
        // A canvas handle or a guide right under the press is dragged, not the objects (asked
        // at the press point itself, never from an older hover).
        FCanvasHandle = FGuide = false;
        if (in.Button == Qt::LeftButton) {
            const TCursor under = engine->GetShapeCursor(pointer, v.x(), v.y(), p.x(), p.y());
            FCanvasHandle = engine->CanvasDrag().CanvasCtrIndex() > 0;
            FGuide = !FCanvasHandle && (under == crVSplit || under == crHSplit);
            if (FCanvasHandle || FGuide) return;
        }
        if (!in.Alt && engine->LocateShape(pointer, v.x(), v.y(), p.x(), p.y())) {
            TImgShape* shape = engine->CurrentShape();
            const int id = shape->Id();
            if (!IsSpecial(shape)) FPendingUndo |= engine->DeleteSelectionCropShape(true);
            shape = engine->ShapeById(id);
            if (in.Button == Qt::RightButton) {
                if (shape && !shape->Selected())
                    engine->ClickShape(in.Ctrl ? selMulti : selOne, id);
            } else if (shape && shape->CurrentCtrIndex() == -1) {
                if (in.Ctrl)
                    engine->ClickShape(selOneInvert, id);
                else if (!shape->Selected())
                    engine->ClickShape(selOne, id);
                engine->MovePrepare();
                FDragging = true;
            } else if (shape) {
                engine->ClickShape(selOne, id);
                FDragging = true;
            }
        } else {
            FPendingUndo |= engine->DeleteSelectionCropShape(true);
            if (engine->ObjectSelectedCount() > 0) engine->SelectShape(selNone, -1);
            const TShapeType tool = Env.Tool();
            const bool onPicture =
                p.x() >= 0 && p.y() >= 0 && p.x() < engine->Width() && p.y() < engine->Height();
            const bool startsShape =
                tool == shCrop || tool == shSelection || (FindShapeKind(tool) && onPicture);
            if (in.Button == Qt::LeftButton && startsShape) {
                engine->CreateShape(tool);
                // A pencil stroke starts at the press, so a click leaves a dot.
                if (tool == shLines) engine->DrawShape(pointer, p.x(), p.y(), p.x(), p.y());
            }
        }
        Env.SelectionChanged();
        Env.RepaintView();
        if (in.Button == Qt::RightButton) Env.ShowEditMenu(in.ViewPoint);
    }

    void Move(const TPointerInput& in, bool held) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine) return;
        if (!held || FPress.Button != Qt::LeftButton) return;
        const TPointerState pointer = PointerOf(in, FPress.Button);
        if (FCanvasHandle) {
            // The new canvas shows as a frame with its size until the release.
            const QPoint screen = in.ViewPoint - FPress.ViewPoint;
            const QPoint picture = in.PicturePoint - FPress.PicturePoint;
            engine->CanvasDrag().DragCanvasHandle(pointer, {screen.x(), screen.y()},
                                                  {picture.x(), picture.y()});
            FMoved = true;
            return;
        }
        if (FGuide) {
            engine->Guides().SetGuidesPosition(in.PicturePoint.x(), in.PicturePoint.y());
            FMoved = true;
            return;
        }
        if (!FMoved && in.PicturePoint == FPress.PicturePoint) return;
        FMoved = true;
        const QPoint& a = FPress.PicturePoint;
        const QPoint& b = in.PicturePoint;
        const TImgShape* current = engine->CurrentShape();
        if (Env.Tool() == shNone || (FDragging && engine->ShapeSelectedCount() > 1 && current &&
                                     current->CurrentCtrIndex() == -1)) {
            engine->MoveShapes(pointer, a.x(), a.y(), b.x(), b.y());
            FShapesMoved = true;
        } else if (engine->ShapeCreating() || (current && current->CurrentCtrIndex() >= 0)) {
            engine->DrawShape(pointer, a.x(), a.y(), b.x(), b.y());
        } else if (FDragging) {
            engine->MoveShape(pointer, a.x(), a.y(), b.x(), b.y());
            FShapesMoved = true;
        }
        Env.RepaintView();
    }

    void Release(const TPointerInput& in) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine) return;
        engine->PointerChanged(PointerOf(in, Qt::NoButton));
        if (FCanvasHandle) {
            FCanvasHandle = false;
            // Objects and guides keep their places on the picture as the canvas grows.
            if (FMoved && engine->CanvasDrag().ExtendCanvasByHandle()) engine->SetModified(true);
            engine->CanvasDrag().EndCanvasDrag();
            Env.RecordUndoStep();
            Env.RepaintView();
            return;
        }
        if (FGuide) {
            FGuide = false;
            engine->ControlsChanged();
            return;
        }
        if (FPress.Button == Qt::LeftButton) {
            const TImgShape* current = engine->CurrentShape();
            if (engine->ShapeCreating()) {
                // A click or a twitch of the hand makes no object: the mouse must move more
                // than 2 screen pixels one way or the other.
                const QPoint d = in.ViewPoint - FPress.ViewPoint;
                bool tooSmall = std::abs(d.x()) <= 2 && std::abs(d.y()) <= 2;
                // Pencil strokes: round and square pens keep even a dot, the nibs need two
                // points.
                if (const auto* stroke = dynamic_cast<const TImgLines*>(current))
                    tooSmall = stroke->StyleId() >= 2 && stroke->PointsCount() < 2;
                if (const auto* selection = dynamic_cast<const TImgSelection*>(current))
                    tooSmall = SelectionStrokeTooSmall(*selection, d,
                                                       in.PicturePoint - FPress.PicturePoint);
                engine->CreateShapeOver(tooSmall);
                Env.SelectionChanged();
            } else if (FShapesMoved) {
                const QPoint d = in.PicturePoint - FPress.PicturePoint;
                engine->MoveShapesOver(d.x(), d.y());
            } else if (Env.Tool() == shNone && !in.Ctrl && current) {
                engine->ClickShape(selOne, current->Id());
            } else if (FMoved) {
                engine->AdjustShapeOver();
            }
        }
        FShapesMoved = false;
        FDragging = false;
        if (FPendingUndo) engine->SetModified(true);
        FPendingUndo = false;
        Env.RecordUndoStep();
        Env.RepaintView();
    }

    TCursor Cursor(const TPointerInput& in) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine) return crDefault;
        const TCursor cursor =
            in.Alt ? crDrawDefault
                   : engine->GetShapeCursor(PointerOf(in, Qt::NoButton), in.ViewPoint.x(),
                                            in.ViewPoint.y(), in.PicturePoint.x(),
                                            in.PicturePoint.y());
        if (cursor != crDrawDefault) return cursor;
        return FindShapeKind(Env.Tool()) || Env.Tool() == shCrop ? crDrawDefault : crDefault;
    }

private:
    TPointerInput FPress;
    bool FMoved = false;
    bool FDragging = false;
    bool FShapesMoved = false;
    // The press removed a selection or crop frame: the release records it.
    bool FPendingUndo = false;
    // A canvas handle or a guide is being dragged.
    bool FCanvasHandle = false;
    bool FGuide = false;
};

// The hand drags the picture under the view.
class THandTool : public TToolHandler {
public:
    using TToolHandler::TToolHandler;
    void Press(const TPointerInput& in) override { FLast = in.ViewPoint; }
    void Move(const TPointerInput& in, bool held) override
    {
        if (!held) return;
        const QPoint d = FLast - in.ViewPoint;
        FLast = in.ViewPoint;
        Env.ScrollViewBy(d.x(), d.y());
    }
    void Release(const TPointerInput&) override {}
    TCursor Cursor(const TPointerInput&) override { return crHandOpen; }

private:
    QPoint FLast;
};

// The zoom tool zooms in with the left button and out with the right, and centres the
// clicked picture point. Quick clicks do not stack: a release within 300 ms of the last zoom
// is ignored.
class TZoomTool : public TToolHandler {
public:
    using TToolHandler::TToolHandler;
    static constexpr int kClickPauseMs = 300;
    void Press(const TPointerInput&) override {}
    void Move(const TPointerInput&, bool) override {}
    void Release(const TPointerInput& in) override
    {
        const TImageDraw* engine = Env.Engine();
        if (!engine || (FLastZoom.isValid() && FLastZoom.elapsed() < kClickPauseMs)) return;
        const QPoint& p = in.PicturePoint;
        if (p.x() < 0 || p.y() < 0 || p.x() >= engine->Width() || p.y() >= engine->Height())
            return;
        const int steps = in.Button == Qt::LeftButton ? 1 : in.Button == Qt::RightButton ? -1 : 0;
        if (steps == 0) return;
        Env.ZoomAndCentre(steps, in.ViewPoint);
        FLastZoom.start();
    }
    TCursor Cursor(const TPointerInput&) override { return crZoom; }

private:
    QElapsedTimer FLastZoom;
};

} // namespace

std::unique_ptr<TToolHandler> MakeObjectToolHandler(TToolEnvironment& env)
{
    return std::make_unique<TObjectTool>(env);
}

std::unique_ptr<TToolHandler> MakeHandToolHandler(TToolEnvironment& env)
{
    return std::make_unique<THandTool>(env);
}

std::unique_ptr<TToolHandler> MakeZoomToolHandler(TToolEnvironment& env)
{
    return std::make_unique<TZoomTool>(env);
}

std::unique_ptr<TToolHandler> MakeToolHandler(TShapeType tool, TToolEnvironment& env)
{
    return ToolEntry(tool, env.SelectionKind()).MakeHandler(env, tool);
}

void TMouseRouter::SetTool(TShapeType tool) { FHandler = MakeToolHandler(tool, FEnv); }

void TMouseRouter::Press(const TPointerInput& in)
{
    if (FHeld != Qt::NoButton) return; // one button at a time
    FAfterDoubleClick = false;
    FHeld = in.Button;
    if (in.Button == Qt::MiddleButton) {
        FPanFrom = in.ViewPoint;
        FEnv.SetViewCursor(crHandClosed);
        return;
    }
    if (!FHandler) SetTool(FEnv.Tool());
    FInPress = true;
    FHandler->Press(in);
    FInPress = false;
    RunPutOff(in, true);
}

void TMouseRouter::Move(const TPointerInput& in)
{
    if (FHeld == Qt::MiddleButton) {
        const QPoint d = FPanFrom - in.ViewPoint;
        FPanFrom = in.ViewPoint;
        FEnv.ScrollViewBy(d.x(), d.y());
        return;
    }
    if (!FHandler) SetTool(FEnv.Tool());
    FHandler->Move(in, FHeld != Qt::NoButton);
    if (FHeld == Qt::NoButton) ShowCursor(in);
}

void TMouseRouter::Release(const TPointerInput& in)
{
    if (in.Button != FHeld) return;
    FHeld = Qt::NoButton;
    if (FAfterDoubleClick) {
        FAfterDoubleClick = false;
        return;
    }
    if (in.Button != Qt::MiddleButton) FHandler->Release(in);
    ShowCursor(in);
}

void TMouseRouter::DoubleClick(const TPointerInput& in)
{
    // Qt sends this in place of a second press; its release ends it and nothing else.
    if (!FHandler) SetTool(FEnv.Tool());
    FHeld = in.Button;
    FAfterDoubleClick = true;
    FInPress = true;
    FHandler->DoubleClick(in);
    FInPress = false;
    RunPutOff(in, false);
}

void TMouseRouter::OutsidePress(std::function<void()> job)
{
    if (FInPress)
        FPutOff.push_back(std::move(job));
    else
        job();
}

void TMouseRouter::RunPutOff(const TPointerInput& in, bool release)
{
    if (FPutOff.empty()) return;
    const std::vector<std::function<void()>> jobs = std::exchange(FPutOff, {});
    FHeld = Qt::NoButton;
    FAfterDoubleClick = false;
    // The button's real release goes to the menu or message box: the tool sees it here.
    if (release && FHandler) FHandler->Release(in);
    ShowCursor(in);
    for (const auto& job : jobs)
        job();
}

void TMouseRouter::Key(int key)
{
    if (FHandler && FHandler->TakesKey(key)) FHandler->Key(key);
}

void TMouseRouter::ShowCursor(const TPointerInput& in)
{
    if (FHandler) FEnv.SetViewCursor(FHandler->Cursor(in));
}
