// The picture object: stretching, opacity, the turned frame's bounds and hits, flipping, the
// picture's own size, rows from files, and the crop frame's handles and label.
#include "ShapeTestSupport.h"

#include "datatable/Row.h"
#include "shapes/ImageCrop.h"
#include "shapes/ImageSmall.h"

#include <gtest/gtest.h>

namespace {

// The 32-bit colours keep alpha in the top byte. The tests read alpha as value >> 24 and one
// colour channel as (value >> 8) & 0xFF.
constexpr TColor32 kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;

// A 2 x 1 picture, red on the left and blue on the right, in a frame.
std::unique_ptr<TImgSmall> Picture(TTestOwner& owner, const TRect& frame)
{
    // The 2 x 1 bitmap starts all red and then gets pixel (1, 0) set to blue. The frame set
    // afterwards, not the bitmap's size, decides where and how large the picture is drawn.
    auto small = std::make_unique<TImgSmall>(&owner, 1, nullptr);
    TBitmap32 picture(2, 1, kRed);
    picture.SetPixel(1, 0, kBlue);
    small->SetOwnPicture(picture);
    small->SetSRect(frame);
    return small;
}

// Select, then CalcControlPoints, then DrawControlPoint is the order every test here follows
// before it reads handle rectangles, control points or handle pixels.
void ShowHandles(TImgShape& shape, TBitmap32& screen)
{
    shape.Select();
    shape.CalcControlPoints();
    shape.DrawControlPoint(&screen);
}

} // namespace

TEST(PictureObjectTest, StretchesItsPictureOverTheFrameWithItsOpacity)
{
    TTestOwner owner;
    auto small = Picture(owner, {10, 10, 30, 20});
    TBitmap32 target(40, 40, kWhite);
    small->Draw(&target);
    // A 20 x 10 frame over a 2-pixel-wide picture stretches each source pixel over 10 columns: x
    // 10..19 is red and x 20..29 is blue. The frame's right edge 30 and bottom edge 20 lie
    // outside, so they stay white.
    EXPECT_EQ(target.Pixel(10, 15), kRed);
    EXPECT_EQ(target.Pixel(29, 15), kBlue);
    EXPECT_EQ(target.Pixel(9, 15), kWhite);
    EXPECT_EQ(target.Pixel(30, 15), kWhite);
    EXPECT_EQ(target.Pixel(20, 20), kWhite);
    // The frame's size is Width and Height; the picture keeps its own.
    EXPECT_EQ(small->Width(), 20);
    EXPECT_EQ(small->PictureWidth(), 2);
    EXPECT_EQ(small->PictureHeight(), 1);

    small->SetOpacity(128);
    target.Clear(kWhite);
    small->Draw(&target);
    // Red has no green, so the green channel of red drawn at opacity 128 over white rises from 0
    // to about half of 255, which is 127 give or take 2.
    const TColor32 half = target.Pixel(10, 15);
    EXPECT_NEAR(int((half >> 8) & 0xFF), 127, 2); // red over white, half transparent
    // The blend onto an opaque white target leaves the pixel opaque.
    EXPECT_EQ(half >> 24, 0xFFu);
}

TEST(PictureObjectTest, MovingDrawsWithoutPreparingAgain)
{
    TTestOwner owner;
    auto small = Picture(owner, {0, 0, 50, 40});
    TBitmap32 target(100, 100, kWhite);
    small->Draw(&target);
    // The address of the prepared bitmap's pixels is kept so the test can show that a move alone
    // reuses that bitmap.
    const TColor32* prepared = small->Prepared().Bits();
    small->OffsetShape(7, 3);
    small->Draw(&target);
    EXPECT_EQ(small->Prepared().Bits(), prepared);
    // After OffsetShape(7, 3) the frame starts at (7, 3), and the reused bitmap's first pixel
    // lands there red.
    EXPECT_EQ(target.Pixel(7, 3), kRed);
    small->SetSRect({0, 0, 60, 40});
    small->Draw(&target);
    // A change of frame size does give a new prepared bitmap, now 60 wide to match the frame.
    EXPECT_EQ(small->Prepared().Width(), 60);
}

