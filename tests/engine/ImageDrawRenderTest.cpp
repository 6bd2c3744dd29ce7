/*
 * Tests how TImageDraw composes its output. Object rows are added to the engine's table as text
 * and turned into shapes by BuildShapesFromRows; Draw then paints the raster and the visible
 * shapes, in row order, into the view's bitmap. Other tests check that each Draw replaces the
 * whole previous output, that translucent pixels in a large picture survive a threaded copy, and
 * that DrawTo paints the objects alone. The last tests cover the change flags and their events,
 * and how scaled sizes and offsets round.
 */
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

// Colours are ARGB, while TColor keeps red in its low byte: a fill of 0x0000FF is drawn as kRed32.
constexpr TColor32 kRed32 = 0xFFFF0000u;
constexpr TColor32 kBlue32 = 0xFF0000FFu;
constexpr TColor32 kGreen32 = 0xFF00FF00u;

// Only appends the row's text; the shape is made later by BuildShapesFromRows.
void AddRow(TImageDraw& engine, const TRectangleRow& row)
{
    engine.DT()->AddItem(RectangleRowText(row));
}

TEST(ImageDrawRenderTest, DrawComposesTheRasterAndTheObjectsInRowOrder)
{
    TImgView32 view;
    // A 60 x 40 canvas of TColor 0x00FF00, which is green in ARGB; the default rectangle fills
    // blue.
    auto engine = MakeBlankEngine(view, 60, 40, 0x00FF00);
    TRectangleRow below;
    below.Frame = {10, 10, 30, 20};
    TRectangleRow above = below;
    above.Id = 2;
    above.Frame = {20, 10, 40, 20};
    above.FillColor = 0x0000FF; // red fill over the blue one
    TRectangleRow hidden = below;
    hidden.Id = 3;
    hidden.Frame = {0, 30, 60, 40};
    hidden.Hidden = true;
    AddRow(*engine, below);
    AddRow(*engine, above);
    AddRow(*engine, hidden);
    // Row index 3 has no shape, yet it keeps its place in the table.
    engine->DT()->AddItem(QStringLiteral("4,7,,0")); // an eraser row: kept, no object
    engine->BuildShapesFromRows();
    EXPECT_NE(TImageDraw::ShapeOfRow(engine->DT()->Items(0)), nullptr);
    EXPECT_EQ(TImageDraw::ShapeOfRow(engine->DT()->Items(3)), nullptr);

    int viewChanges = 0;
    // Clears any changes pending from setup, so the checks below see only what Draw reports.
    engine->TakeViewChanges();
    engine->OnViewChanged = [&](TImageDraw*) { ++viewChanges; };
    engine->Draw();
    const TBitmap32& out = view.Bitmap();
    EXPECT_EQ(out.Pixel(5, 5), kGreen32);   // raster
    EXPECT_EQ(out.Pixel(15, 15), kBlue32);  // lower rectangle
    EXPECT_EQ(out.Pixel(25, 15), kRed32);   // upper rectangle covers it
    EXPECT_EQ(out.Pixel(30, 35), kGreen32); // hidden object
    // One Draw raises the view-changed event once.
    EXPECT_EQ(viewChanges, 1);
    // The whole picture, and the whole control layer repaints over it.
    const TViewChanges changed = engine->TakeViewChanges();
    EXPECT_EQ(changed.Picture, (TRect{0, 0, out.Width(), out.Height()}));
    // Intersecting with a 1000 x 1000 probe gives the probe back, so the control region covers at
    // least that much.
    EXPECT_EQ(IntersectRects(changed.Controls, TRect{0, 0, 1000, 1000}), (TRect{0, 0, 1000, 1000}));
    // The raster itself is untouched.
    EXPECT_EQ(engine->SrcBmp().Pixel(15, 15), kGreen32);
}

TEST(ImageDrawRenderTest, DrawReplacesEveryPixelOfThePreviousComposition)
{
    TImgView32 view;
    auto engine = MakeBlankEngine(view, 20, 10, 0x00FF00);
    TRectangleRow row;
    AddRow(*engine, row);
    engine->BuildShapesFromRows();
    engine->Draw();
    TImgShape* shape = TImageDraw::ShapeOfRow(engine->DT()->Items(0));
    // A second Draw with the shape off the picture must leave no trace of the first drawing.
    shape->OffsetShape(100, 0); // moved off the picture
    engine->Draw();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(view.Bitmap().Pixel(x, y), kGreen32) << x << "," << y;
}

TEST(ImageDrawRenderTest, TransparentCanvasStaysTransparentUnderObjects)
{
    TImgView32 view;
    TImageDrawSource source;
    source.Owner = &view;
    source.Width = 30;
    source.Height = 30;
    source.Transparent = true;
    TImageDraw engine(source);
    engine.InitBitmap();
    TRectangleRow row;
    row.IsOutline = false;
    AddRow(engine, row);
    engine.BuildShapesFromRows();
    engine.Draw();
    // Outside the object the canvas keeps its transparent white.
    EXPECT_EQ(view.Bitmap().Pixel(2, 2), 0x00FFFFFFu);
    EXPECT_EQ(view.Bitmap().Pixel(15, 15), kBlue32);
}

