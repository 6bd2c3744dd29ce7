/*
 * Builds small pictures of each format, mostly byte by byte with the fixture builders. It loads
 * them and compares the bitmap, the bit depth and the transparency flag with expectations computed
 * alongside. LoadBytes is the usual entry point. Some tests call LoadImageFromData or
 * LoadImageToBitmap32 directly, to reach the damaged flag, file handling or the output arguments
 * on failure. Expected colours are derived from the same stored values written into each file, so
 * a case's bytes and its expected pixels cannot drift apart.
 */
#include "support/PictureFixtures.h"

#include "imaging/ImageErrors.h"
#include "imaging/ImageLoad.h"
#include "imaging/JpegCodec.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <functional>

using namespace fixtures;

namespace {

TColor32 Grey(unsigned v) { return Color32(v, v, v); }

// A channel of `max` levels on the full 0..255 range, rounded.
unsigned Full(std::uint32_t v, std::uint32_t max) { return unsigned((v * 255 + max / 2) / max); }

// --- BMP -------------------------------------------------------------------------------

TEST(LoadBmp, EveryDepthGivesItsPixelsAndBitDepth)
{
    const int w = 5, h = 3; // odd width: rows need padding
    // Sixteen entries serve both the 4-bit and the 8-bit case, so the 8-bit values are taken mod
    // 16.
    std::vector<TColor32> palette16;
    for (unsigned i = 0; i < 16; ++i)
        palette16.push_back(Color32(i * 16, 255 - i * 16, (i * 40) & 0xFF));
    const struct {
        const char* Name;
        int Bits;
        std::uint32_t Compression;
        std::vector<TColor32> Palette;
        std::vector<std::uint32_t> Masks;
        std::function<std::uint32_t(int, int)> Value; // stored value of pixel (x, y)
        std::function<TColor32(std::uint32_t)> Colour;
        int Tolerance;
    } cases[] = {
        {"1-bit",
         1,
         0,
         {Color32(10, 20, 30), Color32(200, 150, 100)},
         {},
         [](int x, int y) { return std::uint32_t((x + y) & 1); },
         [](std::uint32_t v) { return v ? Color32(200, 150, 100) : Color32(10, 20, 30); },
         0},
        {"4-bit",
         4,
         0,
         palette16,
         {},
         [](int x, int y) { return std::uint32_t((x * 3 + y * 5) % 16); },
         [&](std::uint32_t v) { return palette16[v]; },
         0},
        {"8-bit",
         8,
         0,
         palette16,
         {},
         [](int x, int y) { return std::uint32_t((x + y * 7) % 16); },
         [&](std::uint32_t v) { return palette16[v]; },
         0},
        {"16-bit 5-5-5",
         16,
         0,
         {},
         {},
         [](int x, int y) { return std::uint32_t((x * 6) << 10 | (y * 9) << 5 | (31 - x)); },
         [](std::uint32_t v) {
             // In 5-5-5 without masks, x * 6 reaches 24 and y * 9 reaches 18, both within 5 bits.
             // Full scales with rounding: a stored 16 gives (16 * 255 + 15) / 31 = 132.
             return Color32(Full(v >> 10 & 31, 31), Full(v >> 5 & 31, 31), Full(v & 31, 31));
         },
         0},
        {"16-bit 5-6-5",
         16,
         3,
         {},
         {0xF800, 0x07E0, 0x001F},
         [](int x, int y) { return std::uint32_t((x * 6) << 11 | (y * 20) << 5 | (31 - x)); },
         [](std::uint32_t v) {
             // Compression 3 takes explicit masks. Green has 6 bits, so y * 20 reaches 40 and is
             // scaled over 63.
             return Color32(Full(v >> 11 & 31, 31), Full(v >> 5 & 63, 63), Full(v & 31, 31));
         },
         0},
        {"24-bit",
         24,
         0,
         {},
         {},
         [](int x, int y) { return std::uint32_t(x * 50 << 16 | y * 80 << 8 | (x * y * 9)); },
         [](std::uint32_t v) { return v | 0xFF000000u; },
         0},
        {"32-bit",
         32,
         0,
         {},
         {},
         [](int x, int y) { return std::uint32_t(x * 50 << 16 | y * 80 << 8 | (x + 1)); },
         [](std::uint32_t v) { return v | 0xFF000000u; },
         0},
    };
    // Each case builds its rows from Value and the expected bitmap from Colour of that same value.
    // Every case expects its own bit count back and no transparency.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        BmpLayout layout;
        layout.Width = w;
        layout.Height = h;
        layout.Bits = c.Bits;
        layout.Compression = c.Compression;
        layout.Palette = c.Palette;
        layout.Masks = c.Masks;
        TBitmap32 expected(w, h);
        for (int y = h - 1; y >= 0; --y) { // stored bottom-up
            std::vector<std::uint32_t> row;
            for (int x = 0; x < w; ++x) {
                row.push_back(c.Value(x, y));
                expected.SetPixel(x, y, c.Colour(c.Value(x, y)));
            }
            // Rows are appended from y = h - 1 down, so the top row is last in the file.
            layout.Pixels.append(PackBmpRow(row, c.Bits));
        }
        const Loaded l = LoadBytes(BuildBmp(layout));
        EXPECT_EQ(l.BitDepth, c.Bits);
        // The 32-bit values have a zero top byte, yet the picture must read as opaque, with the
        // flag unset.
        EXPECT_FALSE(l.Transparent);
        EXPECT_TRUE(SamePixels(*l.Bitmap, expected, c.Tolerance));
    }
}

