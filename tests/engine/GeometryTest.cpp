// Picture geometry: quarter turns, mirrors, free rotation, resampling, canvas changes and
// cropping, with the objects following the picture.
#include "support/EngineFixture.h"

#include "shapes/ImageFreeShape.h"
#include "shapes/ImageLine.h"
#include "shapes/ImageLines.h"
#include "shapes/ImagePolygon.h"
#include "shapes/ImageText.h"
#include "shapes/RowCells.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Pixel (x, y) of the asymmetric test picture: its coordinates in the colour.
TColor32 Marked(int x, int y) { return 0xFF000000u | TColor32(x << 8) | TColor32(y); }

// Each Open replaces the engine with a new picture whose pixels carry their own coordinates, then
// records the undo base. Every case therefore starts from the same document.
struct TGeometryFixture : ::testing::Test {
    TImgView32 view;
    std::unique_ptr<TImageDraw> engine;

    void Open(int w, int h)
    {
        engine = MakeBlankEngine(view, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                engine->SrcBmp().SetPixel(x, y, Marked(x, y));
        engine->SaveUndoFirst();
    }

    TImgShape* AddRectangle(TRect frame)
    {
        TRectangleRow row;
        row.Frame = frame;
        return engine->CreateShapeAuto(RectangleRowText(row), nullptr, 0, 0);
    }

    // Pastes a picture object whose own pixels are also marked by position, so tests can tell
    // which of its pixels ends up top-left.
    TImgShape* AddPicture(TRect frame)
    {
        TBitmap32 picture(frame.Width(), frame.Height());
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                picture.SetPixel(x, y, Marked(x, y));
        engine->Paste(frame.Left, frame.Top, &picture, false, false);
        return engine->CurrentShape() ? engine->CurrentShape() : nullptr;
    }
};

TEST_F(TGeometryFixture, QuarterTurnsAndMirrorsMoveEveryPixel)
{
    struct TCase {
        const char* Name;
        std::function<void(TImageDraw&)> Run;
        int W, H;
        // The old pixel shown at new (x, y) of the 3 x 2 picture.
        std::function<TPoint(int x, int y)> From;
    };
    // The 3 x 2 picture is small enough to check every pixel. Counter-clockwise, new (0, 0) shows
    // old (2, 0): the old top-right corner becomes the top-left, and the picture becomes 2 x 3.
    const TCase cases[] = {
        {"counter-clockwise", [](TImageDraw& e) { e.Rotate(0); }, 2, 3,
         [](int x, int y) {
             return TPoint{2 - y, x};
         }},
        {"clockwise", [](TImageDraw& e) { e.Rotate(1); }, 2, 3,
         [](int x, int y) {
             return TPoint{y, 1 - x};
         }},
        {"half", [](TImageDraw& e) { e.Rotate(2); }, 3, 2,
         [](int x, int y) {
             return TPoint{2 - x, 1 - y};
         }},
        {"left-right", [](TImageDraw& e) { e.Flip(0); }, 3, 2,
         [](int x, int y) {
             return TPoint{2 - x, y};
         }},
        {"top-bottom", [](TImageDraw& e) { e.Flip(1); }, 3, 2,
         [](int x, int y) {
             return TPoint{x, 1 - y};
         }},
        {"free 90", [](TImageDraw& e) { e.RotateCustom(90); }, 2, 3,
         [](int x, int y) {
             // A free rotation by 90 is expected to land exactly on the counter-clockwise quarter
             // turn, pixel for pixel.
             return TPoint{2 - y, x};
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case reopens the picture, so the cases do not build on each other.
        Open(3, 2);
        c.Run(*engine);
        ASSERT_EQ(engine->SrcBmp().Width(), c.W);
        ASSERT_EQ(engine->SrcBmp().Height(), c.H);
        EXPECT_EQ(engine->Width(), c.W); // the view follows
        for (int y = 0; y < c.H; ++y)
            for (int x = 0; x < c.W; ++x) {
                const TPoint from = c.From(x, y);
                EXPECT_EQ(engine->SrcBmp().Pixel(x, y), Marked(from.X, from.Y)) << x << "," << y;
            }
        EXPECT_TRUE(engine->Modified());
    }
}

TEST_F(TGeometryFixture, ObjectsTurnAndMirrorWithThePicture)
{
    struct TCase {
        const char* Name;
        std::function<void(TImageDraw&)> Run;
        TRect Frame;
        float Angle;
        TRect PictureFrame;
        TPoint PictureTopLeft; // the picture's own pixel that shows top-left afterwards
    };
    // Clockwise, the 100 x 60 picture becomes 60 x 100 and a point (x, y) moves to (60 - y, x).
    // The rectangle's centre (20, 15) goes to (45, 20); it keeps its 20 x 10 frame and turns by
    // 270. The picture object's centre (35, 50) goes to (10, 35). It stays upright with a 20 x 10
    // frame, and its own pixel (0, 19), the old bottom-left, is now top-left.
    const TCase cases[] = {
        {"clockwise",
         [](TImageDraw& e) { e.Rotate(1); },
         {35, 15, 55, 25},
         270,
         {0, 30, 20, 40},
         {0, 19}},
        {"counter-clockwise",
         [](TImageDraw& e) { e.Rotate(0); },
         {5, 75, 25, 85},
         90,
         {40, 60, 60, 70},
         {9, 0}},
        {"half",
         [](TImageDraw& e) { e.Rotate(2); },
         {70, 40, 90, 50},
         180,
         {60, 0, 70, 20},
         {9, 19}},
        {"left-right",
         [](TImageDraw& e) { e.Flip(0); },
         {70, 10, 90, 20},
         0,
         {60, 40, 70, 60},
         {9, 0}},
        {"top-bottom",
         [](TImageDraw& e) { e.Flip(1); },
         {10, 40, 30, 50},
         0,
         {30, 0, 40, 20},
         {0, 19}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(100, 60);
        const int rectangle = AddRectangle({10, 10, 30, 20})->Id();
        // A 10 x 20 picture: pictures turn their own pixels and keep an upright frame.
        const int picture = AddPicture({30, 40, 40, 60})->Id();
        c.Run(*engine);
        const TImgShape* r = engine->ShapeById(rectangle);
        EXPECT_EQ(r->SRect(), c.Frame);
        // The rectangle keeps its frame size and carries a turn in its angle; mirrors leave the
        // angle at 0.
        EXPECT_FLOAT_EQ(r->Angle(), c.Angle);
        const TImgShape* p = engine->ShapeById(picture);
        EXPECT_EQ(p->SRect(), c.PictureFrame);
        // In every case the picture object keeps angle 0. Its own bitmap is turned instead, and
        // the bitmap's width follows the new frame.
        EXPECT_FLOAT_EQ(p->Angle(), 0);
        const TBitmap32& own = *p->OwnPicture();
        EXPECT_EQ(own.Width(), c.PictureFrame.Width());
        EXPECT_EQ(own.Pixel(0, 0), Marked(c.PictureTopLeft.X, c.PictureTopLeft.Y));
    }
}

// Every point of the objects drawn through points of their own (picture pixels, in order).
std::vector<TPoint> OwnPoints(const TImgShape& shape)
{
    std::vector<TPoint> points;
    // A line reports its points 1 to 4, and a free shape four per segment, with 0 and 3 being the
    // segment's ends. Other types give no points.
    if (auto* line = dynamic_cast<const TImgLine*>(&shape)) {
        for (int i = 1; i <= 4; ++i)
            points.push_back(line->Point(i));
    } else if (auto* polygon = dynamic_cast<const TImgPolygon*>(&shape)) {
        for (int i = 0; i < polygon->PointCount(); ++i)
            points.push_back(polygon->Point(i));
    } else if (auto* stroke = dynamic_cast<const TImgLines*>(&shape)) {
        for (int i = 0; i < stroke->PointsCount(); ++i)
            points.push_back(TPoint{stroke->PointAt(i).X, stroke->PointAt(i).Y});
    } else if (auto* free = dynamic_cast<const TImgFreeShape*>(&shape)) {
        for (int row = 0; row < free->BezierCount(); ++row)
            for (int which = 0; which < 4; ++which)
                points.push_back(free->SegmentPoint(row, which));
    }
    return points;
}

TEST_F(TGeometryFixture, ObjectsOfTheirOwnPointsTurnAndMirrorEveryPoint)
{
    struct TCase {
        const char* Name;
        std::function<void(TImageDraw&)> Run;
        // Where pixel (x, y) of the 100 x 60 picture goes.
        std::function<TPoint(TPoint)> To;
    };
    // clang-format off
    const TCase cases[] = {
        {"clockwise", [](TImageDraw& e) { e.Rotate(1); }, [](TPoint p) { return TPoint{59 - p.Y, p.X}; }},
        {"counter-clockwise", [](TImageDraw& e) { e.Rotate(0); }, [](TPoint p) { return TPoint{p.Y, 99 - p.X}; }},
        {"half", [](TImageDraw& e) { e.Rotate(2); }, [](TPoint p) { return TPoint{99 - p.X, 59 - p.Y}; }},
        {"left-right", [](TImageDraw& e) { e.Flip(0); }, [](TPoint p) { return TPoint{99 - p.X, p.Y}; }},
        {"top-bottom", [](TImageDraw& e) { e.Flip(1); }, [](TPoint p) { return TPoint{p.X, 59 - p.Y}; }},
        {"free 90", [](TImageDraw& e) { e.RotateCustom(90); }, [](TPoint p) { return TPoint{p.Y, 99 - p.X}; }},
    };
    // clang-format on
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clockwise, pixel (x, y) goes to (59 - y, x). Pixel centres map onto pixel centres, hence
        // 59 and 99 rather than 60 and 100.
        Open(100, 60);
        std::vector<int> ids;
        engine->CreateShape(shLine);
        engine->DrawShape(TPointerState{}, 10, 5, 40, 25);
        ids.push_back(engine->CurrentShape()->Id());
        engine->CreateShapeOver(false);
        engine->CreateShape(shPolygon);
        auto* polygon = dynamic_cast<TImgPolygon*>(engine->CurrentShape());
        ASSERT_NE(polygon, nullptr);
        // With the pfClicked style, the polygon is built from the three points added below.
        polygon->SetStyleId(pfClicked);
        for (TPoint p : {TPoint{50, 10}, TPoint{80, 12}, TPoint{60, 40}})
            polygon->AddNewPoint(p.X, p.Y);
        ids.push_back(polygon->Id());
        engine->CreateShapeOver(false);
        engine->CreateShape(shLines);
        for (TPoint p : {TPoint{5, 40}, TPoint{9, 44}, TPoint{20, 41}})
            engine->DrawShape(TPointerState{}, 5, 40, p.X, p.Y);
        ids.push_back(engine->CurrentShape()->Id());
        engine->CreateShapeOver(false);
        TImgFreeShape* free = BuildFreeShape(*engine, {{30, 30}, {45, 50}, {70, 45}});
        ASSERT_NE(free, nullptr);
        ids.push_back(free->Id());

        // Points are recorded before the change, and each shape must have some, or the comparison
        // would prove nothing.
        std::vector<std::vector<TPoint>> before;
        for (int id : ids) {
            ASSERT_NE(engine->ShapeById(id), nullptr);
            before.push_back(OwnPoints(*engine->ShapeById(id)));
            ASSERT_FALSE(before.back().empty());
        }
        c.Run(*engine);
        for (std::size_t k = 0; k < ids.size(); ++k) {
            const TImgShape& shape = *engine->ShapeById(ids[k]);
            SCOPED_TRACE(int(shape.ShapeType()));
            std::vector<TPoint> expected;
            for (TPoint p : before[k])
                expected.push_back(c.To(p));
            // A line's frame is made from its ends alone.
            std::vector<TPoint> framed = expected;
            if (shape.ShapeType() == shLine) framed = {expected.front(), expected.back()};
            // The bounds start inverted at plus and minus 2^20, so the first point sets every
            // edge.
            TRect bounds{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
            for (TPoint p : framed)
                bounds = TRect{std::min(bounds.Left, p.X), std::min(bounds.Top, p.Y),
                               std::max(bounds.Right, p.X), std::max(bounds.Bottom, p.Y)};
            EXPECT_EQ(OwnPoints(shape), expected);
            EXPECT_FLOAT_EQ(shape.Angle(), 0);
            // The frame holds the points where they now are.
            EXPECT_LE(shape.SRect().Left, bounds.Left);
            EXPECT_LE(shape.SRect().Top, bounds.Top);
            EXPECT_GE(shape.SRect().Right, bounds.Right);
            EXPECT_GE(shape.SRect().Bottom, bounds.Bottom);
            // The frame must hold every point, with at most 2 pixels of slack on the right and at
            // the bottom.
            EXPECT_LE(shape.SRect().Right, bounds.Right + 2);
            EXPECT_LE(shape.SRect().Bottom, bounds.Bottom + 2);
        }
    }
}

TEST_F(TGeometryFixture, AQuarterTurnIsOneUndoStep)
{
    Open(100, 60);
    const int id = AddRectangle({10, 10, 30, 20})->Id();
    // SetChanged and SaveUndo come before the turn and SaveUndo after it, so one undo step spans
    // exactly the rotation.
    engine->SetChanged(true);
    engine->SaveUndo();
    engine->Rotate(1);
    engine->SaveUndo();
    engine->Undo();
    EXPECT_EQ(engine->SrcBmp().Width(), 100);
    EXPECT_EQ(engine->ShapeById(id)->SRect(), (TRect{10, 10, 30, 20}));
    EXPECT_EQ(engine->SrcBmp().Pixel(99, 0), Marked(99, 0));
    engine->Redo();
    EXPECT_EQ(engine->SrcBmp().Width(), 60);
    // Redo gives back the clockwise frame (35, 15, 55, 25), the same as in the table above.
    EXPECT_EQ(engine->ShapeById(id)->SRect(), (TRect{35, 15, 55, 25}));
}

// The picture point a callout's tail ends at: the speech bubbles' point 1, the thought
// bubble's point 0.
TPoint TailTip(const TImgShape* shape)
{
    const auto* text = dynamic_cast<const TImgText*>(shape);
    // A shape without text points yields (-1000, -1000), which no expected tip matches.
    if (!text || text->Points().empty()) return TPoint{-1000, -1000};
    const TGPPoint p = text->Points()[text->StyleId() == 8 ? 0 : 1];
    // The stored point is turned by the shape's angle about the frame centre to give where it
    // shows in the picture.
    return RotatePoint(RectCentre(text->SRect()), TPoint{p.X, p.Y}, text->Angle());
}

TEST_F(TGeometryFixture, ACalloutsTailPointsWhereItPointedAndItsTextStaysUpright)
{
    // Place works in continuous coordinates (w - x, not w - 1 - x); the 1-pixel tolerance below
    // absorbs the difference.
    constexpr double w = 200, h = 120;
    struct TCase {
        const char* Name;
        std::function<void(TImageDraw&)> Run;
        std::function<TFloatPoint(TFloatPoint)> Place;
    };
    const TCase cases[] = {
        {"left-right", [](TImageDraw& e) { e.Flip(0); },
         [](TFloatPoint p) {
             return TFloatPoint{w - p.X, p.Y};
         }},
        {"top-bottom", [](TImageDraw& e) { e.Flip(1); },
         [](TFloatPoint p) {
             return TFloatPoint{p.X, h - p.Y};
         }},
        {"counter-clockwise", [](TImageDraw& e) { e.Rotate(0); },
         [](TFloatPoint p) {
             return TFloatPoint{p.Y, w - p.X};
         }},
        {"clockwise", [](TImageDraw& e) { e.Rotate(1); },
         [](TFloatPoint p) {
             return TFloatPoint{h - p.Y, p.X};
         }},
        {"half", [](TImageDraw& e) { e.Rotate(2); },
         [](TFloatPoint p) {
             return TFloatPoint{w - p.X, h - p.Y};
         }},
        {"free 90", [](TImageDraw& e) { e.RotateCustom(90); },
         [](TFloatPoint p) {
             return TFloatPoint{p.Y, w - p.X};
         }},
    };
    // The rectangular and the elliptical speech bubble, and the thought bubble.
    for (const int style : {1, 9, 8})
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + " style " + std::to_string(style));
            Open(int(w), int(h));
            engine->CreateShape(shCallout);
            engine->DrawShape(TPointerState{}, 40, 20, 110, 60);
            engine->CreateShapeOver(false);
            // The style is set as a property after the callout is drawn, so each style starts from
            // the same 70 x 40 drag.
            engine->SetProperty(QStringLiteral("StyleId"), style, true);
            const TImgShape* callout = engine->CurrentShape();
            ASSERT_NE(dynamic_cast<const TImgText*>(callout), nullptr);
            const int id = callout->Id();
            const TRect before = callout->SRect();
            const TPoint oldTip = TailTip(callout);
            // Marking the document changed before SaveUndo makes the pre-transform state an undo
            // step, which Undo below returns to.
            engine->SetChanged(true);
            engine->SaveUndo();

            c.Run(*engine);
            engine->SaveUndo();
            const TImgShape* carried = engine->ShapeById(id);
            const TPoint tip = TailTip(carried);
            const TFloatPoint want = c.Place(TFloatPoint{double(oldTip.X), double(oldTip.Y)});
            EXPECT_NEAR(tip.X, want.X, 1.0);
            EXPECT_NEAR(tip.Y, want.Y, 1.0);
            // The callout ends upright at the same size, with its centre carried like any picture
            // point; only the tail points anew.
            EXPECT_EQ(carried->Angle(), 0.0f);
            EXPECT_EQ(carried->SRect().Width(), before.Width());
            EXPECT_EQ(carried->SRect().Height(), before.Height());
            const TFloatPoint centre = c.Place(RectCentre(before));
            EXPECT_NEAR(RectCentre(carried->SRect()).X, centre.X, 1.0);
            EXPECT_NEAR(RectCentre(carried->SRect()).Y, centre.Y, 1.0);

            // The document keeps the new tail.
            const QByteArray stash = engine->SaveToStream();
            TImageDrawSource source;
            source.Owner = &view;
            source.Document = &stash;
            {
                TImageDraw back(source);
                back.InitBitmap();
                ASSERT_NE(back.ShapeById(id), nullptr);
                EXPECT_EQ(TailTip(back.ShapeById(id)), tip);
                EXPECT_EQ(back.ShapeById(id)->SRect(), carried->SRect());
            }

            // Undo returns the tail and frame exactly, not within a tolerance.
            engine->Undo();
            EXPECT_EQ(TailTip(engine->ShapeById(id)), oldTip);
            EXPECT_EQ(engine->ShapeById(id)->SRect(), before);
        }
}

TEST_F(TGeometryFixture, AMirrorTiltsACalloutTheOtherWayAndTextBoxesTurnAsBefore)
{
    struct TCase {
        const char* Name;
        TShapeType Type;
        int Style;
        int Angle;
        std::function<void(TImageDraw&)> Run;
        std::function<TFloatPoint(TFloatPoint)> Place;
        float After;
    };
    // A left-right mirror turns a callout tilted by 30 to 330. A quarter turn leaves the callout's
    // tilt at 30 and moves its tail instead. A plain text box and style 2 take the turn into the
    // angle, giving 270 and 90. Cases without Place skip the tail check.
    const TCase cases[] = {
        {"tilted callout, left-right", shCallout, 1, 30, [](TImageDraw& e) { e.Flip(0); },
         [](TFloatPoint p) {
             return TFloatPoint{200 - p.X, p.Y};
         },
         330},
        {"tilted callout, clockwise", shCallout, 9, 30, [](TImageDraw& e) { e.Rotate(1); },
         [](TFloatPoint p) {
             return TFloatPoint{120 - p.Y, p.X};
         },
         30},
        {"text box, clockwise", shText, 0, 0, [](TImageDraw& e) { e.Rotate(1); }, nullptr, 270},
        {"cloud, counter-clockwise", shCallout, 2, 0, [](TImageDraw& e) { e.Rotate(0); }, nullptr,
         90},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(200, 120);
        engine->CreateShape(c.Type);
        engine->DrawShape(TPointerState{}, 40, 20, 110, 60);
        engine->CreateShapeOver(false);
        engine->SetProperty(QStringLiteral("StyleId"), c.Style, true);
        engine->SetProperty(QStringLiteral("Angle"), c.Angle, true);
        const int id = engine->CurrentShape()->Id();
        const TPoint oldTip = TailTip(engine->CurrentShape());
        c.Run(*engine);
        const TImgShape* carried = engine->ShapeById(id);
        EXPECT_EQ(carried->Angle(), c.After);
        if (c.Place) {
            const TFloatPoint want = c.Place(TFloatPoint{double(oldTip.X), double(oldTip.Y)});
            EXPECT_NEAR(TailTip(carried).X, want.X, 1.5);
            EXPECT_NEAR(TailTip(carried).Y, want.Y, 1.5);
        }
    }
}

TEST_F(TGeometryFixture, FreeRotationLeavesCornersTransparentOrColoured)
{
    for (TColor32 edge : {TColor32(0), TColor32(0xFF00FF00u)}) {
        engine = MakeBlankEngine(view, 40, 20, 0x0000FF); // opaque red
        engine->RotateCustom(30, edge);
        const TBitmap32& r = engine->SrcBmp();
        const TPoint size = TPoint{r.Width(), r.Height()};
        // With rounding, 40 x 0.866 + 20 x 0.5 = 44.6 gives 45, and 40 x 0.5 + 20 x 0.866 = 37.3
        // gives 37. The corners lie outside the turned picture and take the edge colour, 0 being
        // transparent.
        EXPECT_EQ(size, (TPoint{45, 37})) << "40 cos 30 + 20 sin 30, 40 sin 30 + 20 cos 30";
        for (TPoint corner : {TPoint{0, 0}, TPoint{size.X - 1, 0}, TPoint{0, size.Y - 1},
                              TPoint{size.X - 1, size.Y - 1}})
            EXPECT_EQ(r.Pixel(corner.X, corner.Y), edge) << corner.X << "," << corner.Y;
        EXPECT_EQ(r.Pixel(size.X / 2, size.Y / 2), 0xFFFF0000u);
    }
    // An object at the centre stays at the centre and turns with the picture.
    Open(40, 20);
    // The rectangle's centre (20, 10) sits at the picture centre. The 45 x 37 result has its
    // centre at (22.5, 18.5), and the 10 x 10 frame (18, 14, 28, 24) is centred on (23, 19) after
    // rounding. The 30 degrees are held in the angle.
    const int id = AddRectangle({15, 5, 25, 15})->Id();
    engine->RotateCustom(30);
    const TImgShape* r = engine->ShapeById(id);
    EXPECT_EQ(r->SRect(), (TRect{18, 14, 28, 24}));
    EXPECT_FLOAT_EQ(r->Angle(), 30);
}

TEST_F(TGeometryFixture, CanvasGrowsAndShrinksOnEverySideWithObjectsAndGuidesFollowing)
{
    struct TCase {
        int Left, Right, Top, Bottom;
        TPoint Size;
        TPoint Offset; // where the old top-left pixel lands
    };
    // Negative margins cut the picture but leave at least one pixel: -500 on the left keeps only
    // column 99, so the old top-left lands at x = -99. For margins -20, 5, -10 and 3, the size is
    // 100 - 20 + 5 = 85 by 60 - 10 + 3 = 53.
    const TCase cases[] = {
        {10, 0, 0, 0, {110, 60}, {10, 0}},      {0, 10, 0, 0, {110, 60}, {0, 0}},
        {0, 0, 7, 0, {100, 67}, {0, 7}},        {0, 0, 0, 7, {100, 67}, {0, 0}},
        {-20, 5, -10, 3, {85, 53}, {-20, -10}}, {-500, 0, 0, 0, {1, 60}, {-99, 0}},
        {0, 0, -500, -500, {100, 1}, {0, -59}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.Left << " " << c.Right << " " << c.Top << " " << c.Bottom);
        Open(100, 60);
        const int id = AddRectangle({10, 10, 30, 20})->Id();
        engine->Guides().CreateGuides(0, 12, true);
        engine->Guides().CreateGuides(40, 0, false);
        TPoint offset;
        // The offset reported is where old (0, 0) lands, and it moves the rectangle and both
        // guides too.
        ASSERT_TRUE(engine->ExtendCanvas(c.Left, c.Right, c.Top, c.Bottom, &offset));
        EXPECT_EQ(offset, c.Offset);
        const TBitmap32& r = engine->SrcBmp();
        EXPECT_EQ((TPoint{r.Width(), r.Height()}), c.Size);
        // The old picture moved by the offset; the new border is the canvas colour.
        const TPoint old{std::clamp(-c.Offset.X, 0, 99), std::clamp(-c.Offset.Y, 0, 59)};
        EXPECT_EQ(r.Pixel(old.X + c.Offset.X, old.Y + c.Offset.Y), Marked(old.X, old.Y));
        // Only a canvas grown on the left has new border at (0, 0), white like the blank canvas.
        if (c.Offset.X > 0) {
            EXPECT_EQ(r.Pixel(0, 0), 0xFFFFFFFFu);
        }
        EXPECT_EQ(engine->ShapeById(id)->SRect(),
                  (TRect{10 + c.Offset.X, 10 + c.Offset.Y, 30 + c.Offset.X, 20 + c.Offset.Y}));
        EXPECT_EQ(CellInt(*engine->Guides().HorzGuides(), 0), 12 + c.Offset.Y);
        EXPECT_EQ(CellInt(*engine->Guides().VertGuides(), 0), 40 + c.Offset.X);
    }
    Open(100, 60);
    // Four zero margins change nothing and return false.
    EXPECT_FALSE(engine->ExtendCanvas(0, 0, 0, 0));
}

TEST_F(TGeometryFixture, TheCanvasColourFillsNewMarginsAndStaysWithTheDocument)
{
    Open(20, 10);
    // SetCanvasColor returns whether anything changed; white with no transparency is the current
    // state.
    EXPECT_FALSE(engine->SetCanvasColor(0xFFFFFF, false)); // as it is
    engine->SetChangedFlag(false);
    ASSERT_TRUE(engine->SetCanvasColor(0x0000FF, false)); // red, as a Windows colour value
    EXPECT_TRUE(engine->Changed());
    EXPECT_EQ(engine->CanvasColor(), 0xFFFF0000u);
    ASSERT_TRUE(engine->ExtendCanvas(2, 0, 0, 0));
    EXPECT_EQ(engine->SrcBmp().Pixel(0, 5), 0xFFFF0000u);

    ASSERT_TRUE(engine->SetCanvasColor(0x0000FF, true));
    EXPECT_TRUE(engine->CanvasTransparent());
    ASSERT_TRUE(engine->ExtendCanvas(0, 3, 0, 0));
    // With the transparent flag set, the new right margin (columns 22 to 24 of 25) has alpha 0.
    EXPECT_EQ(engine->SrcBmp().Pixel(24, 5) >> 24, 0u);

    // The document remembers both, colour kept beside the transparent flag.
    const QByteArray stash = engine->SaveToStream();
    TImageDrawSource source;
    source.Owner = &view;
    source.Document = &stash;
    TImageDraw reopened(source);
    reopened.InitBitmap();
    EXPECT_TRUE(reopened.CanvasTransparent());
    // Returning false shows that the reopened document already holds both the red colour and the
    // transparent flag.
    EXPECT_FALSE(reopened.SetCanvasColor(0x0000FF, true));
}

TEST_F(TGeometryFixture, ResizingTheCanvasCentresThePicture)
{
    Open(101, 100);
    ASSERT_TRUE(engine->ResizeCanvas(100, 100));
    // Shrinking 101 to 100 gives an offset of (100 - 101) / 2, which truncates to 0. Column 0
    // stays and the last column is dropped.
    EXPECT_EQ(engine->SrcBmp().Pixel(0, 0), Marked(0, 0)); // -1 div 2 truncates to 0
    EXPECT_EQ(engine->SrcBmp().Pixel(99, 0), Marked(99, 0));
    Open(100, 60);
    const int id = AddRectangle({10, 10, 30, 20})->Id();
    ASSERT_TRUE(engine->ResizeCanvas(120, 70));
    // Putting 100 x 60 in the middle of 120 x 70 gives offset (10, 5), which moves the rectangle
    // from (10, 10) to (20, 15).
    EXPECT_EQ(engine->SrcBmp().Pixel(10, 5), Marked(0, 0));
    EXPECT_EQ(engine->ShapeById(id)->SRect(), (TRect{20, 15, 40, 25}));
    // The same size again is no change and returns false.
    EXPECT_FALSE(engine->ResizeCanvas(120, 70));
}

TEST_F(TGeometryFixture, ResizingThePictureScalesTheObjects)
{
    Open(100, 60);
    const int id = AddRectangle({10, 10, 30, 20})->Id();
    // Resizing to the current size returns false. Halving scales the rectangle (10, 10, 30, 20) to
    // (5, 5, 15, 10).
    EXPECT_FALSE(engine->ResizeImage(100, 60));
    ASSERT_TRUE(engine->ResizeImage(50, 30));
    EXPECT_EQ(engine->Width(), 50);
    EXPECT_EQ(engine->Height(), 30);
    EXPECT_EQ(engine->ShapeById(id)->SRect(), (TRect{5, 5, 15, 10}));
}

TEST_F(TGeometryFixture, CropKeepsEachFixedRatio)
{
    struct TCase {
        int Index;
        float Rate;
    };
    // Index -1 is the free ratio (-1), and index 0 is the picture's own ratio, 200 / 150. The rest
    // are fixed ratios.
    const TCase cases[] = {{-1, -1},      {0, 200.0f / 150}, {1, 1},        {2, 2.0f / 3},
                           {3, 0.75f},    {4, 0.8f},         {5, 5.0f / 7}, {6, 1.5f},
                           {7, 4.0f / 3}, {8, 16.0f / 9},    {9, 1.6f}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Index);
        Open(200, 150);
        engine->SetCropRateIndex(c.Index);
        EXPECT_EQ(engine->CropRateIndex(), c.Index);
        EXPECT_FLOAT_EQ(engine->CropFixedRate(), c.Rate);
        const int id = AddRectangle({50, 50, 60, 60})->Id();
        engine->CreateShape(shCrop);
        // The drag from x 20 to 99 fixes the width at 80. The ratio decides the height, which for
        // the free ratio is rows 10 to 40, 31 pixels.
        engine->DrawShape(TPointerState{}, 20, 10, 99, 40);
        engine->CreateShapeOver(false);
        ASSERT_TRUE(engine->CropExists());
        ASSERT_TRUE(engine->CropEnabled());
        engine->Crop();
        engine->DeleteCropShape();
        const int w = engine->Width(), h = engine->Height();
        EXPECT_EQ(w, 80);
        if (c.Rate > 0) {
            EXPECT_NEAR(double(w) / h, c.Rate, 0.02);
        } else {
            EXPECT_EQ(h, 31);
        }
        EXPECT_EQ(engine->SrcBmp().Pixel(0, 0), Marked(20, 10));
        // The rectangle follows the crop: (50, 50) less the frame's top-left (20, 10) is (30, 40).
        EXPECT_EQ(engine->ShapeById(id)->SRect(), (TRect{30, 40, 40, 50}));
    }
}

TEST_F(TGeometryFixture, AFixedRatioFrameGrowsUpwardsUnlessThePointerIsBelowTheStart)
{
    // Ratio 1: a frame 20 pixels wide is 20 high, on the pointer's side of the start row.
    for (auto [pointerY, top] : {std::pair{70, 60}, std::pair{60, 41}, std::pair{50, 41}}) {
        Open(200, 150);
        engine->SetCropRateIndex(1);
        engine->CreateShape(shCrop);
        // Columns 10 to 29 make the frame 20 wide. With the pointer at 70, below the start row 60,
        // the frame runs down from row 60. With the pointer at 60 or 50, it grows upwards and ends
        // on the start row, covering rows 41 to 60.
        engine->DrawShape(TPointerState{}, 10, 60, 29, pointerY);
        engine->CreateShapeOver(false);
        ASSERT_TRUE(engine->CropExists());
        engine->Crop();
        EXPECT_EQ(engine->Height(), 20) << pointerY;
        EXPECT_EQ(engine->SrcBmp().Pixel(0, 0), Marked(10, top)) << pointerY;
    }
}

TEST_F(TGeometryFixture, CropStopsAtThePictureAndDarkensAroundTheFrame)
{
    Open(200, 200);
    engine->SetCropRateIndex(-1);
    engine->CreateShape(shCrop);
    // The drag runs past the 200 x 200 picture, and the crop keeps only columns and rows 150 to
    // 199.
    engine->DrawShape(TPointerState{}, 150, 150, 249, 249);
    engine->CreateShapeOver(false);
    // Outside the frame the picture shows at half brightness.
    EXPECT_EQ(view.Bitmap().Pixel(10, 10), 0xFF000000u | (10 - 128 * 10 / 255) << 8 | 5);
    EXPECT_EQ(view.Bitmap().Pixel(160, 160), Marked(160, 160));
    engine->Crop();
    EXPECT_EQ(engine->Width(), 50);
    EXPECT_EQ(engine->SrcBmp().Pixel(0, 0), Marked(150, 150));
    engine->DeleteCropShape();
    // Once the crop frame is deleted, the view shows the cropped picture undimmed.
    EXPECT_EQ(view.Bitmap().Pixel(0, 0), Marked(150, 150));
}

TEST_F(TGeometryFixture, CropReportsAPictureWorthReplacingTheOriginal)
{
    // Less than half is exact: 1600 x 801 pixels are less than half of 1601 x 1601.
    struct TCase {
        int Side, KeptWidth, KeptHeight;
        bool Worth;
    };
    // 1601 x 1601 = 2563201, so half is 1281600.5. 1600 x 801 = 1281600 is below it and 1601 x 801
    // = 1282401 is not.
    for (const TCase c : {TCase{2000, 1000, 1000, true}, TCase{2000, 1500, 1500, false},
                          TCase{1601, 1600, 801, true}, TCase{1601, 1601, 801, false}}) {
        engine = MakeBlankEngine(view, c.Side, c.Side);
        // reported starts opposite to the expected answer, so a crop that raises no pmCrop report
        // fails.
        bool reported = !c.Worth;
        engine->OnProcessingDone = [&](TImageDraw*, TProcessingMode mode, bool b) {
            if (mode == pmCrop) reported = b;
        };
        engine->CreateShape(shCrop);
        engine->DrawShape(TPointerState{}, 0, 0, c.KeptWidth - 1, c.KeptHeight - 1);
        engine->CreateShapeOver(false);
        engine->Crop();
        EXPECT_EQ(engine->Height(), c.KeptHeight);
        EXPECT_EQ(reported, c.Worth) << c.KeptWidth << " x " << c.KeptHeight;
    }
}

TEST_F(TGeometryFixture, ThePicturesOwnRatioIsThePictureBeingOpened)
{
    Open(200, 150);
    engine->SetCropRateIndex(0);
    // A new document forgets the ratio chosen in the last one. Index 0 takes the ratio of the
    // picture open when it is chosen: 300 / 100 = 3.
    Open(300, 100);
    EXPECT_FLOAT_EQ(engine->CropFixedRate(), -1); // nothing chosen in this document yet
    engine->SetCropRateIndex(0);
    EXPECT_FLOAT_EQ(engine->CropFixedRate(), 3);
    engine->ResizeImage(100, 100); // the ratio stays until another is chosen
    EXPECT_FLOAT_EQ(engine->CropFixedRate(), 3);
    engine->SetCropRateIndex(42); // outside the table: kept, ratio unchanged
    EXPECT_FLOAT_EQ(engine->CropFixedRate(), 3);
}

} // namespace
