// Picture objects in a document: pasting from a bitmap and from the system clipboard, moving,
// resizing and turning them by their handles, flipping, undo, and keeping them in the document.
#include "support/EngineFixture.h"

#include "engine/ObjectClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr TColor32 kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

// Each test gets a blank 200 x 100 engine.
struct TPictureFixture : ::testing::Test {
    TImgView32 view;
    std::unique_ptr<TImageDraw> engine = MakeBlankEngine(view, 200, 100);

    void SetUp() override
    {
        // The clipboard singleton is reset so an earlier test's paste cannot leak in.
        // SaveUndoFirst records the blank state as the base that later SaveUndo and Undo calls
        // step from.
        TObjectClipboard::Instance() = {};
        engine->SaveUndoFirst();
    }

    // A 20 x 10 picture, red on the left half and blue on the right.
    static TBitmap32 Halves()
    {
        TBitmap32 picture(20, 10, kRed);
        // Fills x 10..19, so the picture's pixel 18 in a row is blue and pixel 1 is red.
        picture.FillRectS(10, 0, 20, 10, kBlue);
        return picture;
    }
};

TEST_F(TPictureFixture, PastingMakesAMovableResizableTurnablePicture)
{
    const TBitmap32 picture = Halves();
    // With both flags false, the paste point becomes the frame's top-left and the frame takes the
    // picture's 20 x 10 size.
    engine->Paste(30, 40, &picture, false, false);
    TImgShape* shape = engine->CurrentShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->ShapeType(), shSmall);
    EXPECT_TRUE(shape->Selected());
    EXPECT_EQ(shape->SRect(), (TRect{30, 40, 50, 50}));
    EXPECT_EQ(view.Bitmap().Pixel(31, 41), kRed);
    EXPECT_EQ(view.Bitmap().Pixel(48, 41), kBlue);

    engine->MovePrepare();
    // The drag from (35, 45) to (45, 55) moves by +10, +10, so {30,40,50,50} becomes
    // {40,50,60,60}.
    engine->MoveShape(TPointerState{}, 35, 45, 45, 55);
    EXPECT_EQ(shape->SRect(), (TRect{40, 50, 60, 60}));

    // The bottom-right handle doubles it.
    shape->CalcControlPoints();
    // Handles are drawn on a scratch transparent bitmap so that CtrPoints is filled before a
    // handle is hit-tested.
    TBitmap32 screen(200, 100, 0);
    shape->DrawControlPoint(&screen);
    const TPoint corner = shape->CtrPoints()[3];
    ASSERT_TRUE(engine->LocateShape(TPointerState{}, corner.X, corner.Y, 60, 60));
    engine->ClickShape(selOne, shape->Id());
    // Dragging the corner from (60, 60) to (80, 70) doubles the 20 x 10 frame to 40 x 20.
    engine->DrawShape(TPointerState{}, 60, 60, 80, 70);
    engine->AdjustShapeOver();
    EXPECT_EQ(shape->SRect(), (TRect{40, 50, 80, 70}));
    EXPECT_EQ(view.Bitmap().Pixel(78, 68), kBlue);

    // The turning handle above the frame.
    shape->CalcControlPoints();
    shape->DrawControlPoint(&screen);
    const TPoint turn = shape->CtrPoints()[0];
    ASSERT_TRUE(engine->LocateShape(TPointerState{}, turn.X, turn.Y, turn.X, turn.Y));
    engine->ClickShape(selOne, shape->Id());
    // The frame {40,50,80,70} has its centre at (60, 60). Dragging the turning handle straight
    // right of it turns the picture by about 270 degrees, so the blue half now lies below the
    // centre at (60, 75).
    engine->DrawShape(TPointerState{}, turn.X, turn.Y, 100, 60); // to the right of the centre
    EXPECT_NEAR(shape->Angle(), 270, 1);
    EXPECT_EQ(view.Bitmap().Pixel(60, 75), kBlue); // the right half now points down
}

TEST_F(TPictureFixture, PastingTheSystemClipboardPicture)
{
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 255));
    QGuiApplication::clipboard()->setImage(image);
    ASSERT_TRUE(engine->PasteEnabled());
    // Pasting the 6 x 4 clipboard image with both flags true centres it on the point: 100 - 3 = 97
    // and 50 - 2 = 48.
    engine->Paste(100, 50, nullptr, true, true);
    TImgShape* shape = engine->CurrentShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->SRect(), (TRect{97, 48, 103, 52}));
    EXPECT_EQ(view.Bitmap().Pixel(100, 50), kBlue);
}

TEST_F(TPictureFixture, FlippingIsAnUndoStepThatKeepsTheFlippedPicture)
{
    const TBitmap32 picture = Halves();
    engine->Paste(0, 0, &picture, false, false);
    const int id = engine->CurrentShape()->Id();
    engine->SaveUndo();
    // The picture's left edge turns blue, so this flip mirrors the picture left to right.
    engine->FlipShape(0);
    EXPECT_TRUE(engine->Modified());
    EXPECT_EQ(view.Bitmap().Pixel(1, 1), kBlue); // redrawn at once
    engine->SaveUndo();
    engine->Undo();
    // Undo restores the shape's own pixels, not only the view, and Redo brings the flipped pixels
    // back.
    EXPECT_EQ(engine->ShapeById(id)->OwnPicture()->Pixel(0, 0), kRed);
    EXPECT_EQ(view.Bitmap().Pixel(1, 1), kRed);
    engine->Redo();
    EXPECT_EQ(engine->ShapeById(id)->OwnPicture()->Pixel(0, 0), kBlue);
}

TEST_F(TPictureFixture, PicturesStayInTheDocument)
{
    const TBitmap32 picture = Halves();
    engine->Paste(5, 6, &picture, false, false);
    const int id = engine->CurrentShape()->Id();
    engine->SetProperty(QStringLiteral("Opacity"), 200, true);
    const QByteArray stash = engine->SaveToStream();
    TImageDrawSource source;
    source.Owner = &view;
    source.Document = &stash;
    // The first engine is dropped before a new one is built on the same view from the saved bytes.
    // The shape's id, frame, opacity and own picture survive the trip.
    engine.reset();
    TImageDraw back(source);
    back.InitBitmap();
    const TImgShape* shape = back.ShapeById(id);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->SRect(), (TRect{5, 6, 25, 16}));
    EXPECT_EQ(shape->Opacity(), 200);
    ASSERT_NE(shape->OwnPicture(), nullptr);
    EXPECT_EQ(shape->OwnPicture()->Pixel(19, 9), kBlue);
}

} // namespace
