// The BMP reader on files built here, checked pixel by pixel: every header size, bit fields of
// any width, RLE codes, top-down rows, and files whose data stops early.
#include "support/PictureFixtures.h"

#include "imaging/ImageErrors.h"
#include "imaging/ImageLoad.h"
#include "imaging/ImageSave.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

using namespace fixtures;

namespace {

// What one load returns: the picture, whether it has transparency, the depth reported for the
// file, and whether the data was found damaged.
struct Read {
    std::unique_ptr<TBitmap32> Bitmap;
    bool Transparent = false;
    int BitDepth = 0;
    bool Damaged = false;
};

// LoadImageFromData fills the transparency and depth through references and the damage flag
// through a pointer. A file it cannot read throws EImageLoadError, as the header test expects.
Read ReadBmp(const QByteArray& bytes)
{
    Read r;
    r.Bitmap = LoadImageFromData(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                 std::size_t(bytes.size()), r.Transparent, r.BitDepth, &r.Damaged);
    return r;
}

std::vector<TColor32> TestPalette(int entries)
{
    // A fixed palette that depends only on the index, so expected pictures can be rebuilt; index 0
    // is (0, 255, 0).
    std::vector<TColor32> palette;
    for (int i = 0; i < entries; ++i)
        palette.push_back(
            Color32(unsigned(i * 37 % 256), unsigned(255 - i * 11 % 256), unsigned(i * 89 % 256)));
    return palette;
}

// A palette picture of indices (x * 3 + y * 5) mod the palette size, and what it shows.
BmpLayout PalettePicture(int width, int height, int bits, TBitmap32& expected)
{
    BmpLayout layout;
    layout.Width = width;
    layout.Height = height;
    layout.Bits = bits;
    // The palette has at most 16 entries even for 8 bits, so indices wrap quickly. With 16
    // entries, pixel (2, 1) uses index (6 + 5) mod 16 = 11.
    layout.Palette = TestPalette(std::min(1 << bits, 16));
    expected.SetSize(width, height);
    // Rows are packed from the bottom row up, the default BMP order, while expected is indexed
    // with the top row first.
    for (int y = height - 1; y >= 0; --y) {
        std::vector<std::uint32_t> row;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t index = std::uint32_t(x * 3 + y * 5) % layout.Palette.size();
            row.push_back(index);
            expected.SetPixel(x, y, layout.Palette[index]);
        }
        layout.Pixels.append(PackBmpRow(row, bits));
    }
    return layout;
}

TEST(ReadBmp, EveryHeaderSizeAndPaletteDepth)
{
    // 12: OS/2 1.x with 3-byte palette entries; 16 and 64: OS/2 2.x; the rest Windows.
    for (int headerSize : {12, 16, 40, 52, 56, 64, 108, 124})
        for (int bits : {1, 2, 4, 8}) {
            // Adds the header size and depth to every failure inside this iteration.
            SCOPED_TRACE(::testing::Message() << headerSize << "-byte header, " << bits << " bits");
            TBitmap32 expected;
            BmpLayout layout = PalettePicture(7, 3, bits, expected);
            layout.HeaderSize = headerSize;
            const Read r = ReadBmp(BuildBmp(layout));
            // A 2-bit file is reported as depth 4; every other palette depth is reported as
            // stored.
            EXPECT_EQ(r.BitDepth, bits == 2 ? 4 : bits);
            EXPECT_FALSE(r.Transparent);
            EXPECT_FALSE(r.Damaged);
            EXPECT_TRUE(SamePixels(*r.Bitmap, expected));
        }
}

// Pixels of `bits` bits, whose channels are cut out by `masks` and scaled to 0..255.
struct BitFieldCase {
    const char* Name;
    int Bits;
    std::uint32_t Compression;
    int HeaderSize;
    std::vector<std::uint32_t> Masks; // empty: the default 5-5-5 or 8-8-8
    int Depth;
    bool Transparent;
};

// Scales a masked channel to 0..255 with rounding. For mask 0x07E0 the shift is 5 and max is 63,
// so value 32 gives (8160 + 31) / 63 = 130. An empty mask gives 0.
unsigned Scaled(std::uint32_t pixel, std::uint32_t mask)
{
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const std::uint64_t max = mask >> shift, v = (pixel & mask) >> shift;
    return unsigned((v * 255 + max / 2) / max);
}