TEST(LoadBmp, RunLengthEncodedPictures)
{
    const TColor32 a = Color32(255, 0, 0), b = Color32(0, 255, 0), c = Color32(0, 0, 255);
    // 6 x 2; bottom row first. RLE8: run, absolute run, end of line, end of bitmap.
    BmpLayout rle8;
    rle8.Width = 6;
    rle8.Height = 2;
    rle8.Bits = 8;
    rle8.Compression = 1;
    rle8.Palette = {a, b, c};
    rle8.Pixels = QByteArray("\x06\x01"
                             "\x00\x00" // bottom: 6 x b
                             "\x02\x00"
                             "\x00\x04\x02\x01\x02\x01"
                             "\x00\x01", // top: a a c b c b
                             14);
    // Indexed [y][x] with y = 0 as the top row, which is the second row in the data.
    const TColor32 expected8[2][6] = {{a, a, c, b, c, b}, {b, b, b, b, b, b}};
    // RLE4: a run alternates its two nibbles.
    BmpLayout rle4 = rle8;
    rle4.Bits = 4;
    rle4.Compression = 2;
    rle4.Pixels = QByteArray("\x06\x12"
                             "\x00\x00" // bottom: b c b c b c
                             "\x04\x00"
                             "\x02\x22"
                             "\x00\x01", // top: a a a a c c
                             10);
    const TColor32 expected4[2][6] = {{a, a, a, a, c, c}, {b, c, b, c, b, c}};
    // The arrays go by pointer, so each keeps its 2 x 6 shape inside the pair.
    for (const auto& [layout, expected] :
         {std::pair{rle8, &expected8}, std::pair{rle4, &expected4}}) {
        SCOPED_TRACE(layout.Bits);
        const Loaded l = LoadBytes(BuildBmp(layout));
        ASSERT_EQ(l.Bitmap->Width(), 6);
        ASSERT_EQ(l.Bitmap->Height(), 2);
        EXPECT_EQ(l.BitDepth, layout.Bits);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(l.Bitmap->Pixel(x, y), (*expected)[y][x]) << x << "," << y;
    }
}

// --- PNG -------------------------------------------------------------------------------