TEST(ImageDrawRenderTest, LargePictureIsCopiedWholeAndItsTranslucencyFound)
{
    // Large enough to be copied on several threads; the one translucent pixel lies in the
    // last rows, so every part of the copy must report what it saw.
    constexpr int kWidth = 1200, kHeight = 900;
    TImgView32 view;
    // Every diagonal pixel y % 1200 = y (since y < 900) gets a red channel of y % 256, so a copy
    // that skips or shifts rows shows up.
    auto engine = MakeBlankEngine(view, kWidth, kHeight, 0x00FF00);
    TBitmap32& picture = engine->SrcBmp();
    for (int y = 0; y < kHeight; ++y)
        picture.SetPixel(y % kWidth, y, Color32(unsigned(y % 256), 10, 20));
    const TColor32 translucent = Color32(200, 40, 40, 60);
    // This pixel lies under the half-opaque rectangle drawn below.
    picture.SetPixel(1150, 880, translucent);
    TRectangleRow row;
    row.Frame = {1100, 850, 1190, 895};
    row.Opacity = 128;
    row.IsOutline = false;
    AddRow(*engine, row);
    engine->BuildShapesFromRows();
    // The reference: a copy of the raster with the shape drawn straight onto it.
    TBitmap32 direct = picture;
    TImageDraw::ShapeOfRow(engine->DT()->Items(0))->Draw(&direct);

    // Three Draws, so the later passes run on whatever the first one kept.
    for (int pass = 0; pass < 3; ++pass) { // painted, then from the object's raster
        engine->Draw();
        const TBitmap32& out = view.Bitmap();
        for (int y = 0; y < kHeight; ++y)
            ASSERT_EQ(out.Pixel(y % kWidth, y), picture.Pixel(y % kWidth, y)) << y;
        // Painted as over straight colours: far from what premultiplied painting would give.
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR(int(out.Pixel(1150, 880) >> shift & 0xFF),
                        int(direct.Pixel(1150, 880) >> shift & 0xFF), 3)
                << pass;
    }
}

TEST(ImageDrawRenderTest, DrawToPaintsOnlyTheVisibleObjects)
{
    TImgView32 view;
    auto engine = MakeBlankEngine(view, 60, 40, 0x00FF00);
    TRectangleRow shown;
    TRectangleRow hidden;
    hidden.Id = 2;
    hidden.Frame = {40, 10, 50, 20};
    hidden.Hidden = true;
    AddRow(*engine, shown);
    AddRow(*engine, hidden);
    engine->BuildShapesFromRows();
    TBitmap32 flat(60, 40, 0);
    // DrawTo paints the visible objects onto the given bitmap but not the raster, so pixels
    // outside the shown object stay 0.
    engine->DrawTo(flat);
    EXPECT_EQ(flat.Pixel(15, 15), kBlue32);
    EXPECT_EQ(flat.Pixel(5, 5), 0u); // no raster
    EXPECT_EQ(flat.Pixel(45, 15), 0u);
}

TEST(ImageDrawRenderTest, ChangeFlagsAndEvents)
{
    TImgView32 view;
    auto engine = MakeBlankEngine(view, 4, 4);
    std::vector<std::string> events;
    engine->OnChanged = [&](TImageDraw* sender) {
        EXPECT_EQ(sender, engine.get());
        events.push_back("changed");
    };
    engine->OnShapeStateChanged = [&](TImageDraw*) { events.push_back("state"); };
    engine->OnSrcBmp_AChanged = [&](TImageDraw*) { events.push_back("srcA"); };
    engine->OnOriBmpChanged = [&](TImageDraw*) { events.push_back("ori"); };
    engine->OnTimeStringChanged = [&](TImageDraw*) { events.push_back("time"); };

    // SetChanged(false) still raises OnChanged and leaves Changed true; only Modified is false.
    engine->SetChanged(false);
    EXPECT_TRUE(engine->Changed());
    EXPECT_FALSE(engine->Modified());
    // An object's editing state (its current node, its handle mode) is no document change.
    engine->ShapeStateChanged();
    EXPECT_FALSE(engine->Modified());
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "state"}));

    events.clear();
    engine->SetModified(false);
    engine->SrcBmp().SetPixel(1, 1, 0xFF000000u);
    engine->DT()->Props(4)->SetText(QStringLiteral("photo.jpg"));
    // Copies the raster into SrcBmp_A and raises "srcA", then "changed".
    engine->SrcBmpToSrcBmp_A();
    EXPECT_EQ(engine->SrcBmp_A().Pixel(1, 1), 0xFF000000u);
    EXPECT_TRUE(engine->SrcBmp_AChanged());
    // Copies the raster into the original, marks the thumbnail changed and clears the file name in
    // cell 4, raising only "ori".
    engine->SrcBmpToOriBmp();
    EXPECT_EQ(engine->OriBmp().Pixel(1, 1), 0xFF000000u);
    EXPECT_TRUE(engine->OriBmpThumbChanged());
    EXPECT_EQ(engine->DT()->Props(4)->Text(), QString());
    EXPECT_FALSE(engine->Modified()); // a new original is no undo step
    engine->SetTimeString(QStringLiteral("12.00 ms"));
    EXPECT_EQ(engine->TimeString(), QStringLiteral("12.00 ms"));
    EXPECT_EQ(events, (std::vector<std::string>{"srcA", "changed", "ori", "time"}));
}

TEST(ImageDrawRenderTest, ScaledSizesRoundHalvesToEven)
{
    TImgView32 view;
    auto engine = MakeBlankEngine(view, 5, 7);
    // Scale 0.5 gives 2.5 and 3.5, which round to the even neighbours 2 and 4.
    engine->SetScale(0.5f);
    EXPECT_EQ(engine->ScaleWidth(), 2);  // 2.5
    EXPECT_EQ(engine->ScaleHeight(), 4); // 3.5
    // Offsets round the same way: 10.5 gives 10 and -2.5 gives -2.
    view.SetOffsets(10.5, -2.5);
    EXPECT_EQ(engine->OffsetHorz(), 10);
    EXPECT_EQ(engine->OffsetVert(), -2);
}

} // namespace