TEST(ReadBmp, BitFieldsOfAnyWidthCoverTheFullRange)
{
    const BitFieldCase cases[] = {
        {"16-bit 5-5-5", 16, 0, 40, {}, 16, false},
        {"16-bit 5-6-5", 16, 3, 40, {0xF800, 0x07E0, 0x001F}, 16, false},
        {"16-bit 4-4-4-4 in a 56-byte header",
         16,
         3,
         56,
         {0x0F00, 0x00F0, 0x000F, 0xF000},
         32,
         true},
        {"16-bit 1-5-5-5, alpha bit fields", 16, 6, 40, {0x7C00, 0x03E0, 0x001F, 0x8000}, 32, true},
        {"32-bit 10-11-10 in a 108-byte header",
         32,
         3,
         108,
         {0x7FE00000, 0x001FFC00, 0x000003FF, 0},
         32,
         false},
        {"32-bit 10-10-10-2 in a 124-byte header",
         32,
         3,
         124,
         {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
         32,
         true},
        {"32-bit B-G-R in a 52-byte header",
         32,
         3,
         52,
         {0x000000FF, 0x0000FF00, 0x00FF0000},
         32,
         false},
        {"24-bit bit fields", 24, 3, 40, {0xFF0000, 0x00FF00, 0x0000FF}, 24, false},
        {"16-bit without a red mask", 16, 3, 40, {0, 0x03E0, 0x001F}, 16, false},
    };
    const int w = 5, h = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The expected colours need the masks in effect. An empty list gets the default 5-5-5, and
        // missing entries, alpha among them, become 0.
        std::vector<std::uint32_t> masks = c.Masks;
        if (masks.empty()) masks = {0x7C00, 0x03E0, 0x001F};
        masks.resize(4, 0);
        BmpLayout layout;
        layout.Width = w;
        layout.Height = h;
        layout.Bits = c.Bits;
        layout.Compression = c.Compression;
        layout.HeaderSize = c.HeaderSize;
        // The file gets the masks exactly as listed, so an empty list leaves the reader to apply
        // its default.
        layout.Masks = c.Masks;
        TBitmap32 expected(w, h);
        // The union of all masks. Pixel values use only these bits, so every channel is exercised
        // without stray ones.
        const std::uint32_t used = masks[0] | masks[1] | masks[2] | masks[3];
        for (int y = h - 1; y >= 0; --y) {
            std::vector<std::uint32_t> row;
            for (int x = 0; x < w; ++x) {
                // All ones (white), all zeros (black), then mixed values.
                const std::uint32_t v = y == 0 && x == 0 ? used
                                        : y == 0 && x == 1
                                            ? 0
                                            : std::uint32_t(x * 2654435761u ^ y * 40503u) & used;
                row.push_back(v);
                expected.SetPixel(x, y,
                                  Color32(Scaled(v, masks[0]), Scaled(v, masks[1]),
                                          Scaled(v, masks[2]),
                                          masks[3] ? Scaled(v, masks[3]) : 255));
            }
            layout.Pixels.append(PackBmpRow(row, c.Bits));
        }
        const Read r = ReadBmp(BuildBmp(layout));
        EXPECT_EQ(r.BitDepth, c.Depth);
        EXPECT_EQ(r.Transparent, c.Transparent);
        EXPECT_TRUE(SamePixels(*r.Bitmap, expected));
        // The all-ones top-left pixel reads white, except that a zero red mask leaves red at 0.
        EXPECT_EQ(r.Bitmap->Pixel(0, 0), masks[0] ? clWhite32 : Color32(0, 255, 255));
    }
}

TEST(ReadBmp, OwnSixteenBitSaveKeepsWhiteAndBlack)
{
    TBitmap32 picture(4, 2, clWhite32);
    picture.FillRectS(0, 1, 4, 2, clBlack32);
    QByteArray bytes;
    // A round trip through the program's own encoder at 16 bits; pure white and black must come
    // back exactly.
    ASSERT_TRUE(EncodeBitmap32(picture, ifBmp, 16, bytes));
    const Read r = ReadBmp(bytes);
    EXPECT_EQ(r.BitDepth, 16);
    EXPECT_TRUE(SamePixels(*r.Bitmap, picture));
}

TEST(ReadBmp, TopDownRows)
{
    TBitmap32 expected;
    BmpLayout layout = PalettePicture(6, 4, 8, expected);
    // Stored top first: the rows of the bottom-up layout in reverse order.
    QByteArray topDown;
    // Each of the 4 rows takes the same number of bytes, padding included: 8 bytes for six 8-bit
    // pixels.
    const qsizetype stride = layout.Pixels.size() / 4;
    for (int row = 3; row >= 0; --row)
        topDown.append(layout.Pixels.mid(row * stride, stride));
    layout.Pixels = topDown;
    layout.TopDown = true;
    EXPECT_TRUE(SamePixels(*ReadBmp(BuildBmp(layout)).Bitmap, expected));
}

// Pixels written as rows of letters: '.' is a pixel the data never reaches (transparent),
// a digit is a palette index.
TBitmap32 FromRows(const std::vector<const char*>& rows, const std::vector<TColor32>& palette)
{
    // The width comes from the first row, so every row must be at least that long.
    TBitmap32 b(int(std::strlen(rows[0])), int(rows.size()));
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (rows[std::size_t(y)][x] != '.')
                b.SetPixel(x, y, palette[std::size_t(rows[std::size_t(y)][x] - '0')]);
    return b;
}