TEST(LoadPng, InterlacedPicturesComeOutWhole)
{
    // Sizes that leave some of the seven passes empty, and 16-bit channels rounded to 8.
    for (const QSize size : {QSize(13, 11), QSize(1, 5), QSize(3, 1)}) {
        // 16-bit samples repeat their byte, so v is stored as v * 257 and must round back to
        // exactly v.
        for (const int depth : {8, 16}) {
            SCOPED_TRACE(::testing::Message()
                         << size.width() << "x" << size.height() << " depth " << depth);
            PngLayout layout;
            layout.Width = std::uint32_t(size.width());
            layout.Height = std::uint32_t(size.height());
            layout.ColourType = 6;
            layout.Depth = depth;
            layout.Interlaced = true;
            TBitmap32 expected(size.width(), size.height());
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    // Alpha is 1 + (x + y) % 255, never 0, so every pixel has a defined colour to
                    // compare.
                    const unsigned r = unsigned(x * 19 + y * 7) % 256, g = unsigned(y * 31) % 256,
                                   b = unsigned(x * y * 5) % 256, a = 1 + unsigned(x + y) % 255;
                    for (const unsigned v : {r, g, b, a}) {
                        layout.Rows.append(char(v));
                        if (depth == 16) layout.Rows.append(char(v));
                    }
                    expected.SetPixel(x, y, Color32(r, g, b, a));
                }
            const Loaded l = LoadBytes(BuildPng(layout));
            // Tolerance 0: both the pass reassembly and the 16-to-8 rounding must be exact.
            EXPECT_TRUE(SamePixels(*l.Bitmap, expected, 0));
            EXPECT_TRUE(l.Transparent);
        }
    }
}

