/*
 * Runs a tool handler through TMouseRouter over a blank 200 x 200 TImageDraw with no real window.
 * TFakeWindow takes the window's place: it hands the router the engine and current tool, ignores
 * repaint, scroll and cursor calls, and counts undo steps and edit menus. TToolInputFixture owns
 * the view, property table, engine and router, and turns picture points into pointer events. Start
 * must run before any click, because it creates the engine and sets the tool on both the fake
 * window and the router.
 */
#pragma once
// A tool handler driven through the mouse router over a blank picture, without a window.
#include "app/tools/ToolInput.h"
#include "datatable/DataTable.h"
#include "engine/DefaultShapeTables.h"
#include "engine/ImageDraw.h"
#include "kit/ViewModel.h"
#include "shapes/RowCells.h"
#include "shapes/ShapeColumns.h"

#include <gtest/gtest.h>

class TFakeWindow : public TToolEnvironment {
public:
    TImageDraw* Engine() const override { return EngineOf; }
    TShapeType Tool() const override { return ToolOf; }
    void RepaintView() override {}
    void RecordUndoStep() override { ++UndoSteps; }
    void ShowEditMenu(const QPoint&) override { ++Menus; }
    void ScrollViewBy(int, int) override {}
    void ZoomAndCentre(int, const QPoint&) override {}
    void SetViewCursor(TCursor) override {}
    void SelectionChanged() override {}
    // Reads the style cell of the selection tool's row in the engine's property table. Gives 0
    // when there is no engine or no table yet, for example before Start.
    int SelectionKind() const override
    {
        const TDataTable* defaults = EngineOf ? EngineOf->PropDT() : nullptr;
        return defaults ? CellInt(*defaults->Items(shSelection),
                                  ShapeColumns::colStyleId - kPropertyColumnOffset)
                        : 0;
    }

    TImageDraw* EngineOf = nullptr;
    TShapeType ToolOf = shNone;
    // Counts RecordUndoStep calls, so tests can check how many undo steps an action records.
    int UndoSteps = 0;
    // Counts ShowEditMenu calls, for example from a right click.
    int Menus = 0;
};

struct TToolInputFixture : ::testing::Test {
    TImgView32 view;
    TDataTable props;
    std::unique_ptr<TImageDraw> engine;
    TFakeWindow window;
    // The router holds the window by reference. It is declared after window so that window is
    // constructed before it.
    TMouseRouter router{window};

    // A blank 200 x 200 picture and the tool, whose new objects take the style.
    void Start(TShapeType tool, int style = 0)
    {
        // The default table is filled first and then the tool's style cell is overwritten. Objects
        // the tool creates therefore take that style.
        FillDefaultPropertyTable(props);
        SetCellInt(*props.Items(int(tool)), ShapeColumns::colStyleId - kPropertyColumnOffset,
                   style);
        TImageDrawSource source;
        source.Owner = &view;
        source.Width = 200;
        source.Height = 200;
        source.Color = 0xFFFFFF;
        source.PropDT = &props;
        // The source points at the view and props members. Both are declared before engine, so
        // they outlive it.
        engine = std::make_unique<TImageDraw>(source);
        engine->InitBitmap();
        window.EngineOf = engine.get();
        window.ToolOf = tool;
        router.SetTool(tool);
    }

    static TPointerInput At(QPoint p, Qt::MouseButton button = Qt::NoButton, bool shift = false)
    {
        TPointerInput in;
        in.ViewPoint = p; // the view shows the picture at 100% from its corner
        in.PicturePoint = p;
        in.Button = button;
        in.Shift = shift;
        return in;
    }

    void Click(QPoint p, bool shift = false)
    {
        // A click is sent as move, press, release, so the handler sees the hover before the press.
        router.Move(At(p, Qt::NoButton, shift));
        router.Press(At(p, Qt::LeftButton, shift));
        router.Release(At(p, Qt::LeftButton, shift));
    }

    void RightClick(QPoint p)
    {
        router.Press(At(p, Qt::RightButton));
        router.Release(At(p, Qt::RightButton));
    }

    void DoubleClick(QPoint p)
    {
        // Sends the double-click event and then a release, without a second press.
        router.DoubleClick(At(p, Qt::LeftButton));
        router.Release(At(p, Qt::LeftButton));
    }

    // The object of the document's first row.
    TImgShape* FirstShape() const
    {
        // Gives null while the document has no rows.
        return engine->ShapeCount() > 0 ? TImageDraw::ShapeOfRow(engine->DT()->Items(0)) : nullptr;
    }
};