TEST(ReadBmp, RunLengthCodes)
{
    const std::vector<TColor32> palette = TestPalette(16);
    const struct {
        const char* Name;
        int Bits;
        std::uint32_t Compression;
        bool TopDown;
        QByteArray Data;
        std::vector<const char*> Shown; // top row first
        bool Damaged;
    } cases[] = {
        {"RLE8 runs, odd literal, end of line, early end",
         8,
         1,
         false,
         QByteArray("\x02\x05\x00\x03\x01\x02\x03\x00" // 5 5, literal 1 2 3 and a pad byte
                    "\x00\x00"                         // next row
                    "\x06\x04"
                    "\x00\x01",
                    14),
         {"......", "444444", "55123."},
         false},
        {"RLE8 delta",
         8,
         1,
         false,
         QByteArray("\x01\x07\x00\x02\x02\x01\x02\x09\x00\x01", 10),
         {"......", "...99.", "7....."},
         false},
        {"RLE8 top-down",
         8,
         1,
         true,
         QByteArray("\x03\x02\x00\x00\x02\x03\x00\x01", 8),
         {"222...", "33....", "......"},
         false},
        {"RLE4 alternating run, odd literal",
         4,
         2,
         false,
         QByteArray("\x05\x12\x00\x00\x00\x03\x45\x60\x00\x01", 10),
         {"......", "456...", "12121."},
         false},
        {"RLE8 cut before its end",
         8,
         1,
         false,
         QByteArray("\x06\x03\x00\x00\x02", 5),
         {"......", "......", "333333"},
         true},
        {"RLE8 literal cut short",
         8,
         1,
         false,
         QByteArray("\x00\x05\x01\x02", 4),
         {"......", "......", "12...."},
         true},
        {"RLE8 runs past the row end are clipped",
         8,
         1,
         false,
         QByteArray("\xFF\x01\x00\x00\x00\x01", 6),
         {"......", "......", "111111"},
         false},
    };
    // Every case decodes into a 6 x 3 picture with the shared 16-entry palette, and pixels the
    // codes never set are expected to stay transparent.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        BmpLayout layout;
        layout.Width = 6;
        layout.Height = 3;
        layout.Bits = c.Bits;
        layout.Compression = c.Compression;
        layout.TopDown = c.TopDown;
        layout.Palette = palette;
        layout.Pixels = c.Data;
        const Read r = ReadBmp(BuildBmp(layout));
        // The reported depth is the palette depth of the RLE data, 8 or 4.
        EXPECT_EQ(r.BitDepth, c.Bits);
        // Damaged is expected only where the data ends before the codes finish the picture.
        EXPECT_EQ(r.Damaged, c.Damaged);
        EXPECT_TRUE(SamePixels(*r.Bitmap, FromRows(c.Shown, palette)));
    }
}

TEST(ReadBmp, Os2Rle24)
{
    BmpLayout layout;
    layout.Width = 4;
    layout.Height = 2;
    layout.Bits = 24;
    layout.Compression = 4;
    layout.HeaderSize = 64;
    // Bottom row: a run of 3 of (R 10, G 20, B 30), end of line. Top row: a literal of 3
    // pixels, padded to an even count of bytes.
    layout.Pixels = QByteArray("\x03\x1E\x14\x0A\x00\x00"
                               "\x00\x03\x01\x02\x03\x04\x05\x06\x07\x08\x09\x00"
                               "\x00\x01",
                               20);
    // Column 3 is left unset both here and by the codes.
    TBitmap32 expected(4, 2);
    for (int x = 0; x < 3; ++x)
        expected.SetPixel(x, 1, Color32(10, 20, 30));
    // File pixels are stored blue first, so bytes 1, 2, 3 give red 3, green 2, blue 1.
    expected.SetPixel(0, 0, Color32(3, 2, 1));
    expected.SetPixel(1, 0, Color32(6, 5, 4));
    expected.SetPixel(2, 0, Color32(9, 8, 7));
    const Read r = ReadBmp(BuildBmp(layout));
    EXPECT_FALSE(r.Damaged);
    EXPECT_TRUE(SamePixels(*r.Bitmap, expected));
}