// The table gives the depth and flag reported back. Grey and palette at 2 bits report 4, RGB at 16
// bits reports 32, and the alpha types report 32 with the flag set.
TEST(LoadPng, EveryColourTypeAndDepth)
{
    const int w = 3, h = 2;
    const std::vector<TColor32> palette = {Color32(255, 0, 0), Color32(0, 255, 0),
                                           Color32(0, 0, 255), Color32(9, 99, 199)};
    // Below 16 bits the division is exact (2 bits gives s * 85, 4 bits s * 17). At 16 bits it
    // rounds: 32768 gives (8,355,840 + 32767) / 65535 = 128.
    auto greyLevel = [](std::uint32_t s, int depth) {
        return depth == 16 ? (s * 255 + 32767) / 65535 : s * 255 / ((1u << depth) - 1);
    };
    const struct {
        int ColourType, Depth;
        QByteArray Trns;
        int ExpectedDepth;
        bool ExpectedFlag;
    } cases[] = {
        {0, 1, {}, 1, false},
        {0, 2, {}, 4, false},
        {0, 4, {}, 4, false},
        {0, 8, {}, 8, false},
        {0, 16, {}, 16, false},
        {2, 8, {}, 24, false},
        {2, 16, {}, 32, false},
        {3, 1, {}, 1, false},
        {3, 2, {}, 4, false},
        {3, 4, {}, 4, false},
        {3, 8, {}, 8, false},
        {4, 8, {}, 32, true},
        {4, 16, {}, 32, true},
        {6, 8, {}, 32, true},
        {6, 16, {}, 32, true},
        {3, 8, QByteArray("\xFF\x00", 2), 8, false},                 // entry 1 fully transparent
        {2, 8, QByteArray("\x00\x00\x00\x00\x00\x00", 6), 32, true}, // black is transparent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.ColourType << " depth " << c.Depth
                                          << " trns " << c.Trns.size());
        PngLayout layout;
        layout.Width = w;
        layout.Height = h;
        layout.ColourType = c.ColourType;
        layout.Depth = c.Depth;
        layout.Trns = c.Trns;
        // A 1-bit index reaches only 0 and 1, so the palette is cut to two entries.
        if (c.ColourType == 3)
            layout.Palette = c.Depth == 1
                                 ? std::vector<TColor32>(palette.begin(), palette.begin() + 2)
                                 : palette;
        const std::uint32_t maxSample = c.Depth == 16 ? 65535 : (1u << c.Depth) - 1;
        TBitmap32 expected(w, h);
        for (int y = 0; y < h; ++y) {
            std::vector<std::uint32_t> samples;
            for (int x = 0; x < w; ++x) {
                const int i = y * w + x;
                // Samples come from fixed multipliers taken mod the sample range. At depth 8,
                // pixel 1 gets (7919 + 3) % 256 = 242.
                const std::uint32_t s = std::uint32_t(i * 7919 + 3) % (maxSample + 1);
                const std::uint32_t s2 = std::uint32_t(i * 104729 + 17) % (maxSample + 1);
                // Pixel 2 always gets alpha 0, which exercises the transparent branch of the check
                // below.
                const std::uint32_t a =
                    i == 2 ? 0 : std::uint32_t(i * 40503 + 100) % (maxSample + 1);
                const unsigned g = unsigned(greyLevel(s, c.Depth));
                const unsigned g2 = unsigned(greyLevel(s2, c.Depth));
                const unsigned a8 = unsigned(greyLevel(a, c.Depth));
                TColor32 colour = 0;
                switch (c.ColourType) {
                case 0:
                    samples.push_back(s);
                    colour = Grey(g);
                    break;
                case 2: {
                    // The tRNS entry is all zero samples, so pixel 4 is written black and expected
                    // fully transparent (colour 0).
                    const bool black = !c.Trns.isEmpty() && i == 4;
                    const std::uint32_t rgb[3] = {black ? 0 : s, black ? 0 : s2,
                                                  black ? 0 : maxSample - s};
                    samples.insert(samples.end(), rgb, rgb + 3);
                    colour =
                        black ? 0 : Color32(g, g2, unsigned(greyLevel(maxSample - s, c.Depth)));
                    break;
                }
                case 3: {
                    const std::uint32_t index = std::uint32_t(i) % layout.Palette.size();
                    samples.push_back(index);
                    colour = layout.Palette[index];
                    // A transparent palette entry gives alpha 0, yet its table row expects the
                    // flag to stay false.
                    if (!c.Trns.isEmpty() && index == 1) colour = SetAlpha(colour, 0);
                    break;
                }
                case 4:
                    samples.push_back(s);
                    samples.push_back(a);
                    colour = Color32(g, g, g, a8);
                    break;
                case 6:
                    samples.insert(samples.end(), {s, s2, maxSample - s, a});
                    colour = Color32(g, g2, unsigned(greyLevel(maxSample - s, c.Depth)), a8);
                    break;
                }
                expected.SetPixel(x, y, colour);
            }
            layout.Rows.append(PackPngRow(samples, c.Depth));
        }
        const Loaded l = LoadBytes(BuildPng(layout));
        EXPECT_EQ(l.BitDepth, c.ExpectedDepth);
        // Below, visible pixels may differ by 1 per channel, which leaves room for 16-bit
        // rounding.
        EXPECT_EQ(l.Transparent, c.ExpectedFlag);
        // Fully transparent pixels may carry any colour.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (AlphaComponent(expected.Pixel(x, y)) == 0)
                    EXPECT_EQ(AlphaComponent(l.Bitmap->Pixel(x, y)), 0);
                else
                    EXPECT_LE(MaxChannelDifference(l.Bitmap->Pixel(x, y), expected.Pixel(x, y)), 1)
                        << x << "," << y << " " << std::hex << l.Bitmap->Pixel(x, y) << " vs "
                        << expected.Pixel(x, y);
    }
}

// --- JPEG ------------------------------------------------------------------------------

