#pragma once
// Mouse input over the picture, routed to the engine by the current tool. Each tool is an
// input handler of its own; handlers see the window only through TToolEnvironment.
#include "engine/PointerState.h"
#include "shapes/EngineTypes.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TDataTable;
class TImageDraw;

// One mouse event over the view: where (viewport and picture pixels), which button and which
// modifier keys were held (read from the event itself, never remembered from key presses).
struct TPointerInput {
    QPoint ViewPoint;
    QPoint PicturePoint;
    Qt::MouseButton Button = Qt::NoButton;
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

// The engine's view of one event: the picture point, the buttons held as the tool counts
// them (the pressed one on a press, none on a release) and the modifier keys.
TPointerState PointerOf(const TPointerInput& in, Qt::MouseButtons held);

// All a tool may touch of the window.
class TToolEnvironment {
public:
    virtual ~TToolEnvironment() = default;
    // The document's engine; null while no picture is open.
    virtual TImageDraw* Engine() const = 0;
    virtual TShapeType Tool() const = 0;
    // The engine recomposed: show it.
    virtual void RepaintView() = 0;
    // Records the undo step the engine has pending, and refreshes the undo buttons.
    virtual void RecordUndoStep() = 0;
    // The right-click edit menu at a viewport point.
    virtual void ShowEditMenu(const QPoint& viewPoint) = 0;
    virtual void ScrollViewBy(int dx, int dy) = 0;
    // Zoom steps (positive: in), then the picture point that was under viewPoint comes to
    // the middle of the view.
    virtual void ZoomAndCentre(int steps, const QPoint& viewPoint) = 0;
    virtual void SetViewCursor(TCursor cursor) = 0;
    // The selected objects changed: panels show the tool's or the object's properties.
    virtual void SelectionChanged() = 0;
    // Tells the user something (a message box over the window).
    virtual void Tell(const QString&) {}
    // The gradient list (Gradient.db); null where there is none.
    virtual TDataTable* GradientTable() const { return nullptr; }
    // The kind of selection the selection tool makes; one kind draws gradients instead.
    virtual int SelectionKind() const { return 0; }
    // How a new selection stroke combines with the selection there (TSelectionCombine), as
    // chosen on the selection panel; Shift and Alt choose it for one stroke too.
    virtual int SelectionCombine() const { return 0; }
    virtual void SetSelectionCombine(int) {}
};

// How one tool answers the mouse. Press, move and release come in that order for one button;
// DoubleClick replaces a second press (Qt's order: press, release, double click, release).
class TToolHandler {
public:
    explicit TToolHandler(TToolEnvironment& env) : Env(env) {}
    virtual ~TToolHandler() = default;
    virtual void Press(const TPointerInput& in) = 0;
    // held: a button is down.
    virtual void Move(const TPointerInput& in, bool held) = 0;
    virtual void Release(const TPointerInput& in) = 0;
    virtual void DoubleClick(const TPointerInput&) {}
    // The cursor over a point while no button is held.
    virtual TCursor Cursor(const TPointerInput& in) = 0;
    // The tool wants this key now (before the edit commands' shortcuts), and takes it.
    virtual bool TakesKey(int) { return false; }
    virtual void Key(int) {}

protected:
    TToolEnvironment& Env;
};

// The handler of a tool, by the tool table (for the selection tool, of the kind of selection
// the environment makes).
std::unique_ptr<TToolHandler> MakeToolHandler(TShapeType tool, TToolEnvironment& env);
// Dragging out, picking and editing objects; the base of the tools that add to it.
std::unique_ptr<TToolHandler> MakeObjectToolHandler(TToolEnvironment& env);
// Dragging the view about, and zooming by clicks.
std::unique_ptr<TToolHandler> MakeHandToolHandler(TToolEnvironment& env);
std::unique_ptr<TToolHandler> MakeZoomToolHandler(TToolEnvironment& env);

// Routes the view's mouse events to the current tool's handler; the middle button pans with
// every tool.
class TMouseRouter {
public:
    explicit TMouseRouter(TToolEnvironment& env) : FEnv(env) {}
    // The tool changed.
    void SetTool(TShapeType tool);
    // A handler that is no tool's own (a running magic tool) takes the mouse.
    void SetHandler(std::unique_ptr<TToolHandler> handler) { FHandler = std::move(handler); }
    void Press(const TPointerInput& in);
    void Move(const TPointerInput& in);
    void Release(const TPointerInput& in);
    void DoubleClick(const TPointerInput& in);
    // A button is held over the view (commands wait until it is released).
    bool Busy() const { return FHeld != Qt::NoButton; }
    // Runs job at once, or, asked while a press is being handled, right after it: a menu or
    // message box opened inside a press takes the button's release into its own loop, so the
    // press is ended first (the tool gets its release at the press point) and the button no
    // longer counts as held while the menu's commands run.
    void OutsidePress(std::function<void()> job);
    // Keys the current tool takes before the edit commands.
    bool TakesKey(int key) const { return FHandler && FHandler->TakesKey(key); }
    void Key(int key);

private:
    void ShowCursor(const TPointerInput& in);
    // Runs what was put off during the press (or double click) just handled, after ending it.
    void RunPutOff(const TPointerInput& in, bool release);

    TToolEnvironment& FEnv;
    std::unique_ptr<TToolHandler> FHandler;
    Qt::MouseButton FHeld = Qt::NoButton;
    QPoint FPanFrom;
    // Qt's release after a double click belongs to it: it is swallowed, nothing else.
    bool FAfterDoubleClick = false;
    // A press or double click is being handled; jobs asked for meanwhile wait in FPutOff.
    bool FInPress = false;
    std::vector<std::function<void()>> FPutOff;
};
