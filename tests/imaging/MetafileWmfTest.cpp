// WMF pictures drawn by the metafile player: one case per record family, checked at the
// pixels the records decide.
#include "support/MetafileWriter.h"
#include "support/PictureFixtures.h"

#include "imaging/MetafileCanvas.h"

#include <gtest/gtest.h>

#include <functional>

using namespace fixtures;

namespace {

// Record types passed as the first argument of Add, Box and Poly; each constant stands for the
// record its name gives.
constexpr int kPolygon = 0x0324, kPolyline = 0x0325, kPolyPolygon = 0x0538;
constexpr int kRectangle = 0x041B, kEllipse = 0x0418, kRoundRect = 0x061C;
constexpr int kArc = 0x0817, kChord = 0x0830, kPie = 0x081A;
constexpr int kSetBkMode = 0x0102, kSetBkColor = 0x0201, kSetPolyFill = 0x0106;
constexpr int kSaveDc = 0x001E, kRestoreDc = 0x0127;
constexpr int kIntersectClip = 0x0416, kExcludeClip = 0x0415;
constexpr int kStretchDib = 0x0F43, kDibStretchBlt = 0x0B41, kPatBlt = 0x061D, kSetPixel = 0x041F;
constexpr int kTextOut = 0x0521, kExtTextOut = 0x0A32, kSetTextAlign = 0x012E, kCreateFont = 0x02FB;
// Raster operations, written as the first 32-bit parameter of the bitmap records through
// Ints({rop}).
constexpr std::uint32_t kSrcCopy = 0x00CC0020, kSrcAnd = 0x008800C6, kSrcPaint = 0x00EE0086;

// Pixels that no record touched stay 0, so kNone in a probe checks for untouched background.
constexpr TColor32 kNone = 0, kBlack = clBlack32, kRed = Color32(255, 0, 0),
                   kGreen = Color32(0, 255, 0), kBlue = Color32(0, 0, 255), kWhite = clWhite32;

// A one-pixel black pen in slot 0 and a red brush in slot 1, both selected.
WmfWriter Standard()
{
    WmfWriter w;
    // Pen in slot 0 and brush in slot 1 fill the first two slots. Cases that make one more object
    // then find it in slot 2 and select it with Select(2), so adding an object here would shift
    // every such case.
    w.Pen(0, 1, Ref(0, 0, 0)).Brush(0, Ref(255, 0, 0)).Select(0).Select(1);
    return w;
}

// 100 x 100 logical units at 96 per inch: one unit per pixel.
TBitmap32 Drawn(const WmfWriter& w, QRect bounds = QRect(0, 0, 100, 100), int inch = 96)
{
    // Wraps the records in a placeable header with these bounds and units per inch, then reads
    // them back through the picture loader. 100 units at 96 per inch gives 100 pixels, and so do
    // 200 units at 192 per inch.
    return *LoadBytes(w.Placeable(bounds, inch)).Bitmap;
}

// Four different colours in a 2 x 2 bitmap, so a stretched copy shows whether rows or columns were
// swapped or flipped.
TBitmap32 Quadrants()
{
    TBitmap32 b(2, 2);
    b.SetPixel(0, 0, kRed);
    b.SetPixel(1, 0, kGreen);
    b.SetPixel(0, 1, kBlue);
    b.SetPixel(1, 1, kWhite);
    return b;
}

// One case: records appended after Standard's pen and brush, then the pixels probed in the 100 x
// 100 result.
struct DrawCase {
    const char* Name;
    std::function<void(WmfWriter&)> Records;
    std::vector<Probe> Probes;
};

TEST(WmfPlayer, RecordFamiliesDrawWhereTheySay)
{
    const DrawCase cases[] = {
        {"rectangle, pen on its edge",
         [](WmfWriter& w) { w.Box(kRectangle, 20, 20, 80, 80); },
         {{50, 50, kRed}, {20, 50, kBlack}, {10, 10, kNone}, {85, 85, kNone}}},
        {"ellipse",
         [](WmfWriter& w) { w.Box(kEllipse, 0, 0, 100, 100); },
         {{50, 50, kRed}, {5, 5, kNone}, {95, 95, kNone}}},
        {"rounded rectangle",
         [](WmfWriter& w) {
             // Words in record order, last coordinate first: a 40 x 40 corner ellipse on the box
             // (0,0)-(100,100). (2,2) falls outside the rounded corner, while (50,5) on the
             // straight top edge is inside.
             w.Add(kRoundRect, {40, 40, 100, 100, 0, 0});
         },
         {{50, 50, kRed}, {50, 5, kRed}, {2, 2, kNone}, {97, 97, kNone}}},
        {"polygon",
         [](WmfWriter& w) {
             // A triangle over the top left half. (20,20) lies inside, and (80,80) lies beyond the
             // edge where x + y = 100.
             w.Poly(kPolygon, {0, 0, 100, 0, 0, 100});
         },
         {{20, 20, kRed}, {80, 80, kNone}}},
        {"polyline",
         [](WmfWriter& w) {
             // The line is only stroked with the one-pixel black pen, never filled. (5,50) lies
             // before its start at x = 10.
             w.Poly(kPolyline, {10, 50, 90, 50});
         },
         {{50, 50, kBlack}, {50, 45, kNone}, {5, 50, kNone}}},
        {"poly-polygon, alternate: the inner square is a hole",
         [](WmfWriter& w) {
             // Two polygons of four points each: the square 10..90 and the square 30..70 inside
             // it. Under the default rule, (50,50) is crossed by both outlines and stays empty.
             w.Add(kPolyPolygon, Words({2, 4, 4, 10, 10, 90, 10, 90, 90, 10, 90, 30, 30, 70, 30, 70,
                                        70, 30, 70}));
         },
         {{20, 20, kRed}, {50, 50, kNone}}},
        {"poly-polygon, winding: the inner square is filled",
         [](WmfWriter& w) {
             // The value 2 switches the fill rule, so the inner square is filled as well.
             w.Add(kSetPolyFill, {2});
             w.Add(kPolyPolygon, Words({2, 4, 4, 10, 10, 90, 10, 90, 90, 10, 90, 30, 30, 70, 30, 70,
                                        70, 30, 70}));
         },
         {{20, 20, kRed}, {50, 50, kRed}}},
        // From three o'clock counter-clockwise to twelve: the top right quarter.
        {"pie",
         [](WmfWriter& w) {
             // Record order reversed: end point (50,0), start point (100,50), then bottom 100,
             // right 100, top 0, left 0 of the bounding box.
             w.Add(kPie, {0, 50, 50, 100, 100, 100, 0, 0});
         },
         {{60, 40, kRed}, {85, 20, kRed}, {25, 75, kNone}, {25, 25, kNone}}},
        {"chord",
         [](WmfWriter& w) {
             // The chord closes on the straight line from (100,50) to (50,0), where x - y = 50.
             // (85,20), with 65, lies on the arc's side and is filled. (60,40), with 20, lies on
             // the centre's side and is not.
             w.Add(kChord, {0, 50, 50, 100, 100, 100, 0, 0});
         },
         {{85, 20, kRed}, {60, 40, kNone}, {25, 75, kNone}}},
        {"arc, outline only",
         [](WmfWriter& w) {
             // The 6-wide pen lands in slot 2. (85,15) lies about 49.5 units from the centre, on
             // the circle of radius 50, and is stroked. (70,30) inside the curve is never filled.
             w.Pen(0, 6, Ref(0, 0, 0)).Select(2);
             w.Add(kArc, {0, 50, 50, 100, 100, 100, 0, 0});
         },
         {{85, 15, kBlack}, {70, 30, kNone}, {15, 85, kNone}}},
        {"intersected clip rectangle",
         [](WmfWriter& w) {
             // The rectangle reaches past the picture on every side, so only the clip limits the
             // fill: (73,73) is inside, (77,77) outside.
             w.Box(kIntersectClip, 25, 25, 75, 75).Box(kRectangle, -5, -5, 105, 105);
         },
         {{50, 50, kRed}, {73, 73, kRed}, {20, 20, kNone}, {77, 77, kNone}}},
        {"excluded clip rectangle",
         [](WmfWriter& w) {
             // Excluding the clip rectangle punches a hole into the otherwise full fill.
             w.Box(kExcludeClip, 40, 40, 60, 60).Box(kRectangle, -5, -5, 105, 105);
         },
         {{50, 50, kNone}, {30, 30, kRed}}},
        {"saved and restored state: the brush selected in between is gone",
         [](WmfWriter& w) {
             // The blue brush takes slot 2 and is selected only after the state is saved.
             // RestoreDc with -1 goes back one saved state, which brings back Standard's red
             // brush.
             w.Brush(0, Ref(0, 0, 255)).Add(kSaveDc, {}).Select(2).Add(kRestoreDc, {-1});
             w.Box(kRectangle, 0, 0, 100, 100);
         },
         {{50, 50, kRed}}},
        {"a deleted slot is the next object's",
         [](WmfWriter& w) {
             // Deleting the red brush frees slot 1. The blue brush takes that lowest free slot and
             // the green one goes to slot 2, so Select(1) picks blue.
             w.Delete(1).Brush(0, Ref(0, 0, 255)).Brush(0, Ref(0, 255, 0)).Select(1);
             w.Box(kRectangle, 0, 0, 100, 100);
         },
         {{50, 50, kBlue}}},
        {"null pen and null brush draw nothing",
         [](WmfWriter& w) {
             // The pen made with style 5 and the brush made with style 1 take slots 2 and 3. Once
             // selected, they replace the black pen and red brush, and neither the inside nor the
             // left edge gets drawn.
             w.Pen(5, 1, 0).Brush(1, 0).Select(2).Select(3).Box(kRectangle, 10, 10, 90, 90);
         },
         {{50, 50, kNone}, {10, 50, kNone}}},
        {"pattern fill and a pixel",
         [](WmfWriter& w) {
             // After the raster operation, the words run height 20, width 30, y 10, x 10. They
             // fill x 10..40 and y 10..30 with the selected red brush, so (38,28) is red and
             // (42,15) is not.
             w.Add(kPatBlt, Ints({0x00F00021}) + Words({20, 30, 10, 10}));
             // The colour comes first, then y 70 and x 60, so only pixel (60,70) turns blue.
             w.Add(kSetPixel, Ints({Ref(0, 0, 255)}) + Words({70, 60}));
         },
         {{15, 15, kRed}, {38, 28, kRed}, {42, 15, kNone}, {60, 70, kBlue}, {61, 70, kNone}}},
        {"bitmap stretched, rows as stored bottom-up",
         [](WmfWriter& w) {
             const TBitmap32 q = Quadrants();
             // After the first word: source height and width 2, source origin (0,0), destination
             // height and width 40, destination origin (20,20). Each source pixel becomes a 20 x
             // 20 block, and (10,10) lies outside.
             w.Add(kStretchDib, Ints({kSrcCopy}) + Words({0, 2, 2, 0, 0, 40, 40, 20, 20}) +
                                    DibHeader(q, 24) + DibBits(q, 24));
         },
         {{25, 25, kRed}, {55, 25, kGreen}, {25, 55, kBlue}, {55, 55, kWhite}, {10, 10, kNone}}},
        {"one-bit mask and image: white under AND and black under OR leave the picture",
         [](WmfWriter& w) {
             // Red fill under everything, so the probes can show which pixels the two blits
             // changed and which they left alone.
             w.Box(kRectangle, -5, -5, 105, 105);
             // Words {1, 2, ...} map the 2 x 1 source onto 80 x 40 at (10,10), so each source
             // pixel covers 40 x 40. Left pixel: AND with black, then OR with white, gives white.
             // Right pixel: AND with white, then OR with black, keeps red. (30,60) lies below the
             // blit.
             TBitmap32 mask(2, 1), image(2, 1);
             mask.SetPixel(0, 0, kBlack);
             mask.SetPixel(1, 0, kWhite);
             image.SetPixel(0, 0, kWhite);
             image.SetPixel(1, 0, kBlack);
             // AND must come before OR. In the other order, the left block would end black instead
             // of white.
             for (const auto& [bitmap, rop] : {std::pair{mask, kSrcAnd}, {image, kSrcPaint}})
                 w.Add(kDibStretchBlt, Ints({rop}) + Words({1, 2, 0, 0, 40, 80, 10, 10}) +
                                           DibHeader(bitmap, 1) + DibBits(bitmap, 1));
         },
         {{30, 30, kWhite}, {70, 30, kRed}, {30, 60, kRed}}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh writer for each case, so slot numbers always restart after Standard's two
        // objects.
        WmfWriter w = Standard();
        c.Records(w);
        const TBitmap32 picture = Drawn(w);
        ASSERT_EQ(picture.Width(), 100);
        ASSERT_EQ(picture.Height(), 100);
        ExpectPixels(picture, c.Probes);
    }
}

TEST(WmfPlayer, WindowAndPlaceableBoundsMapLogicalUnits)
{
    // Bounds of 200 units at 192 per inch: half a pixel per unit.
    WmfWriter scaled = Standard();
    // The window spans 200 units, so the rectangle from 100 to 200 lands on pixels 50..100.
    scaled.Window(0, 0, 200, 200).Box(kRectangle, 100, 100, 200, 200);
    const TBitmap32 half = Drawn(scaled, QRect(0, 0, 200, 200), 192);
    ASSERT_EQ(half.Width(), 100);
    ExpectPixels(half, {{75, 75, kRed}, {25, 25, kNone}});

    // A plain file takes its size from the window; a negative extent turns y upwards.
    WmfWriter upwards = Standard();
    // With the window's origin at y 100 and extent -100, logical y 0 maps to the bottom row and y
    // 50 to the middle. The rectangle 0..50 therefore fills the lower left quarter: (25,75).
    upwards.Add(0x0103, {8}).Window(0, 100, 100, -100).Box(kRectangle, 0, 0, 50, 50);
    // Without a placeable header, the picture's size of 100 x 100 comes from the window.
    const TBitmap32 plain = *LoadBytes(upwards.Plain()).Bitmap;
    ASSERT_EQ(plain.Width(), 100);
    ASSERT_EQ(plain.Height(), 100);
    ExpectPixels(plain, {{25, 75, kRed}, {25, 25, kNone}, {75, 75, kNone}});

    // A plain file without a window is as large as what it draws.
    WmfWriter bare = Standard();
    // The drawing spans 40 x 20 units, so the picture should come out about 40 x 20 pixels. Its
    // centre must be filled.
    bare.Box(kRectangle, 10, 20, 50, 40);
    const TBitmap32 covered = *LoadBytes(bare.Plain()).Bitmap;
    EXPECT_NEAR(covered.Width(), 40, 2);
    EXPECT_NEAR(covered.Height(), 20, 2);
    ExpectPixels(covered, {{covered.Width() / 2, covered.Height() / 2, kRed}});
}

TEST(WmfPlayer, HatchesShowTheBackgroundOnlyWhenOpaque)
{
    for (const bool opaque : {false, true}) {
        SCOPED_TRACE(opaque ? "opaque" : "transparent");
        WmfWriter w = Standard();
        // The hatched blue brush takes slot 2. The green background colour shows only when the
        // mode makes it opaque.
        w.Brush(2, Ref(0, 0, 255), 0).Select(2).Add(kSetBkColor, Ints({Ref(0, 255, 0)}));
        // 2 gives the opaque mode and 1 the transparent one.
        w.Add(kSetBkMode, {opaque ? 2 : 1}).Box(kRectangle, -5, -5, 105, 105);
        const TBitmap32 picture = Drawn(w);
        int lines = 0, gaps = 0;
        // Sixteen rows, 40..55, hold two whole eight-row periods of the hatch. Comparing column 20
        // with column 50 checks that each line is level.
        for (int y = 40; y < 56; ++y) {
            const TColor32 c = picture.Pixel(50, y);
            if (c == kBlue) ++lines;
            if (c == (opaque ? kGreen : kNone)) ++gaps;
            EXPECT_EQ(picture.Pixel(20, y), c) << "horizontal lines are level, row " << y;
        }
        // Horizontal lines one pixel high every eight rows; the rest is background.
        EXPECT_EQ(lines, 2);
        // 2 lines plus 14 gaps make 16, so every sampled pixel is either hatch or background.
        EXPECT_EQ(gaps, 14);
    }
}

// The columns holding dark pixels of a text drawn at x = 50.
std::pair<int, int> InkColumns(int align)
{
    WmfWriter w = Standard();
    // A font 24 units high with weight 400. The length 6 keeps the zero bytes after "Sans" that
    // the plain string constructor would stop before.
    w.Add(kCreateFont, Words({-24, 0, 0, 0, 400, 0, 0, 0, 0}) + QByteArray("Sans\0", 6));
    w.Select(2).Add(kSetBkMode, {1}).Add(kSetTextAlign, {align});
    // Four bytes of text drawn at y 60, x 50. Under baseline alignment, ink must stay between rows
    // 30 and 62.
    w.Add(kTextOut, Words({4}) + QByteArray("Hill") + Words({60, 50}));
    const TBitmap32 picture = Drawn(w);
    // Sentinels: if nothing is drawn, the pair stays (100, -1) and the callers' checks fail.
    int first = 100, last = -1;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (AlphaComponent(picture.Pixel(x, y)) > 128) {
                first = std::min(first, x);
                last = std::max(last, x);
                EXPECT_LT(y, 62) << "nothing below the baseline";
                EXPECT_GT(y, 30) << "nothing far above the letters";
            }
    return {first, last};
}

TEST(WmfPlayer, TextFollowsTheAlignment)
{
    // The three values differ only in the horizontal bits added to 24. Left-aligned ink starts at
    // x 50, right-aligned ink ends there, and centred ink straddles it.
    constexpr int kLeft = 24, kRight = 24 | 2, kCentre = 24 | 6; // all on the baseline
    const auto [leftFirst, leftLast] = InkColumns(kLeft);
    EXPECT_GE(leftFirst, 50);
    EXPECT_GT(leftLast, 60);
    const auto [rightFirst, rightLast] = InkColumns(kRight);
    EXPECT_LE(rightLast, 51);
    EXPECT_LT(rightFirst, 40);
    const auto [centreFirst, centreLast] = InkColumns(kCentre);
    EXPECT_NEAR((centreFirst + centreLast) / 2.0, 50, 3);
}

TEST(WmfPlayer, OpaqueTextRectangleIsFilledWithTheBackground)
{
    WmfWriter w = Standard();
    w.Add(kSetBkColor, Ints({Ref(0, 255, 0)}));
    // y, x, length, options (opaque), rectangle, string
    w.Add(kExtTextOut, Words({90, 5, 1, 2, 0, 0, 100, 30}) + QByteArray("x\0", 2));
    ExpectPixels(Drawn(w), {{50, 10, kGreen}, {98, 28, kGreen}, {50, 40, kNone}});
}

TEST(WmfPlayer, TextBytesAreReadInTheFontsCodePage)
{
    using metafile::DecodeCharSetText;
    // The third argument is the font's character set. It decides how the same bytes are read, and
    // the length counts bytes, not characters.
    EXPECT_EQ(DecodeCharSetText("\xd6\xd0\xce\xc4", 4, 134), QString::fromUtf8("中文"));
    EXPECT_EQ(DecodeCharSetText("\x80 caf\xe9", 6, 0), QString::fromUtf8("€ café"));
    EXPECT_EQ(DecodeCharSetText("\xcf\xf0", 2, 204), QString::fromUtf8("Пр"));
}

} // namespace