TEST(LoadJpeg, ColourGreyAndCmyk)
{
    const TBitmap32 source = PhotoLike(40, 24);
    TBitmap32 grey(40, 24);
    // Grey uses the 299/587/114 luma weights in thousandths, with +500 rounding to nearest. The
    // tolerance of 16 absorbs compression loss.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) {
            const TColor32 c = source.Pixel(x, y);
            grey.SetPixel(x, y,
                          Grey((RedComponent(c) * 299 + GreenComponent(c) * 587 +
                                BlueComponent(c) * 114 + 500) /
                               1000));
        }
    const struct {
        const char* Name;
        JpegKind Kind;
        bool Progressive;
        const TBitmap32* Expected;
        int Depth;
    } cases[] = {
        {"colour", JpegKind::Colour, false, &source, 24},
        {"progressive", JpegKind::Colour, true, &source, 24},
        {"grey", JpegKind::Grey, false, &grey, 8},
        {"cmyk", JpegKind::Cmyk, false, &source, 32},
    };
    // CMYK must come back close to the colour source and report 32 bits; every case must be fully
    // opaque.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const Loaded l = LoadBytes(BuildJpeg(source, c.Kind, 95, 0, c.Progressive));
        EXPECT_EQ(l.BitDepth, c.Depth);
        EXPECT_FALSE(l.Transparent);
        EXPECT_TRUE(SamePixels(*l.Bitmap, *c.Expected, 16));
        // ASSERT ends the case at the first pixel that isn't opaque instead of reporting each one.
        for (int y = 0; y < l.Bitmap->Height(); ++y)
            for (int x = 0; x < l.Bitmap->Width(); ++x)
                ASSERT_EQ(AlphaComponent(l.Bitmap->Pixel(x, y)), 255);
    }
}

// Qt's reader with automatic transformation gives the reference for each EXIF orientation from 1
// to 8. The loader must match it within 24 per channel.
TEST(LoadJpeg, ExifOrientationTurnsPhotosUprightLikeQt)
{
    // Four flat quadrants survive compression and show any turn or mirror.
    TBitmap32 source(32, 16);
    // The picture is 32 x 16, so a quarter turn also shows up as swapped sides.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            source.SetPixel(x, y,
                            x < 16 ? (y < 8 ? Color32(250, 0, 0) : Color32(0, 250, 0))
                                   : (y < 8 ? Color32(0, 0, 250) : Color32(250, 250, 0)));
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QByteArray jpeg = BuildJpeg(source, JpegKind::Colour, 100, orientation);
        QBuffer buffer;
        buffer.setData(jpeg);
        QImageReader reader(&buffer, "jpeg");
        reader.setAutoTransform(true);
        const QImage reference = reader.read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(reference.isNull());
        TBitmap32 expected(reference.width(), reference.height());
        for (int y = 0; y < reference.height(); ++y)
            for (int x = 0; x < reference.width(); ++x)
                expected.SetPixel(x, y, reference.pixel(x, y));
        const Loaded l = LoadBytes(jpeg);
        EXPECT_TRUE(SamePixels(*l.Bitmap, expected, 24));
    }
}

TEST(LoadJpeg, DataCutShortOrCorruptIsReportedAsDamaged)
{
    const QByteArray whole = BuildJpeg(PhotoLike(64, 48), JpegKind::Colour);
    QByteArray corrupt = whole;
    // Overwrites 24 bytes at the midpoint of the file with 0xFF.
    corrupt.replace(corrupt.size() / 2, 24, QByteArray(24, '\xFF'));
    // Stray bytes after the first segment (start marker, then a marker and its length).
    const int afterFirstSegment = 4 + (std::uint8_t(whole[4]) << 8 | std::uint8_t(whole[5]));
    const QByteArray stray =
        whole.left(afterFirstSegment) + QByteArray(4, '\0') + whole.mid(afterFirstSegment);
    const struct {
        const char* Name;
        QByteArray Bytes;
        bool Damaged;
    } cases[] = {
        {"whole", whole, false},
        {"cut in half", whole.left(whole.size() / 2), true},
        {"corrupt middle", corrupt, true},
        // A warning that loses no pixel.
        {"stray bytes between segments", stray, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both outputs start opposite to the expected values, which shows the loader wrote them.
        bool transparent = true, damaged = !c.Damaged;
        int depth = 0;
        const auto bitmap =
            LoadImageFromData(reinterpret_cast<const std::uint8_t*>(c.Bytes.constData()),
                              std::size_t(c.Bytes.size()), transparent, depth, &damaged);
        // Damaged data must still give a bitmap of the full width rather than an error.
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->Width(), 64);
        EXPECT_EQ(damaged, c.Damaged);
    }
}