TEST(PictureObjectTest, TurnedFrameBoundsAndHits)
{
    TTestOwner owner;
    auto small = Picture(owner, {0, 0, 200, 100});
    small->SetAngle(90);
    // A 200 x 100 frame turned 90 degrees about its centre (100, 50) becomes a 100 x 200 box
    // covering x 50..150 and y -50..150.
    EXPECT_EQ(small->GetMaxRect(), (TRect{50, -50, 150, 150}));
    // (100, -40) is outside the unturned frame but inside the turned one. A hit on the body sets
    // the move cursor.
    EXPECT_TRUE(small->PtInShape(100, -40));
    EXPECT_EQ(small->CurrentCursor(), crSizeAll);
    // (10, 10) lies in the unturned frame but left of x 50, so the turned frame misses it.
    EXPECT_FALSE(small->PtInShape(10, 10));
    small->SetAngle(45);
    EXPECT_TRUE(small->PtInShape(100, 50)); // the centre
    EXPECT_FALSE(small->PtInShape(2, 2));   // a corner turned away
}

TEST(PictureObjectTest, DrawByRectStampsAnywhereKeepingOrReplacingTheOpacity)
{
    TTestOwner owner;
    auto small = Picture(owner, {0, 0, 4, 2});
    small->SetOpacity(128);
    small->DrawPrepare();
    TBitmap32 target(20, 20, kWhite);
    // Opacity -1 keeps the object's own 128, so the stamp at (12, 12) is red at half strength over
    // white.
    small->DrawByRect(target, 12, 12, -1);
    EXPECT_NEAR(int((target.Pixel(12, 12) >> 8) & 0xFF), 127, 2);
    // Opacity 255 replaces the object's own, so the 4 x 2 stamp placed at (2, 2) is fully red on x
    // 2..3 and fully blue on x 4..5.
    small->DrawByRect(target, 2, 2, 255);
    EXPECT_EQ(target.Pixel(2, 2), kRed);
    EXPECT_EQ(target.Pixel(5, 3), kBlue);
    EXPECT_EQ(small->SRect(), (TRect{0, 0, 4, 2})); // the frame stays where it was
}

TEST(PictureObjectTest, FlippingMirrorsThePictureAndChangesItsDrawState)
{
    TTestOwner owner;
    auto small = Picture(owner, {0, 0, 2, 1});
    // The draw state is captured and the change flag cleared first, so that only the flip can
    // change either of them.
    const QByteArray before = small->DrawState();
    small->SetDataChanged(false);
    // FlipPicture(false) mirrors left to right here, which moves the blue right-hand pixel to (0,
    // 0).
    ASSERT_TRUE(small->FlipPicture(false));
    EXPECT_EQ(small->OwnPicture()->Pixel(0, 0), kBlue);
    EXPECT_TRUE(small->DataChanged());
    EXPECT_NE(small->DrawState(), before);
    TBitmap32 target(2, 1, 0);
    // A 2 x 1 frame draws the flipped 2 x 1 picture one pixel to one pixel.
    small->Draw(&target);
    EXPECT_EQ(target.Pixel(0, 0), kBlue);
}

TEST(PictureObjectTest, CornerDragKeepsTheRatioWithShift)
{
    // Without Shift the corner follows the pointer freely. With Shift the 2:1 ratio of the 200 x
    // 100 frame is kept.
    for (bool shift : {false, true}) {
        TTestOwner owner;
        owner.Shift = shift;
        auto small = Picture(owner, {0, 0, 200, 100});
        TBitmap32 screen(300, 300, 0);
        ShowHandles(*small, screen);
        const TPoint p = small->CtrPoints()[3];
        // Control point 3 has to be hit first so that Click and AdjustShape act on that handle.
        ASSERT_TRUE(small->PtInControl(p.X, p.Y));
        small->Click();
        // The drag from (200, 100) to (300, 110) gives 300 x 110. With Shift the width wins and
        // the height follows at half of it, 150.
        small->AdjustShape(200, 100, 300, 110);
        EXPECT_EQ(small->SRect(), shift ? (TRect{0, 0, 300, 150}) : (TRect{0, 0, 300, 110}));
        // Pictures have corner handles only.
        EXPECT_TRUE(small->CtrRect()[5].IsEmpty());
    }
}

