// EMF pictures drawn by the metafile player: one case per record family, checked at the
// pixels the records decide; the picture's size from the header.
#include "support/MetafileWriter.h"
#include "support/PictureFixtures.h"

#include "imaging/Metafile.h"

#include <gtest/gtest.h>

#include <functional>

using namespace fixtures;

namespace {

enum : std::uint32_t {
    kPolyBezier = 2,
    kPolyline = 4,
    kSetWindowExt = 9,
    kSetViewportExt = 11,
    kSetViewportOrg = 12,
    kSetMapMode = 17,
    kSetTextAlign = 22,
    kSetBkColor = 25,
    kMoveTo = 27,
    kIntersectClip = 30,
    kSaveDc = 33,
    kRestoreDc = 34,
    kSetWorld = 35,
    kModifyWorld = 36,
    kEllipse = 42,
    kRectangle = 43,
    kPie = 47,
    kLineTo = 54,
    kSetArcDirection = 57,
    kBeginPath = 59,
    kEndPath = 60,
    kCloseFigure = 61,
    kFillPath = 62,
    kSelectClipPath = 67,
    kExtSelectClipRgn = 75,
    kBitBlt = 76,
    kStretchDiBits = 81,
    kCreateFont = 82,
    kExtTextOutW = 84,
    kPolygon16 = 86,
    kPolyPolygon16 = 91,
    kExtCreatePen = 95,
    kAlphaBlend = 114,
    kTransparentBlt = 116,
    kGradientFill = 118,
};

// kNone is zero, so a probe expecting it checks that no record reached that pixel and it kept its
// zero, fully transparent value.
constexpr TColor32 kNone = 0, kBlack = clBlack32, kRed = Color32(255, 0, 0),
                   kGreen = Color32(0, 255, 0), kBlue = Color32(0, 0, 255), kWhite = clWhite32;
// Four zero integers standing for the bounds rectangle that some records open with; the cases
// below prepend them to those records' parameters.
const QByteArray kNoBounds = Ints({0, 0, 0, 0});

// A one-pixel black pen in slot 1 and a red brush in slot 2, both selected.
EmfWriter Standard()
{
    EmfWriter e;
    e.Pen(1, 0, 1, Ref(0, 0, 0)).Brush(2, 0, Ref(255, 0, 0)).Select(1).Select(2);
    return e;
}

// Each corner has its own colour, so a probe shows which source pixel a transfer took: row 0 is
// red then green, row 1 is blue then white.
TBitmap32 Quadrants()
{
    TBitmap32 b(2, 2);
    b.SetPixel(0, 0, kRed);
    b.SetPixel(1, 0, kGreen);
    b.SetPixel(0, 1, kBlue);
    b.SetPixel(1, 1, kWhite);
    return b;
}

// A gradient record: vertices (x, y, colour) and figures of vertex indices.
QByteArray Gradient(int mode, std::initializer_list<std::pair<QPoint, TColor32>> vertices,
                    std::initializer_list<int> indices)
{
    // The figure count divides the indices by the figure's size: a triangle (mode 2) takes three
    // indices and a rectangle (modes 0 and 1) two, so {0, 1} in mode 0 is one figure and {0, 1, 2}
    // in mode 2 is one triangle.
    QByteArray p = Ints({0, 0, 0, 0, std::int64_t(vertices.size()),
                         std::int64_t(indices.size()) / (mode == 2 ? 3 : 2), mode});
    // Each vertex is two 32-bit coordinates and four 16-bit channels; a component goes into the
    // high byte, so 255 becomes 0xFF00, and the fourth channel stays zero.
    for (const auto& [at, c] : vertices)
        p += Ints({at.x(), at.y()}) +
             Words({RedComponent(c) << 8, GreenComponent(c) << 8, BlueComponent(c) << 8, 0});
    for (int i : indices)
        p += Ints({i});
    return p;
}

// Region data: header (size, type, count, bytes, bounds), then the rectangles.
QByteArray RegionData(QRect r)
{
    // Right and bottom are written exclusive: QRect(0, 0, 50, 50) has right() 49, so it is written
    // as 0, 0, 50, 50. The header's 16 bytes cover the one rectangle, and that rectangle repeats
    // the bounds.
    return Ints({32, 1, 1, 16, r.left(), r.top(), r.right() + 1, r.bottom() + 1, r.left(), r.top(),
                 r.right() + 1, r.bottom() + 1});
}

// A bitmap record: its fixed parameters around the bitmap's offsets and sizes (with the colour
// usage before them in block transfers, after them in the bitmap-stretching record), then
// the header and the bits.
enum class Usage { Before, After };
QByteArray WithBitmap(const QByteArray& fixedBefore, const QByteArray& fixedAfter,
                      const TBitmap32& b, int bits, Usage usage)
{
    const QByteArray header = DibHeader(b, bits), pixels = DibBits(b, bits);
    // Offset of the bitmap header from the record's start: 8 bytes of type and size, the fixed
    // parameters before, 20 bytes of usage, offsets and sizes, and the fixed parameters after. In
    // the stretch case that is 8 + 40 + 20 + 12 = 80.
    const std::int64_t at = 8 + fixedBefore.size() + 20 + fixedAfter.size();
    const QByteArray offsets = Ints({at, header.size(), at + header.size(), pixels.size()});
    // The usage integer sits first or last in the block, so the block is 20 bytes in either order
    // and the offset above holds for both.
    const QByteArray block = usage == Usage::Before ? Ints({0}) + offsets : offsets + Ints({0});
    return fixedBefore + block + fixedAfter + header + pixels;
}

// Records are appended after Standard's pen and brush, and the probes are checked on the 100 by
// 100 result.
struct DrawCase {
    const char* Name;
    std::function<void(EmfWriter&)> Records;
    std::vector<Probe> Probes;
};

TEST(EmfPlayer, RecordFamiliesDrawWhereTheySay)
{
    const DrawCase cases[] = {
        {"rectangle",
         [](EmfWriter& e) {
             e.Add(kRectangle, {20, 20, 80, 80});
         },
         {{50, 50, kRed}, {20, 50, kBlack}, {10, 10, kNone}}},
        {"16-bit polygon",
         [](EmfWriter& e) {
             e.Poly(kPolygon16, {0, 0, 100, 0, 0, 100});
         },
         {{20, 20, kRed}, {80, 80, kNone}}},
        {"Bezier curve through its middle",
         [](EmfWriter& e) {
             // A six-wide black pen in slot 3, laid out like the next case's pen and replacing the
             // thin one. At t = 0.5 the curve's y is 0.125·90 + 0.375·10 + 0.375·10 + 0.125·90 =
             // 30, so (50, 30) lies on the stroke.
             e.Add(kExtCreatePen, {3, 0, 0, 0, 0, 0x10000, 6, 0, 0, 0, 0}).Select(3);
             e.Poly(kPolyBezier, {10, 90, 10, 10, 90, 10, 90, 90});
         },
         {{50, 30, kBlack}, {50, 60, kNone}, {12, 88, kBlack}}},
        {"geometric pen ten wide",
         [](EmfWriter& e) {
             // A stroke ten wide centred on y = 50 covers about rows 45 to 55, so rows 46 and 53
             // are blue and row 58 is not.
             e.Add(kExtCreatePen, {3, 0, 0, 0, 0, 0x10000, 10, 0, Ref(0, 0, 255), 0, 0});
             e.Select(3).Poly(kPolyline, {10, 50, 90, 50});
         },
         {{50, 53, kBlue}, {50, 46, kBlue}, {50, 58, kNone}}},
        {"16-bit poly-polygon with a hole",
         [](EmfWriter& e) {
             // Bounds, two polygons, eight points, four points in each. Both squares run the same
             // way, so the hole at (50, 50) comes from even-odd filling.
             e.Add(kPolyPolygon16,
                   kNoBounds + Ints({2, 8, 4, 4}) +
                       Words({10, 10, 90, 10, 90, 90, 10, 90, 30, 30, 70, 30, 70, 70, 30, 70}));
         },
         {{20, 20, kRed}, {50, 50, kNone}}},
        {"pie drawn clockwise: three quarters",
         [](EmfWriter& e) {
             // Clockwise on screen from the start radial at (100, 50) to the end radial at (50, 0)
             // sweeps the bottom and the left, which leaves the top-right quadrant empty.
             e.Add(kSetArcDirection, {2}).Add(kPie, {0, 0, 100, 100, 100, 50, 50, 0});
         },
         {{25, 75, kRed}, {25, 25, kRed}, {70, 30, kNone}}},
        {"stock black brush and null pen",
         [](EmfWriter& e) {
             // The stock handles replace the selected pen and brush, so the square is black with
             // no outline, and nothing appears outside it.
             e.Select(0x80000004).Select(0x80000008).Add(kRectangle, {10, 10, 90, 90});
         },
         {{50, 50, kBlack}, {5, 5, kNone}}},
        {"world transform: half size, moved right",
         [](EmfWriter& e) {
             // x' = 0.5x + 50 and y' = 0.5y, so the rectangle 0..100 lands on x 50..100, y 0..50.
             e.Add(kSetWorld, Floats({0.5f, 0, 0, 0.5f, 50, 0}));
             e.Add(kRectangle, {0, 0, 100, 100});
         },
         {{75, 25, kRed}, {25, 25, kNone}, {75, 75, kNone}}},
        {"world transform: a quarter turn",
         [](EmfWriter& e) {
             // x' = 100 − y and y' = x, so the 50 by 20 rectangle becomes x 80..100, y 0..50.
             e.Add(kSetWorld, Floats({0, 1, -1, 0, 100, 0}));
             e.Add(kRectangle, {0, 0, 50, 20});
         },
         {{90, 25, kRed}, {25, 10, kNone}}},
        {"world transform modified before the current one",
         [](EmfWriter& e) {
             e.Add(kSetWorld, Floats({0.5f, 0, 0, 0.5f, 0, 0}));
             // Mode 2 puts the new translation before the current halving: x' = 0.5(x + 100), so
             // 0..50 maps to 50..75 and y maps to 0..25.
             e.Add(kModifyWorld, Floats({1, 0, 0, 1, 100, 0}) + Ints({2}));
             e.Add(kRectangle, {0, 0, 50, 50});
         },
         {{60, 10, kRed}, {10, 10, kNone}}},
        {"tenths of a millimetre, y up from a viewport at the bottom",
         [](EmfWriter& e) {
             // The y axis runs upward from row 100. 127 tenths of a millimetre is half an inch,
             // which the probes expect to fill the lower-left 50 by 50.
             e.Add(kSetMapMode, {2}).Add(kSetViewportOrg, {0, 100});
             e.Add(kRectangle, {0, 0, 127, 127});
         },
         {{25, 75, kRed}, {25, 25, kNone}, {75, 75, kNone}}},
        {"anisotropic window onto a viewport",
         [](EmfWriter& e) {
             // Scale 100/1000 across and 100/500 down, so the 500 by 500 rectangle becomes 50 by
             // 100: the left half.
             e.Add(kSetMapMode, {8})
                 .Add(kSetWindowExt, {1000, 500})
                 .Add(kSetViewportExt, {100, 100});
             e.Add(kRectangle, {0, 0, 500, 500});
         },
         {{25, 75, kRed}, {75, 25, kNone}}},
        {"isotropic: the smaller scale both ways",
         [](EmfWriter& e) {
             // The smaller scale, 0.1, applies to both axes, so the rectangle becomes 50 by 50 in
             // the top-left.
             e.Add(kSetMapMode, {7})
                 .Add(kSetWindowExt, {1000, 500})
                 .Add(kSetViewportExt, {100, 100});
             e.Add(kRectangle, {0, 0, 500, 500});
         },
         {{25, 25, kRed}, {25, 75, kNone}}},
        {"path filled",
         [](EmfWriter& e) {
             e.Add(kBeginPath, QByteArray()).Add(kMoveTo, {10, 10}).Add(kLineTo, {90, 10});
             e.Add(kLineTo, {10, 90}).Add(kCloseFigure, QByteArray()).Add(kEndPath, QByteArray());
             e.Add(kFillPath, kNoBounds);
         },
         {{20, 20, kRed}, {80, 80, kNone}}},
        {"path as the clip region",
         [](EmfWriter& e) {
             // Mode 5 makes the circle the whole clip, so the oversized rectangle shows only
             // inside it; (3, 3) and (96, 96) fall in corners outside the circle.
             e.Add(kBeginPath, QByteArray()).Add(kEllipse, {0, 0, 100, 100});
             e.Add(kEndPath, QByteArray()).Add(kSelectClipPath, {5});
             e.Add(kRectangle, {-5, -5, 105, 105});
         },
         {{50, 50, kRed}, {3, 3, kNone}, {96, 96, kNone}}},
        {"clip region in device units, then restored away",
         [](EmfWriter& e) {
             e.Add(kSaveDc, QByteArray());
             // 48 is the size of the region data (twelve integers), and 5 makes the region the
             // whole clip.
             e.Add(kExtSelectClipRgn, Ints({48, 5}) + RegionData(QRect(0, 0, 50, 50)));
             e.Add(kRectangle, {-5, -5, 105, 105}).Add(kRestoreDc, {-1});
             // After the restore the clip is gone, so this blue rectangle is drawn outside the old
             // 50 by 50 clip.
             e.Brush(3, 0, Ref(0, 0, 255)).Select(3).Add(kRectangle, {60, 60, 100, 100});
         },
         {{25, 25, kRed}, {55, 25, kNone}, {80, 80, kBlue}}},
        {"bitmap stretched from its bottom row",
         [](EmfWriter& e) {
             // Source (0, 0, 1, 1) counts from the bottom row: the blue pixel.
             const TBitmap32 q = Quadrants();
             // The fixed part after the bitmap offsets is the raster operation and a 40 by 40
             // destination, so one source pixel covers 20..60.
             e.Add(kStretchDiBits, WithBitmap(kNoBounds + Ints({20, 20, 0, 0, 1, 1}),
                                              Ints({0x00CC0020, 40, 40}), q, 24, Usage::After));
         },
         {{30, 30, kBlue}, {10, 10, kNone}}},
        {"block transfer without a bitmap fills with the brush",
         [](EmfWriter& e) {
             // A 30 by 30 area at (10, 10), so (20, 20) is inside and (45, 45) outside; the zero
             // source fields mean no bitmap follows.
             e.Add(kBitBlt, kNoBounds + Ints({10, 10, 30, 30, 0x00F00021, 0, 0}) +
                                Floats({1, 0, 0, 1, 0, 0}) + Ints({0, 0, 0, 0, 0, 0}));
         },
         {{20, 20, kRed}, {45, 45, kNone}}},
        {"alpha blend at half strength",
         [](EmfWriter& e) {
             const TBitmap32 q = Quadrants();
             // The 2 by 2 source stretches over 100 by 100, one 50-pixel quadrant per pixel, and
             // the blend value gives them alpha 128.
             const QByteArray before = kNoBounds + Ints({0, 0, 100, 100, 0x00800000, 0, 0}) +
                                       Floats({1, 0, 0, 1, 0, 0}) + Ints({0});
             e.Add(kAlphaBlend, WithBitmap(before, Ints({2, 2}), q, 24, Usage::Before));
         },
         {{25, 25, SetAlpha(kRed, 128)}, {75, 75, SetAlpha(kWhite, 128)}}},
        {"bitmap with one colour left out",
         [](EmfWriter& e) {
             const TBitmap32 q = Quadrants();
             // Green is the left-out colour, so the top-right quadrant shows the red rectangle
             // drawn beneath it.
             const QByteArray before = kNoBounds + Ints({0, 0, 100, 100, Ref(0, 255, 0), 0, 0}) +
                                       Floats({1, 0, 0, 1, 0, 0}) + Ints({0});
             e.Add(kRectangle, {-5, -5, 105, 105});
             e.Add(kTransparentBlt, WithBitmap(before, Ints({2, 2}), q, 24, Usage::Before));
         },
         {{75, 25, kRed}, {25, 75, kBlue}, {75, 75, kWhite}}},
        {"gradient across",
         [](EmfWriter& e) {
             // Half way across, red falls from 255 and blue rises from 0 to about 128 each.
             e.Add(kGradientFill, Gradient(0, {{{0, 0}, kRed}, {{100, 100}, kBlue}}, {0, 1}));
         },
         {{2, 50, kRed}, {50, 50, Color32(128, 0, 128)}, {97, 50, kBlue}}},
        {"gradient down",
         [](EmfWriter& e) {
             e.Add(kGradientFill, Gradient(1, {{{0, 0}, kRed}, {{100, 100}, kBlue}}, {0, 1}));
         },
         {{50, 2, kRed}, {50, 97, kBlue}}},
        {"gradient triangle in the mean colour",
         [](EmfWriter& e) {
             // Each channel of the mean is (90 + 0 + 0) / 3 = 30; (80, 80) lies beyond the long
             // edge.
             e.Add(kGradientFill, Gradient(2,
                                           {{{0, 0}, Color32(90, 0, 0)},
                                            {{100, 0}, Color32(0, 90, 0)},
                                            {{0, 100}, Color32(0, 0, 90)}},
                                           {0, 1, 2}));
         },
         {{20, 20, Color32(30, 30, 30)}, {80, 80, kNone}}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EmfWriter e = Standard();
        c.Records(e);
        const TBitmap32 picture = *LoadBytes(e.Build(100, 100)).Bitmap;
        ASSERT_EQ(picture.Width(), 100);
        ASSERT_EQ(picture.Height(), 100);
        ExpectPixels(picture, c.Probes);
    }
}

TEST(EmfPlayer, SizeComesFromTheFrameAtTheDeviceResolution)
{
    const EmfWriter e = Standard();
    // One inch by half an inch on a device of 100, then 200 pixels per inch.
    const QRect frame(0, 0, 2540, 1270);
    // 2540 by 1270 hundredths of a millimetre is one inch by half an inch, giving 100 by 50
    // pixels.
    EXPECT_EQ(MetafileSize(reinterpret_cast<const std::uint8_t*>(
                               e.Build(QRect(0, 0, 99, 49), frame).constData()),
                           std::size_t(e.Build(QRect(0, 0, 99, 49), frame).size())),
              QSize(100, 50));
    // 1000 pixels over 127 mm is 200 pixels per inch, so the same frame gives 200 by 100.
    const QByteArray fine =
        e.Build(QRect(0, 0, 199, 99), frame, QSize(1000, 1000), QSize(127, 127));
    const Loaded l = LoadBytes(fine);
    EXPECT_EQ(l.Bitmap->Width(), 200);
    EXPECT_EQ(l.Bitmap->Height(), 100);
    // Drawn pictures report 32 bits without an alpha format; undrawn pixels stay transparent.
    EXPECT_EQ(l.BitDepth, 32);
    EXPECT_FALSE(l.Transparent);
    EXPECT_EQ(l.Bitmap->Pixel(100, 50), kNone);
    // Without a frame, the bounds in device pixels.
    const QByteArray bounds = e.Build(QRect(QPoint(10, 10), QPoint(59, 29)), QRect(0, 0, 1, 1));
    // 59 − 10 + 1 = 50 pixels wide.
    EXPECT_EQ(LoadBytes(bounds).Bitmap->Width(), 50);
}

TEST(EmfPlayer, TextIsDrawnWithItsOpaqueRectangleAndAdvances)
{
    EmfWriter e = Standard();
    QByteArray face = QByteArray("S\0a\0n\0s\0", 8);
    face.resize(64, '\0');
    // Slot 5: height −30, weight 700, and the face name in UTF-16 padded to 64 bytes.
    e.Add(kCreateFont, Ints({5, -30, 0, 0, 0, 700}) + QByteArray(8, '\0') + face).Select(5);
    // Align 24 puts y = 90 on the baseline, so the glyphs rise above it into rows 60..89, and
    // green is the opaque background.
    e.Add(kSetTextAlign, {24}).Add(kSetBkColor, {Ref(0, 255, 0)});
    // Bounds, mode, scales, then reference, count, string offset, options (opaque), rectangle,
    // advances offset; the string and the advances (far apart) follow.
    const QByteArray text = QByteArray("I\0I\0", 4);
    // 8 bytes of record header, 16 of bounds, 12 of mode and scales, and 40 of the ten integers
    // that follow, so the string comes right after them and the advances 4 bytes later.
    const std::int64_t stringAt = 8 + 16 + 12 + 40;
    // Reference point (10, 90), two characters, options 2 with the rectangle 0..100 by 0..30, and
    // advances of 60, which put the second letter at x = 70.
    QByteArray p = kNoBounds + Ints({1}) + Floats({0, 0}) +
                   Ints({10, 90, 2, stringAt, 2, 0, 0, 100, 30, stringAt + 4}) + text +
                   Ints({60, 60});
    e.Add(kExtTextOutW, p);
    const TBitmap32 picture = *LoadBytes(e.Build(100, 100)).Bitmap;
    ExpectPixels(picture, {{50, 10, kGreen}, {95, 25, kGreen}, {50, 50, kNone}});
    // Two bold letters 60 pixels apart over their background: black ink near x = 10 and
    // near x = 70, none between.
    auto inkIn = [&](int x0, int x1) {
        // Counts pixels in rows 60..89 that are mostly opaque and not green: ink rather than
        // background.
        int ink = 0;
        for (int y = 60; y < 90; ++y)
            for (int x = x0; x < x1; ++x)
                ink += AlphaComponent(picture.Pixel(x, y)) > 128 &&
                       GreenComponent(picture.Pixel(x, y)) < 100;
        return ink;
    };
    EXPECT_EQ(picture.Pixel(40, 85), kGreen) << "the background of an opaque text";
    EXPECT_GT(inkIn(8, 25), 10);
    EXPECT_GT(inkIn(68, 85), 10);
    EXPECT_EQ(inkIn(30, 65), 0);
}

} // namespace
