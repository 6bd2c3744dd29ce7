/*
 * Drags the measuring ruler with the left button. Press either picks up the existing ruler or
 * starts a new one. Held Moves then reposition the picked ruler or draw the new one from the press
 * point. Release always clears the creating flag and records no undo step. FPress, FPicked and
 * FActive carry the drag between events; the right button opens the edit menu instead.
 */
#include "app/tools/RulerToolInput.h"

#include "engine/ImageDraw.h"

namespace {

class TRulerTool : public TToolHandler {
public:
    using TToolHandler::TToolHandler;

    void Press(const TPointerInput& in) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine) return;
        if (in.Button == Qt::RightButton) {
            Env.ShowEditMenu(in.ViewPoint);
            return;
        }
        if (in.Button != Qt::LeftButton) return;
        FPress = in.PicturePoint;
        // What lies under the press itself, never an older hover.
        engine->GetShapeCursor(PointerOf(in, in.Button), in.ViewPoint.x(), in.ViewPoint.y(),
                               FPress.x(), FPress.y());
        // The ruler's pick mode is read right after GetShapeCursor has tested this same point, so
        // the two calls must stay in this order. A mode of zero or more means the ruler was hit.
        FPicked = engine->Guides().RulerEnabled() && engine->Guides().RulerPickMode() >= 0;
        // A picked ruler has its position backed up before any move changes it.
        if (FPicked)
            engine->Guides().BackupRulerPosition();
        else
            engine->Guides().SetRulerCreating(true);
        FActive = true;
    }

    void Move(const TPointerInput& in, bool held) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine || !held || !FActive) return;
        const QPoint p = in.PicturePoint;
        // A picked ruler runs from the press point to the pointer. A new ruler is created only
        // once the pointer leaves the press point or creation is already under way, so a plain
        // click makes no ruler.
        if (FPicked)
            engine->Guides().SetRulerPosition(FPress.x(), FPress.y(), p.x(), p.y());
        else if (p != FPress || engine->Guides().RulerCreating())
            engine->Guides().CreateRuler(FPress.x(), FPress.y(), p.x(), p.y());
        Env.RepaintView();
    }

    void Release(const TPointerInput&) override
    {
        TImageDraw* engine = Env.Engine();
        FActive = false;
        // Creating is cleared even after a picked drag, which never set it.
        if (engine) engine->Guides().SetRulerCreating(false);
    }

    TCursor Cursor(const TPointerInput& in) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine) return crDefault;
        const TCursor under =
            engine->GetShapeCursor(PointerOf(in, Qt::NoButton), in.ViewPoint.x(), in.ViewPoint.y(),
                                   in.PicturePoint.x(), in.PicturePoint.y());
        // The pick cursor is shown only over the ruler; everywhere else the drawing cursor is
        // used.
        return under == crRulerPick ? under : crDrawDefault;
    }

private:
    QPoint FPress;
    bool FPicked = false;
    bool FActive = false;
};

} // namespace

std::unique_ptr<TToolHandler> MakeRulerToolHandler(TToolEnvironment& env)
{
    return std::make_unique<TRulerTool>(env);
}
