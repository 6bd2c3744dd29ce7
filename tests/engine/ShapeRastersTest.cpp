// Objects composed from their kept rasters must look as when painted directly, and a raster
// must never outlive a change of its object.
#include "support/EngineFixture.h"

#include "engine/ShapeRasters.h"
#include "support/SamePixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// A picture of vertical stripes; translucent ones when alpha is below 255.
TBitmap32 StripedPicture(int width, int height, unsigned alpha)
{
    TBitmap32 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, (alpha << 24) | ((x / 7) % 2 ? 0x20C040u : 0xE0D0A0u));
    return picture;
}

struct TRasterCase {
    const char* Name;
    TRectangleRow Row;
};

std::vector<TRasterCase> RasterCases()
{
    std::vector<TRasterCase> cases;
    auto add = [&](const char* name, auto change) {
        TRectangleRow row;
        row.Frame = {12, 9, 61, 44};
        change(row);
        cases.push_back({name, row});
    };
    add("plain", [](TRectangleRow&) {});
    add("ellipse translucent", [](TRectangleRow& r) { r.Style = 2, r.Opacity = 160; });
    add("octagon rotated wide pen",
        [](TRectangleRow& r) { r.Style = 4, r.Angle = QStringLiteral("15"), r.OutWidth = 5; });
    add("parallelogram translucent dashed",
        [](TRectangleRow& r) { r.Style = 8, r.Opacity = 160, r.PenStyle = 1, r.OutWidth = 3; });
    // Large enough that whole tiles inside the outline are left out of the composition.
    add("hollow outline", [](TRectangleRow& r) {
        r.IsFill = false, r.OutWidth = 3, r.Frame = {4, 6, 150, 112};
    });
    add("outline only, partly off the picture", [](TRectangleRow& r) {
        r.IsFill = false, r.Frame = {-20, 30, 40, 90}, r.Angle = QStringLiteral("30");
    });
    return cases;
}

constexpr int kSceneWidth = 160;
constexpr int kSceneHeight = 120;

// One object over a picture: composed directly and from its raster through the same path.
struct TRasterScene {
    TImgView32 View;
    std::unique_ptr<TImageDraw> Engine;
    TImgShape* Shape = nullptr;

    explicit TRasterScene(const TRectangleRow& row)
    {
        Engine = MakeBlankEngine(View, kSceneWidth, kSceneHeight);
        Engine->DT()->AddItem(RectangleRowText(row));
        Engine->BuildShapesFromRows();
        Shape = TImageDraw::ShapeOfRow(Engine->DT()->Items(0));
    }

    // The picture with the object painted directly.
    TBitmap32 Direct(const TBitmap32& picture) const
    {
        TBitmap32 out = picture;
        Shape->Draw(&out);
        return out;
    }

    TBitmap32 Composed(TShapeRasters& rasters, const TBitmap32& picture, bool opaque) const
    {
        TBitmap32 out = picture;
        rasters.Begin(out, opaque);
        rasters.Draw(*Shape);
        rasters.End();
        return out;
    }
};

TEST(ShapeRastersTest, ComposingFromTheRasterMatchesDirectPainting)
{
    // Premultiplied blending of the raster rounds once more than painting in place: a
    // channel may differ by one step, over translucent pixels by a little more.
    for (const unsigned alpha : {255u, 200u}) {
        const TBitmap32 picture = StripedPicture(kSceneWidth, kSceneHeight, alpha);
        const bool opaque = alpha == 255;
        for (const TRasterCase& c : RasterCases()) {
            SCOPED_TRACE(std::string(c.Name) + (opaque ? ", opaque" : ", translucent"));
            TRasterScene scene(c.Row);
            TShapeRasters rasters;
            const TBitmap32 direct = scene.Direct(picture);
            // First composition paints directly; the second makes and uses the raster.
            EXPECT_TRUE(SamePixels(scene.Composed(rasters, picture, opaque), direct));
            const TBitmap32 fromRaster = scene.Composed(rasters, picture, opaque);
            EXPECT_GT(rasters.RasterPixels(), 0u);
            EXPECT_TRUE(SamePixels(fromRaster, direct, opaque ? 1 : 3));
            EXPECT_TRUE(SamePixels(scene.Composed(rasters, picture, opaque), direct, opaque ? 1 : 3));
        }
    }
}