TEST(ReadBmp, DataThatStopsEarlyIsDamagedAndTheRestTransparent)
{
    TBitmap32 whole;
    const BmpLayout layout = PalettePicture(6, 4, 8, whole); // rows of 8 bytes, bottom-up
    const QByteArray file = BuildBmp(layout);
    // The pixel data is the tail of the file, so cutting it at pixelStart + Keep keeps exactly
    // Keep pixel bytes.
    const qsizetype pixelStart = file.size() - layout.Pixels.size();
    const struct {
        const char* Name;
        qsizetype Keep; // pixel bytes kept
        int FullRows;   // bottom rows read whole
        int PartPixels; // pixels read of the next row
    } cases[] = {
        {"whole rows", 16, 2, 0},
        {"in the middle of a row", 19, 2, 3},
        {"in a row's padding", 30, 4, 0},
        {"no pixels at all", 0, 0, 0},
    };
    // With 8-byte rows, 16 bytes are two rows and 19 add 3 pixels of the third. 30 bytes hold the
    // fourth row's 6 pixels without its 2 padding bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const Read r = ReadBmp(file.left(pixelStart + c.Keep));
        TBitmap32 expected(6, 4);
        for (int row = 0; row < 4; ++row)
            for (int x = 0; x < 6; ++x)
                if (row < c.FullRows || (row == c.FullRows && x < c.PartPixels))
                    expected.SetPixel(x, 3 - row, whole.Pixel(x, 3 - row));
        // 24 bytes for three rows plus 6 pixel bytes make 30, so missing padding alone is not
        // damage.
        EXPECT_EQ(r.Damaged, c.Keep < 30); // the last row needs 6 of its 8 bytes
        EXPECT_TRUE(SamePixels(*r.Bitmap, expected));
    }
}

TEST(ReadBmp, IndexesBeyondThePaletteAreBlack)
{
    BmpLayout layout;
    layout.Width = 3;
    layout.Height = 1;
    layout.Bits = 8;
    layout.Palette = {Color32(1, 2, 3), Color32(4, 5, 6)};
    // Index 1 is the second entry, while 2 and 255 lie beyond the two entries. The last byte pads
    // the row to 4 bytes.
    layout.Pixels = QByteArray("\x01\x02\xFF\x00", 4);
    const Read r = ReadBmp(BuildBmp(layout));
    EXPECT_EQ(r.Bitmap->Pixel(0, 0), Color32(4, 5, 6));
    EXPECT_EQ(r.Bitmap->Pixel(1, 0), clBlack32);
    EXPECT_EQ(r.Bitmap->Pixel(2, 0), clBlack32);
}

TEST(ReadBmp, HeadersThatCannotBeReadGiveTheirReason)
{
    // Builds a 2 x 2 file from a default layout with 16 zero pixel bytes, after applying the
    // case's change to the layout.
    auto withHeader = [](auto change) {
        BmpLayout layout;
        layout.Width = 2;
        layout.Height = 2;
        layout.Pixels = QByteArray(16, '\0');
        change(layout);
        return BuildBmp(layout);
    };
    QByteArray unknownHeaderSize = withHeader([](BmpLayout&) {});
    // Offset 14 follows the 14-byte BMP file header and is the low byte of the info header's size
    // field.
    unknownHeaderSize[14] = 8;
    const struct {
        const char* Name;
        QByteArray Bytes;
        TLoadFailure Reason;
    } cases[] = {
        {"header size 8", unknownHeaderSize, TLoadFailure::Damaged},
        {"3 bits per pixel", withHeader([](BmpLayout& l) { l.Bits = 3; }), TLoadFailure::Damaged},
        {"RLE8 of 24 bits", withHeader([](BmpLayout& l) { l.Compression = 1; }),
         TLoadFailure::Damaged},
        {"bit fields of 8 bits", withHeader([](BmpLayout& l) {
             l.Bits = 8;
             l.Compression = 3;
         }),
         TLoadFailure::Damaged},
        {"embedded JPEG", withHeader([](BmpLayout& l) { l.Compression = 4; }),
         TLoadFailure::NotAPicture},
        {"OS/2 Huffman", withHeader([](BmpLayout& l) {
             l.HeaderSize = 64;
             l.Bits = 1;
             l.Compression = 3;
         }),
         TLoadFailure::NotAPicture},
        {"negative width", withHeader([](BmpLayout& l) { l.Width = -2; }), TLoadFailure::Damaged},
        {"40000 wide", withHeader([](BmpLayout& l) { l.Width = 40000; }), TLoadFailure::TooLarge},
        {"header cut short", withHeader([](BmpLayout&) {}).left(30), TLoadFailure::Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case must throw; reaching the next line means the bytes were read.
        try {
            ReadBmp(c.Bytes);
            ADD_FAILURE() << "read";
        } catch (const EImageLoadError& e) {
            EXPECT_EQ(e.Reason(), c.Reason) << e.what();
            // A too-large failure also reports the width and height it refused.
            if (c.Reason == TLoadFailure::TooLarge) {
                EXPECT_EQ(e.Width(), 40000);
                EXPECT_EQ(e.Height(), 2);
            }
        }
    }
}

} // namespace
