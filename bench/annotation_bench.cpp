// Composing annotations: 200 objects of every kind and style of the table of object kinds
// (ellipses, arcs, highlighter boxes, arrows, lines, and whatever else the table holds) over
// a 12-megapixel picture, beside 200 rectangles over the same picture in the same run. The
// mixed set should cost at most twice the rectangles. Steady rows compose objects from their
// kept rasters (highlighter boxes multiply the picture every time); the first-composition rows
// paint every object.
#include "engine/DefaultShapeTables.h"
#include "engine/ImageDraw.h"
#include "engine/ShapeKinds.h"
#include "shapes/ImageLine.h"
#include "support/EngineDocuments.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kObjects = 200;

// Every (kind, style) pair of the table, in table order.
std::vector<std::pair<const TShapeKind*, int>> KindStyles()
{
    std::vector<std::pair<const TShapeKind*, int>> all;
    for (const TShapeKind& kind : ShapeKinds())
        // Annotations are the kinds drawn with a tool; the crop frame is not one.
        if (kind.DraggedOut && kind.Type != shCrop)
            for (int style = 0; style < std::max(kind.StyleCount, 1); ++style)
            all.emplace_back(&kind, style);
    return all;
}

// The row of annotation i: a kind and style taken in turn, the tool's defaults and the
// style's columns, a spread frame, every 4th half transparent, every 3rd filled.
QString AnnotationRow(int i, const TShapeKind& kind, int style, const TRect& frame)
{
    QStringList c(kPropertyColumnOffset);
    c += DefaultPropertyCells(kind.Type);
    const QStringList styleCells = DefaultStyleCells(kind.Type, style);
    for (int col = kFirstStyleColumn; col < int(styleCells.size()); ++col) {
        while (c.size() <= col)
            c.append(QString());
        if (!styleCells[col].isEmpty()) c[col] = styleCells[col];
    }
    c[0] = QString::number(i + 1);
    c[1] = QString::number(kind.Type);
    c[10] = QString::number(frame.Left);
    c[11] = QString::number(frame.Top);
    c[12] = QString::number(frame.Right);
    c[13] = QString::number(frame.Bottom);
    if (kind.Type != shHLRect) {
        c[16] = QString::number(i % 4 == 0 ? 160 : 255);
        c[18] = QString::number(1 + i % 5);
        c[21] = i % 3 == 0 ? QStringLiteral("-1") : QStringLiteral("0");
        c[22] = QString::number(i % 7 == 0 ? 1 : 0);
    }
    c[24] = QString::number(style);
    return c.join(u',');
}

// Objects are shaped as if dragged out over their frames; curves and bends get their inner
// points pulled aside, as a user shapes them.
void ShapeAsDragged(TImgShape& shape, int i)
{
    const TRect f = shape.SRect();
    shape.SetCreating(true);
    shape.DragCreate(f.Left, f.Top, f.Right - 1, f.Bottom - 1, f, false);
    shape.InitPoints(false);
    shape.CalcPoints(false);
    shape.SetCreating(false);
    if (auto* line = dynamic_cast<TImgLine*>(&shape)) {
        line->SetKindProperty(QStringLiteral("ArrowType"), i % 3);
        if (line->LineType() == ltBezier) {
            line->SetPoint(2, {f.Right - 1, f.Top});
            line->SetPoint(3, {f.Left, f.Bottom - 1});
        } else if (line->LineType() == ltBent) {
            line->SetPoint(3, {f.Right - 1, f.Top});
        }
        line->CalcRect();
    }
}

struct TDocument {
    TImgView32 View;
    std::unique_ptr<TImageDraw> Engine;

    explicit TDocument(bool annotations)
    {
        TImageDrawSource source;
        source.Owner = &View;
        source.Width = kWidth;
        source.Height = kHeight;
        source.Color = 0x607080;
        Engine = std::make_unique<TImageDraw>(source);
        Engine->InitBitmap();
        if (!annotations) {
            AddSpreadRectangles(*Engine, kObjects);
            return;
        }
        const auto kinds = KindStyles();
        for (int i = 0; i < kObjects; ++i) {
            const auto& [kind, style] = kinds[std::size_t(i) % kinds.size()];
            Engine->DT()->AddItem(
                AnnotationRow(i, *kind, style, SpreadRectangleFrame(i, kWidth, kHeight)));
        }
        Engine->BuildShapesFromRows();
        for (int i = 0; i < Engine->DT()->ItemCount(); ++i)
            if (TImgShape* shape = TImageDraw::ShapeOfRow(Engine->DT()->Items(i)))
                ShapeAsDragged(*shape, i);
    }
};

// Share of the picture's pixels the objects changed: both sets should cover alike.
double Covered(TDocument& doc)
{
    const TBitmap32& view = doc.View.Bitmap();
    const TBitmap32& picture = doc.Engine->SrcBmp();
    const std::size_t count = std::size_t(view.Width()) * std::size_t(view.Height());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (view.Bits()[i] != picture.Bits()[i]) ++changed;
    return double(changed) / double(count);
}

void Compose(benchmark::State& state, bool annotations)
{
    TDocument doc(annotations);
    doc.Engine->Draw(); // objects keep their rasters from here on
    for (auto _ : state) {
        doc.Engine->Draw();
        benchmark::DoNotOptimize(doc.View.Bitmap().Bits());
        benchmark::ClobberMemory();
    }
    state.counters["covered"] = Covered(doc);
}

void FirstCompose(benchmark::State& state, bool annotations)
{
    for (auto _ : state) {
        state.PauseTiming();
        TDocument doc(annotations);
        state.ResumeTiming();
        doc.Engine->Draw();
        benchmark::DoNotOptimize(doc.View.Bitmap().Bits());
        benchmark::ClobberMemory();
    }
}

void BM_Compose200Rectangles(benchmark::State& state) { Compose(state, false); }
BENCHMARK(BM_Compose200Rectangles)->Unit(benchmark::kMillisecond);

void BM_Compose200Annotations(benchmark::State& state) { Compose(state, true); }
BENCHMARK(BM_Compose200Annotations)->Unit(benchmark::kMillisecond);

void BM_FirstCompose200Rectangles(benchmark::State& state) { FirstCompose(state, false); }
BENCHMARK(BM_FirstCompose200Rectangles)->Unit(benchmark::kMillisecond);

void BM_FirstCompose200Annotations(benchmark::State& state) { FirstCompose(state, true); }
BENCHMARK(BM_FirstCompose200Annotations)->Unit(benchmark::kMillisecond);

} // namespace