TEST(ShapeRastersTest, EveryChangeOfTheObjectShowsAtTheNextComposition)
{
    const TBitmap32 picture = StripedPicture(kSceneWidth, kSceneHeight, 255);
    struct TChange {
        const char* Name;
        void (*Apply)(TImgShape&);
    };
    const TChange changes[] = {
        {"fill colour", [](TImgShape& s) { s.SetFillColor(0x00FFFF); }},
        {"opacity", [](TImgShape& s) { s.SetOpacity(90); }},
        {"moved", [](TImgShape& s) { s.OffsetShape(7, -3); }},
        {"angle", [](TImgShape& s) { s.SetAngle(33.25f); }},
        {"style", [](TImgShape& s) { s.SetStyleId(9); }},
        {"outline width", [](TImgShape& s) { s.SetOutWidth(6); }},
        {"no fill", [](TImgShape& s) { s.SetIsFill(false); }},
    };
    for (const TChange& change : changes) {
        SCOPED_TRACE(change.Name);
        TRectangleRow row;
        row.Frame = {12, 9, 61, 44};
        row.Style = 8;
        TRasterScene scene(row);
        scene.Shape->InitPoints(false);
        scene.Shape->CalcPoints(false);
        TShapeRasters rasters;
        scene.Composed(rasters, picture, true);
        scene.Composed(rasters, picture, true); // now composed from its raster
        change.Apply(*scene.Shape);
        scene.Shape->CalcPoints(false);
        EXPECT_TRUE(SamePixels(scene.Composed(rasters, picture, true), scene.Direct(picture)));
    }
}

TEST(ShapeRastersTest, RastersOfObjectsNoLongerDrawnAreReleased)
{
    const TBitmap32 picture = StripedPicture(kSceneWidth, kSceneHeight, 255);
    TRasterScene scene(TRectangleRow{});
    TShapeRasters rasters;
    scene.Composed(rasters, picture, true);
    scene.Composed(rasters, picture, true);
    EXPECT_GT(rasters.RasterPixels(), 0u);
    TBitmap32 out = picture;
    rasters.Begin(out, true);
    rasters.End(); // the object was not drawn this time (hidden or deleted)
    EXPECT_EQ(rasters.RasterPixels(), 0u);
}

TEST(ShapeRastersTest, LargeObjectsBeyondTheBudgetArePaintedDirectly)
{
    // Six objects covering the whole picture: rasters may hold one picture's worth.
    TImgView32 view;
    auto engine = MakeBlankEngine(view, 50, 40, 0x00FF00);
    for (int i = 0; i < 6; ++i) {
        TRectangleRow row;
        row.Id = i + 1;
        row.Frame = {-5, -5, 55, 45};
        row.Opacity = 60;
        row.FillColor = TColor(0x101010 * (i + 1));
        engine->DT()->AddItem(RectangleRowText(row));
    }
    engine->BuildShapesFromRows();
    engine->Draw();
    const TBitmap32 direct = view.Bitmap();
    TShapeRasters rasters;
    for (int pass = 0; pass < 3; ++pass) {
        TBitmap32 out = engine->SrcBmp();
        rasters.Begin(out, true);
        for (int i = 0; i < 6; ++i)
            rasters.Draw(*TImageDraw::ShapeOfRow(engine->DT()->Items(i)));
        rasters.End();
        EXPECT_LE(rasters.RasterPixels(), 50u * 40);
        EXPECT_TRUE(SamePixels(out, direct, 2));
    }
}

} // namespace