// The two lighter scripts must load, while the heavy ones and a repeated scan must be refused as
// Damaged.
TEST(LoadJpeg, ScanScriptsThatKeepTheDecoderBusyAreDamage)
{
    const TBitmap32 source = PhotoLike(48, 32);
    auto scripted = [&](int bands, int topBit) {
        JpegEncoding e;
        e.ScanBands = bands;
        e.ScanTopBit = topBit;
        return BuildJpeg(source, e);
    };
    const struct {
        const char* Name;
        QByteArray Bytes;
        bool Read;
    } cases[] = {
        {"bits 2 to 0 of one band: 11 scans", scripted(1, 2), true},
        {"libjpeg's progression", BuildJpeg(source, JpegKind::Colour, 90, 0, true), true},
        {"a scan per coefficient and bit: 1,892 scans", scripted(63, 9), false},
        {"nine refinements of every coefficient", scripted(1, 9), false},
        {"one scan sent again",
         WithScanRepeated(BuildJpeg(source, JpegKind::Colour, 90, 0, true), 2, 1), false},
    };
    // A case marked Read must decode close to the source. One that throws must be unmarked, with
    // TLoadFailure::Damaged as its reason.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            const Loaded l = LoadBytes(c.Bytes);
            EXPECT_TRUE(c.Read);
            EXPECT_TRUE(SamePixels(*l.Bitmap, source, 24));
        } catch (const EImageLoadError& e) {
            EXPECT_FALSE(c.Read) << e.what();
            EXPECT_EQ(e.Reason(), TLoadFailure::Damaged);
        }
        // The quick thumbnail decodes through the same guard.
        TBitmap32 thumb;
        if (!c.Read) {
            // Only refused files are checked here, and they must throw from the thumbnail decoder
            // too.
            EXPECT_THROW(DecodeJpeg(reinterpret_cast<const std::uint8_t*>(c.Bytes.constData()),
                                    std::size_t(c.Bytes.size()), thumb, 8, 8),
                         EImageLoadError);
        }
    }
}

// --- GIF, TIFF, ICO --------------------------------------------------------------------

TEST(LoadGif, FirstFrameOfAnAnimation)
{
    // The two frames differ in every pixel, so any pixel taken from the second frame fails the
    // comparison.
    TBitmap32 first(4, 3, Color32(200, 10, 10));
    first.SetPixel(1, 1, Color32(10, 200, 10));
    const TBitmap32 second(4, 3, Color32(10, 10, 200));
    const Loaded l = LoadBytes(BuildGif({first, second}));
    EXPECT_EQ(l.BitDepth, 8);
    EXPECT_FALSE(l.Transparent);
    EXPECT_TRUE(SamePixels(*l.Bitmap, first));
}

// Alpha 0 on the transparent index's pixel, with depth 8 and the flag unset. The other pixels keep
// their colour.
TEST(LoadGif, TransparentIndexGivesAlphaZeroButNoFlag)
{
    TBitmap32 frame(4, 2, Color32(200, 10, 10));
    frame.SetPixel(2, 1, Color32(0, 0, 0)); // index 1 of the built palette
    const Loaded l = LoadBytes(BuildGif({frame}, 1));
    EXPECT_EQ(l.BitDepth, 8);
    EXPECT_FALSE(l.Transparent);
    EXPECT_EQ(AlphaComponent(l.Bitmap->Pixel(2, 1)), 0);
    EXPECT_EQ(l.Bitmap->Pixel(0, 0), Color32(200, 10, 10));
}

