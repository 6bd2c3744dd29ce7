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
        const bool paints = in.Button == Qt::LeftButton ||
                            (in.Button == Qt::RightButton && engine->EffectMode() == emZooming);
        if (!paints) return;
        FButton = in.Button;
        engine->SetLeftMouseDown(in.Button == Qt::LeftButton);
        engine->SetBusing(true);
        const QPoint p = in.PicturePoint;
        engine->EffectDrawPrepare(FButton, p.x(), p.y());
        engine->EffectDrawDo(true, FButton, p.x(), p.y());
        Env.RepaintView();
    }

    void Move(const TPointerInput& in, bool held) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine) return;
        engine->SetMoved(in.PicturePoint.x(), in.PicturePoint.y());
        // The red-eye brush paints where it is clicked; moving only carries its square.
        const bool draw = held && FButton != Qt::NoButton && engine->EffectMode() != emRedEye;
        engine->EffectDrawDo(draw, draw ? Qt::MouseButtons(FButton) : Qt::NoButton,
                             in.PicturePoint.x(), in.PicturePoint.y());
        Env.RepaintView();
    }

    void Release(const TPointerInput&) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine || FButton == Qt::NoButton) return;
        FButton = Qt::NoButton;
        engine->SetLeftMouseDown(false);
        engine->SetBusing(false);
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
