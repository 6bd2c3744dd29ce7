/*
 * Turns pointer events into the engine's effect drawing. Press starts a stroke with a prepare call
 * and a first draw, Move either continues the stroke or only moves the brush, and Release ends the
 * stroke and records an undo step. FButton holds the button of the stroke in progress and is
 * NoButton between strokes, so Release ignores presses that never started a stroke.
 */
#include "app/tools/EffectBrushTool.h"

#include "engine/ImageDraw.h"

namespace {

class TEffectBrushTool : public TToolHandler {
public:
    using TToolHandler::TToolHandler;

    void Press(const TPointerInput& in) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine) return;
        // The right button paints only in emZooming mode; any other press is ignored.
        const bool paints = in.Button == Qt::LeftButton ||
                            (in.Button == Qt::RightButton && engine->EffectMode() == emZooming);
        if (!paints) return;
        FButton = in.Button;
        const TPointerState pointer = PointerOf(in, FButton);
        engine->EffectDrawPrepare(pointer);
        engine->EffectDrawDo(pointer, true);
        Env.RepaintView();
    }

    void Move(const TPointerInput& in, bool held) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine) return;
        // The red-eye brush paints where it is clicked; moving only carries its square.
        const bool draw = held && FButton != Qt::NoButton && engine->EffectMode() != emRedEye;
        engine->EffectDrawDo(PointerOf(in, draw ? Qt::MouseButtons(FButton) : Qt::NoButton), draw);
        Env.RepaintView();
    }

    void Release(const TPointerInput&) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine || FButton == Qt::NoButton) return;
        FButton = Qt::NoButton;
        engine->EffectDrawEnd();
        Env.RecordUndoStep();
        Env.RepaintView();
    }

    // The control layer shows the brush's square instead.
    TCursor Cursor(const TPointerInput&) override { return crNone; }

private:
    Qt::MouseButton FButton = Qt::NoButton;
};

} // namespace

std::unique_ptr<TToolHandler> MakeEffectBrushHandler(TToolEnvironment& env)
{
    return std::make_unique<TEffectBrushTool>(env);
}