// Unlike WithQt in the hostile-file tests, a failed write is reported with Qt's error text.
// Whatever was written is still returned.
QByteArray WriteWithQt(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

TEST(LoadQtFormats, TiffAndIco)
{
    // These codecs go through premultiplied pixels: keep alpha high enough for the colours
    // to survive within a small tolerance.
    TBitmap32 withAlpha = Pattern(16, 16, true);
    // Alpha becomes 128 + a / 2, so 0 maps to 128 and 255 stays 255.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            withAlpha.SetPixel(
                x, y,
                SetAlpha(withAlpha.Pixel(x, y), 128 + AlphaComponent(withAlpha.Pixel(x, y)) / 2));
    const TBitmap32 opaque = Pattern(16, 16, false);
    const struct {
        const char* Format;
        const TBitmap32* Source;
        int Depth;
        bool Flag;
        int Tolerance;
    } cases[] = {
        {"tiff", &withAlpha, 32, true, 2},
        {"tiff", &opaque, 24, false, 0},
        {"ico", &withAlpha, 32, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Format);
        const QImage image = c.Source->AsQImage();
        // The opaque pattern is written as RGB32, so the TIFF has no alpha. It must load as 24
        // bits, without the flag and exactly.
        const QByteArray bytes = WriteWithQt(
            c.Source == &opaque ? image.convertToFormat(QImage::Format_RGB32) : image, c.Format);
        const Loaded l = LoadBytes(bytes);
        EXPECT_EQ(l.BitDepth, c.Depth);
        EXPECT_EQ(l.Transparent, c.Flag);
        EXPECT_TRUE(SamePixels(*l.Bitmap, *c.Source, c.Tolerance));
    }
}

// --- What is not a readable picture ----------------------------------------------------

TEST(LoadErrors, UnreadableFilesRaiseTheLoadError)
{
    // An EMF header that the signature check recognises: record type 1 and " EMF" at offset 40.
    QByteArray emf(64, '\0');
    emf[0] = 1;
    emf.replace(40, 4, " EMF");
    // A recognised signature without a picture the loader can read must throw, as plain text does.
    const QByteArray cases[] = {
        QByteArray("plain text, not a picture"),
        QByteArray("\xD7\xCD\xC6\x9A\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22), // WMF
        emf,
        QByteArray("\x89PNG\r\n\x1a\n", 8),
    };
    for (const QByteArray& bytes : cases)
        EXPECT_THROW(LoadBytes(bytes), EImageLoadError) << bytes.left(8).toHex().toStdString();

    QTemporaryDir dir;
    bool transparent = true;
    int depth = 0;
    // The outputs are written even when loading fails: transparent becomes false and depth -1.
    EXPECT_THROW(LoadImageToBitmap32(dir.filePath("missing.png"), transparent, depth),
                 EImageLoadError);
    EXPECT_FALSE(transparent);
    EXPECT_EQ(depth, -1);
    EXPECT_THROW(LoadImageToBitmap32(WriteFile(dir, "empty.png", {}), transparent, depth),
                 EImageLoadError);
    // A directory path is refused like a missing or empty file.
    EXPECT_THROW(LoadImageToBitmap32(dir.path(), transparent, depth), EImageLoadError);
}

// A zero side is not an error: a BMP 0 wide and a PNG 0 high both give an empty bitmap.
TEST(LoadErrors, ZeroSizedPictureGivesAnEmptyBitmap)
{
    BmpLayout bmp;
    bmp.Width = 0;
    bmp.Height = 4;
    PngLayout png;
    png.Width = 5;
    png.Height = 0;
    for (const QByteArray& bytes : {BuildBmp(bmp), BuildPng(png)})
        EXPECT_TRUE(LoadBytes(bytes).Bitmap->Empty());
}

// The name ends in .jpg but the contents are a BMP. The loader goes by the bytes and reports 24
// bits.
TEST(LoadFile, ReadsFromDiskWhateverTheExtension)
{
    QTemporaryDir dir;
    const TBitmap32 source = Pattern(7, 5, false);
    BmpLayout layout;
    layout.Width = 7;
    layout.Height = 5;
    for (int y = 4; y >= 0; --y) {
        std::vector<std::uint32_t> row;
        for (int x = 0; x < 7; ++x)
            row.push_back(source.Pixel(x, y) & 0xFFFFFF);
        layout.Pixels.append(PackBmpRow(row, 24));
    }
    bool transparent = true;
    int depth = 0;
    const auto bitmap =
        LoadImageToBitmap32(WriteFile(dir, "picture.jpg", BuildBmp(layout)), transparent, depth);
    EXPECT_EQ(depth, 24);
    EXPECT_TRUE(SamePixels(*bitmap, source));
}

} // namespace
