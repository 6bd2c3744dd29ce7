// Pencil strokes drawn through the document: points appended while dragging, thinning when
// debounce is on, locked or editable strokes, and strokes kept by the document's stream.
#include "support/EngineFixture.h"

#include "shapes/ImageLines.h"

#include <gtest/gtest.h>

namespace {

// Dereferences the first point, so the list must not be empty. Each point is fed as a drag from
// the first point to that point. The shape is read while it is still the current shape, before
// CreateShapeOver ends creation. The dynamic_cast yields nullptr if the shape is not a TImgLines.
TImgLines* DrawStroke(TImageDraw& e, std::initializer_list<TPoint> points)
{
    const TPoint a = *points.begin();
    e.CreateShape(shLines);
    for (const TPoint& p : points)
        e.DrawShape(TPointerState{}, a.X, a.Y, p.X, p.Y);
    auto* stroke = dynamic_cast<TImgLines*>(e.CurrentShape());
    e.CreateShapeOver(false);
    return stroke;
}

TEST(PencilStrokesTest, DraggingAppendsPointsAndEndsWithAFrame)
{
    const struct {
        bool Debounce;
        int Points;
    } cases[] = {{false, 5}, {true, 4}};
    for (const auto& c : cases) {
        TImgView32 view;
        auto engine = MakeBlankEngine(view, 100, 100);
        engine->SetPencilDebounce(c.Debounce);
        TImgLines* s = DrawStroke(*engine, {{10, 10}, {11, 10}, {30, 10}, {30, 40}, {31, 41}});
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->PointsCount(), c.Points) << c.Debounce;
        EXPECT_EQ(s->Debounce(), c.Debounce);
        // The frame's right and bottom lie one past the farthest point (31, 41).
        EXPECT_EQ(s->SRect(), (TRect{10, 10, 32, 42}));
        EXPECT_FALSE(s->Creating());
        EXPECT_FALSE(s->Selected()); // a new stroke is not selected
        EXPECT_TRUE(engine->Modified());
        // The stroke shows in the view.
        EXPECT_NE(engine->Bitmap()->Pixel(20, 10), 0xFFFFFFFFu);
    }
}

TEST(PencilStrokesTest, APressWithoutMoveIsADot)
{
    TImgView32 view;
    auto engine = MakeBlankEngine(view, 50, 50);
    TImgLines* s = DrawStroke(*engine, {{20, 20}});
    // A press alone stores exactly one point, and its frame is as wide as the stroke's outline
    // width.
    EXPECT_EQ(s->PointsCount(), 1);
    EXPECT_EQ(s->SRect().Width(), s->OutWidth());
    EXPECT_NE(engine->Bitmap()->Pixel(20, 20), 0xFFFFFFFFu);
}

TEST(PencilStrokesTest, LockedUnlessPencilEditing)
{
    TImgView32 view;
    auto engine = MakeBlankEngine(view, 100, 100);
    // Turning editing off makes new strokes Fixed, and LocateShape then misses (30, 30) even
    // though it lies on the 10,10–50,50 line. Turning it back on unfixes the existing stroke too.
    engine->SetPencilEditable(false);
    TImgLines* locked = DrawStroke(*engine, {{10, 10}, {50, 50}});
    EXPECT_TRUE(locked->Fixed());
    EXPECT_FALSE(engine->LocateShape(TPointerState{}, 30, 30, 30, 30));
    engine->SetPencilEditable(true);
    EXPECT_FALSE(locked->Fixed());
    EXPECT_TRUE(engine->LocateShape(TPointerState{}, 30, 30, 30, 30));
    EXPECT_EQ(engine->CurrentShape(), locked);
}

TEST(PencilStrokesTest, StrokesComeBackFromTheDocument)
{
    TImgView32 view;
    auto engine = MakeBlankEngine(view, 100, 100);
    engine->SetPencilDebounce(true);
    // Round trip: SaveToStream's bytes feed a fresh TImageDraw through a TImageDrawSource, and the
    // points string, debounce flag and frame must all match.
    TImgLines* s = DrawStroke(*engine, {{10, 10}, {40, 12}, {60, 50}, {20, 70}});
    const QString points = s->GetPoints();
    const QByteArray document = engine->SaveToStream();

    TImgView32 view2;
    TImageDrawSource source;
    source.Owner = &view2;
    source.Document = &document;
    TImageDraw back(source);
    ASSERT_EQ(back.ShapeCount(), 1);
    auto* again = dynamic_cast<TImgLines*>(TImageDraw::ShapeOfRow(back.DT()->Items(0)));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetPoints(), points);
    EXPECT_TRUE(again->Debounce());
    EXPECT_EQ(again->SRect(), s->SRect());
}

} // namespace
