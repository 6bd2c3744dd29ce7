// An opened picture is held once by the working raster, the original, the adjustment base and
// the first undo step until an edit changes one of them; no edit reaches the others, so the
// original, undo and restore always give the picture back as opened.
#include "support/SamePixels.h"
#include "support/EngineFixture.h"

#include "imaging/ImageSave.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every pixel differs; the picture spans several undo tiles with partial ones at its edges.
TBitmap32 Photo()
{
    TBitmap32 b(150, 100);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.SetPixel(x, y, 0xFF000000u | TColor32(x) << 16 | TColor32(2 * y) << 8 | (x ^ y));
    return b;
}

struct TOpenedPhoto : ::testing::Test {
    QTemporaryDir dir;
    TImgView32 view;
    const TBitmap32 photo = Photo();
    std::unique_ptr<TImageDraw> engine;

    // Opened as the window opens a picture: decoded, composed, its first undo step taken.
    void SetUp() override
    {
        engine.reset();
        const QString path = dir.filePath(QStringLiteral("photo.png"));
        ASSERT_TRUE(SaveBitmap32ToFile(photo, path, ifPng, 0));
        engine = OpenPicture(view, path);
        engine->Draw();
        engine->SaveUndoFirst();
    }

    const TBitmap32& Raster() const { return engine->SrcBmp(); }
};

TEST_F(TOpenedPhoto, HeldOnceUntilEdited)
{
    const TUndoStep& first = engine->UndoDT().Step(0);
    ASSERT_TRUE(first.Raster && first.AdjustBase);
    for (const TBitmap32* holder :
         {&engine->OriBmp(), &engine->SrcBmp_A(), &first.Raster->Whole, &first.AdjustBase->Whole})
        EXPECT_TRUE(holder->SharesPixelsWith(Raster()));
    EXPECT_FALSE(view.Bitmap().SharesPixelsWith(Raster()));
    EXPECT_TRUE(SamePixels(Raster(), photo));
    EXPECT_TRUE(SamePixels(view.Bitmap(), photo));
}

// Each edit changes the raster; the original stays the picture as opened, undo brings it back
// (raster and adjustment base), redo the edit, and restore the picture again.
TEST_F(TOpenedPhoto, NoEditReachesTheOriginalOrTheFirstStep)
{
    TRectangleRow rectangle;
    rectangle.Frame = TRect{20, 10, 90, 70};
    const struct {
        const char* What;
        std::function<void(TImageDraw&)> Edit;
    } edits[] = {
        {"pixels set",
         [](TImageDraw& e) {
             e.SrcBmp().ScanLine(70)[140] = 0xFF00FF00u;
             e.SetSrcBmpChanged(true);
         }},
        {"pencil stroke",
         [](TImageDraw& e) {
             e.SetProcessMode(pbmPencil);
             e.SetProcessWidth(5);
             e.ProcessBitmapBegin({.X = 10, .Y = 10, .Opacity = 255, .FillColor = 0x00FF00});
             e.ProcessBitmap({.Point = {10, 10}, .Buttons = Qt::LeftButton}, false, 10, 10);
             e.ProcessBitmap({.Point = {120, 80}, .Buttons = Qt::LeftButton}, true, 120, 80);
             e.ProcessBitmapEnd();
         }},
        {"fill", [](TImageDraw& e) { e.Fill(5, 5, 0x0000FF); }},
        {"gradient",
         [](TImageDraw& e) {
             TColorBlend stops;
             stops.Colors = {0xFFFF0000u, 0xFF0000FFu};
             stops.Positions = {0.0f, 1.0f};
             e.SetGradientStart(0, 0);
             e.GradientDo({.Point = {149, 0}}, 0, stops);
         }},
        {"adjustment", [](TImageDraw& e) { e.ImageAdjust({.Brightness = 40, .Hue = 30}); }},
        {"flattened rectangle",
         [&rectangle](TImageDraw& e) {
             e.CreateShapeAuto(RectangleRowText(rectangle), nullptr, 0, 0);
             e.Flatten(true);
         }},
        {"turned", [](TImageDraw& e) { e.Rotate(1); }},
        {"mirrored", [](TImageDraw& e) { e.Flip(0); }},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.What);
        SetUp();
        edit.Edit(*engine);
        engine->SetChanged(true);
        engine->SaveUndo();
        const TBitmap32 edited = Raster();
        EXPECT_FALSE(SamePixels(edited, photo));
        EXPECT_TRUE(SamePixels(engine->OriBmp(), photo));
        engine->Undo();
        EXPECT_TRUE(SamePixels(Raster(), photo));
        EXPECT_TRUE(SamePixels(engine->SrcBmp_A(), photo));
        engine->Redo();
        EXPECT_TRUE(SamePixels(Raster(), edited));
        if (engine->ImageRestore()) {
            EXPECT_TRUE(SamePixels(Raster(), photo));
        }
        EXPECT_TRUE(SamePixels(engine->OriBmp(), photo));
    }
}

// Restore shares the original with the raster again: what is painted after it, and an
// adjustment of the restored picture, leave the original as opened.
TEST_F(TOpenedPhoto, EditsAfterARestoreLeaveTheOriginal)
{
    engine->ImageAdjust({.Contrast = 50});
    engine->SaveUndo();
    ASSERT_TRUE(engine->ImageRestore());
    EXPECT_TRUE(engine->OriBmp().SharesPixelsWith(Raster()));
    engine->SrcBmp().FillRectS(0, 0, 150, 50, 0xFF000000u);
    engine->SrcBmp_A().FillRectS(0, 50, 150, 100, 0xFF000000u);
    engine->ImageAdjust({.Brightness = -20});
    EXPECT_TRUE(SamePixels(engine->OriBmp(), photo));
    ASSERT_TRUE(engine->ImageRestore());
    EXPECT_TRUE(SamePixels(Raster(), photo));
}

} // namespace