TEST(PictureObjectTest, RowsAreNormalisedAndCapped)
{
    TTestOwner owner;
    TRow row;
    for (int i = 0; i < 30; ++i)
        row.AddItem(QString());
    // Column 1 holds the shape kind and columns 10 to 13 the frame edges. Every other column is
    // left empty.
    row.Items(1)->SetText(QString::number(shSmall));
    // Inverted and far too large: left 90000, top 90000, right -10, bottom -10.
    for (auto [column, value] : {std::pair{10, 90000}, {11, 90000}, {12, -10}, {13, -10}})
        row.Items(column)->SetText(QString::number(value));
    TImgSmall small(&owner, 1, nullptr);
    // Reading swaps the inverted edges and caps each side at 32768, so left and top become -10 and
    // the frame reaches -10 + 32768 = 32758.
    small.ReadFromRow(row);
    const TRect r = small.SRect();
    EXPECT_EQ(r.Left, -10);
    EXPECT_EQ(r.Top, -10);
    EXPECT_EQ(r.Width(), 32768);
    EXPECT_EQ(r.Height(), 32768);
    // No picture: drawing and hit tests are harmless, and a huge frame draws only the target.
    TBitmap32 target(10, 10, kWhite);
    small.Draw(&target);
    // With no picture set, drawing leaves the target white.
    EXPECT_EQ(target.Pixel(0, 0), kWhite);
    TBitmap32 picture(3, 3, kRed);
    small.SetOwnPicture(picture);
    small.SetOpacity(255); // the row had none
    small.Draw(&target);
    EXPECT_TRUE(small.Prepared().Empty()); // too large to prepare
    // Even with nothing prepared, the 3 x 3 red picture stretched over the huge frame covers the
    // whole 10 x 10 target.
    EXPECT_EQ(target.Pixel(5, 5), kRed);
}

TEST(PictureObjectTest, TurnedSizeSwapsTheSidesOfAQuarterTurn)
{
    struct TCase {
        int W, H;
        double Angle;
        TPoint Size;
    };
    // TurnedSize is the bounding size of a W x H box turned by Angle. A quarter turn either way
    // swaps the sides and a half turn keeps them. 100 x 100 at 45 degrees is 100 * sqrt 2 = 141.4,
    // expected as 141, and 1 x 1 at 13 degrees, about 1.2, stays 1.
    for (const TCase& c : {TCase{3, 2, 90, {2, 3}}, TCase{3, 2, -90, {2, 3}},
                           TCase{3, 2, 180, {3, 2}}, TCase{100, 50, 0, {100, 50}},
                           TCase{100, 100, 45, {141, 141}}, TCase{1, 1, 13, {1, 1}}})
        EXPECT_EQ(TurnedSize(c.W, c.H, c.Angle), c.Size) << c.W << "x" << c.H << " " << c.Angle;
}

TEST(CropFrameTest, HandlesFollowTheRatio)
{
    struct TCase {
        float Rate;
        TRect Frame;
        bool Middles;
    };
    // Middle handles appear for the negative rate, whose label is empty, on a 100 x 100 frame.
    // They are absent with the fixed rate 1.5 and also on the small 15 x 15 frame.
    for (const TCase& c : {TCase{-1, {30, 40, 130, 140}, true}, TCase{1.5f, {30, 40, 130, 140}, false},
                           TCase{-1, {30, 40, 45, 55}, false}}) {
        TTestOwner owner;
        owner.CropRate = c.Rate;
        TImgCrop crop(&owner, 1, nullptr);
        crop.SetSRect(c.Frame);
        TBitmap32 screen(200, 200, 0);
        ShowHandles(crop, screen);
        // Handle 1 is a 6 x 6 square just outside the frame's top-left corner, ending at the
        // corner itself.
        EXPECT_EQ(crop.CtrRect()[1], (TRect{c.Frame.Left - 6, c.Frame.Top - 6, c.Frame.Left,
                                            c.Frame.Top}));
        EXPECT_EQ(!crop.CtrRect()[5].IsEmpty(), c.Middles);
        EXPECT_EQ(!crop.CtrRect()[8].IsEmpty(), c.Middles);
        EXPECT_TRUE(crop.CtrRect()[0].IsEmpty()); // no turning
        // (Left - 3, Top - 3) lies inside that handle and is painted white.
        EXPECT_EQ(screen.Pixel(c.Frame.Left - 3, c.Frame.Top - 3), kWhite);
    }
    EXPECT_EQ(TImgCrop::RatioLabel(4.0f / 3.0f), QStringLiteral("4:3"));
    EXPECT_EQ(TImgCrop::RatioLabel(0.123f), QStringLiteral("W:H"));
    EXPECT_TRUE(TImgCrop::RatioLabel(-1).isEmpty());
    // Nothing is drawn for an empty frame.
    TTestOwner owner;
    TImgCrop crop(&owner, 1, nullptr);
    // Left equals Right, so the frame is zero wide.
    crop.SetSRect({10, 10, 10, 50});
    TBitmap32 screen(100, 100, 0);
    ShowHandles(crop, screen);
    // (7, 7), where the top-left handle of a frame at (10, 10) would sit, stays 0.
    EXPECT_EQ(screen.Pixel(7, 7), 0u);
}
