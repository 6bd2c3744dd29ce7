#include "app/tools/PaintTool.h"

#include "app/WindowServices.h"
#include "app/tools/ToolTable.h"
#include "appcore/ConfigCells.h"
#include "appcore/Globals.h"
#include "appcore/LangText.h"
#include "engine/BrushTips.h"
#include "engine/ImageDraw.h"
#include "engine/ToolPropertyCells.h"
#include "lang/Texts.h"
#include "shapes/RowCells.h"

#include <algorithm>

using namespace ToolPropertyCells;

namespace {

int BrushIndex() { return ConfigInt(ConfigCells::BrushIndex); }

// The tool's settings as the property panels keep them.
struct TToolSettings {
    int Width = 1;
    int Opacity = 255;
    TColor Color = 0;
    int Flow = 100;
    // The fill's style: 0 fills a whole selection, 1 floods inside it.
    bool WholeSelection = true;
};

TToolSettings SettingsOf(const TImageDraw& engine, TShapeType tool)
{
    TToolSettings s;
    const TDataTable* table = engine.PropDT();
    if (!table || int(tool) >= table->ItemCount()) return s;
    const TRow& row = *table->Items(int(tool));
    s.Width = std::clamp(CellInt(row, cellOutWidth, 1), kMinOutWidth, kMaxOutWidth);
    s.Opacity = std::clamp(CellInt(row, cellOpacity, 255), 0, kMaxOpacity);
    s.Color = TColor(CellInt(row, cellFillColor, 0));
    s.Flow = std::clamp(CellInt(row, cellBrushFlow, 100), 0, 100);
    s.WholeSelection = CellInt(row, cellStyleId) == 0;
    return s;
}

class TPaintTool : public TToolHandler {
public:
    TPaintTool(TToolEnvironment& env, TShapeType tool) : TToolHandler(env), FTool(tool)
    {
        // The brush library is shared by every picture and read before the first stroke.
        if (tool == shBrush || tool == shCloneStamp) LoadBrushLibrary(AppDir);
    }

    void Press(const TPointerInput& in) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine || in.Button != Qt::LeftButton) return;
        const TToolSettings s = SettingsOf(*engine, FTool);
        const TPointerState pointer = PointerOf(in, in.Button);
        Follow(*engine);
        if (FTool != shFill) {
            engine->SetProcessMode(ToolEntry(FTool).ProcessMode);
            engine->SetProcessWidth(s.Width);
            engine->SetProcessBrushFlow(s.Flow);
        }
        FWidth = s.Width;
        const QPoint p = in.PicturePoint;
        if (FTool == shFill) {
            engine->SetFillWholeSelection(s.WholeSelection);
            engine->Fill(p.x(), p.y(), s.Color);
            Env.RepaintView();
            return;
        }
        // Alt+click, or Ctrl+Shift+click where the window manager takes Alt.
        if (FTool == shCloneStamp && (in.Alt || (in.Ctrl && in.Shift))) {
            // The source is the point clicked: dabs are centred on the pointer, so the
            // pixel under the click is the one copied under the first dab's centre.
            SetCloneSource(engine->SrcBmp(), p.x(), p.y());
            engine->ResetProcessStart();
            Env.RepaintView();
            return;
        }
        if (FTool == shCloneStamp && !CloneSource()) {
            // Nothing to copy from yet: the user learns how to choose it.
            Env.Tell(GetLangText(Txt::CloneStampChooseSource));
            return;
        }
        const QPoint dab = p - QPoint(s.Width / 2, s.Width / 2);
        engine->ProcessBitmapBegin(
            {.X = dab.x(),
             .Y = dab.y(),
             .Opacity = s.Opacity,
             .FillColor = s.Color,
             .StyleIndex = FTool == shBrush || FTool == shCloneStamp ? BrushIndex() : -1});
        engine->ProcessBitmap(pointer, false, dab.x(), dab.y());
        FStroke = true;
        Env.RepaintView();
    }

    void Move(const TPointerInput& in, bool held) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine) return;
        Follow(*engine);
        // Between strokes the control layer draws the tip, whose size the panel may change.
        if (!FStroke && FTool != shFill) {
            engine->SetProcessMode(ToolEntry(FTool).ProcessMode);
            engine->SetProcessWidth(TipWidth(*engine));
        }
        if (FTool == shFill || (held && !FStroke)) return;
        const QPoint dab = in.PicturePoint - QPoint(FWidth / 2, FWidth / 2);
        engine->ProcessBitmap(PointerOf(in, held ? Qt::LeftButton : Qt::NoButton), true, dab.x(),
                              dab.y());
        Env.RepaintView();
    }

    void Release(const TPointerInput&) override
    {
        TImageDraw* engine = Env.Engine();
        if (!engine) return;
        if (FStroke) engine->ProcessBitmapEnd();
        FStroke = false;
        Env.RecordUndoStep();
        Env.RepaintView();
    }

    TCursor Cursor(const TPointerInput&) override
    {
        // The control layer draws the tip where the pointer is.
        return FTool == shFill ? crFill : crNone;
    }

private:
    // The tool's own control mode, unless it fills.
    void Follow(TImageDraw& engine)
    {
        if (FTool != shFill) engine.SetControlMode(cmProcess);
    }

    int TipWidth(const TImageDraw& engine) const
    {
        const TDataTable* table = engine.PropDT();
        if (!table || int(FTool) >= table->ItemCount()) return TToolSettings{}.Width;
        return std::clamp(CellInt(*table->Items(int(FTool)), cellOutWidth, 1), kMinOutWidth,
                          kMaxOutWidth);
    }

    TShapeType FTool;
    // The stroke's width, read at the press.
    int FWidth = 1;
    bool FStroke = false;
};

} // namespace

std::unique_ptr<TToolHandler> MakePaintToolHandler(TShapeType tool, TToolEnvironment& env)
{
    return std::make_unique<TPaintTool>(env, tool);
}
