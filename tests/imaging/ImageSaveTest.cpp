/*
 * Checks that SaveBitmap32ToFile writes BMP, PNG, JPEG and GIF files that LoadFile reads back with
 * the expected bit depth, transparency and pixel values, and that unsupported formats and failed
 * writes report false without touching existing files. It also covers JPEG writing into a
 * QIODevice and how close EstimateJpegFileSize comes to the real encoded size. Each SaveTest case
 * writes into its own QTemporaryDir through Path. The full-disk case re-runs itself in a child
 * process under a file-size limit and reads the child's printed output.
 */
#include "support/PictureFixtures.h"

#include "imaging/GifWriter.h"
#include "imaging/ImageLoad.h"
#include "imaging/ImageSave.h"
#include "imaging/JpegCodec.h"
#include "imaging/JpegSizeEstimate.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

using namespace fixtures;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, so comparisons against it fail rather
    // than throw.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A picture of exactly `colours` distinct opaque colours.
TBitmap32 FewColours(int width, int height, int colours)
{
    TBitmap32 b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Indices 0..colours-1 repeat in raster order, so every index appears once width times
            // height reaches colours (23 x 17 = 391 covers 300).
            const unsigned i = unsigned((y * width + x) % colours);
            b.SetPixel(x, y, Color32(i * 97 % 256, i * 31 % 256, 255 - i));
        }
    return b;
}

// Every test gets a fresh temporary directory, so file names can repeat across tests without
// clashing.
class SaveTest : public ::testing::Test {
protected:
    QString Path(const char* name) const { return FDir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir FDir;
};

TEST_F(SaveTest, BmpOfEveryDepthReadsBack)
{
    // Kinds 0 and 7 fall back to 32-bit with alpha. At 16 bits each channel keeps fewer bits, so a
    // channel may be off by up to 7.
    const struct {
        int Kind;
        int Colours; // distinct colours of the picture written
        int ExpectedDepth;
        int Tolerance; // per channel
        bool KeepsAlpha;
    } cases[] = {
        {1, 2, 1, 0, false},     {4, 16, 4, 0, false},    {8, 256, 8, 0, false},
        {16, 300, 16, 7, false}, {24, 300, 24, 0, false}, {32, 300, 32, 0, true},
        {0, 300, 32, 0, true},   {7, 300, 32, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        TBitmap32 source = FewColours(23, 17, c.Colours); // odd width: padded rows
        // Only the alpha-keeping kinds need a picture with varied alpha, so they use Pattern
        // instead.
        if (c.KeepsAlpha) source = Pattern(23, 17, true);
        const QString path = Path("out.bmp");
        ASSERT_TRUE(SaveBitmap32ToFile(source, path, ifBmp, c.Kind));
        const Loaded l = LoadFile(path);
        EXPECT_EQ(l.BitDepth, c.ExpectedDepth);
        EXPECT_EQ(l.Transparent, c.KeepsAlpha);
        ASSERT_EQ(l.Bitmap->Width(), 23);
        ASSERT_EQ(l.Bitmap->Height(), 17);
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 23; ++x) {
                // Opaque depths load with full alpha, so the expected pixel ORs in 0xFF000000.
                const TColor32 want =
                    c.KeepsAlpha ? source.Pixel(x, y) : source.Pixel(x, y) | 0xFF000000u;
                ASSERT_LE(MaxChannelDifference(l.Bitmap->Pixel(x, y), want), c.Tolerance)
                    << x << "," << y << std::hex << " got " << l.Bitmap->Pixel(x, y) << " want "
                    << want;
            }
    }
}

// A photo has far more colours than 256, 16 or 2 palette entries, so the allowed mean error grows
// as the depth shrinks.
TEST_F(SaveTest, LowDepthBmpOfAPhotoGetsAFittingPalette)
{
    const TBitmap32 photo = PhotoLike(64, 48);
    const struct {
        int Kind;
        double MaxMeanError;
    } cases[] = {{8, 4.0}, {4, 16.0}, {1, 90.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        ASSERT_TRUE(SaveBitmap32ToFile(photo, Path("photo.bmp"), ifBmp, c.Kind));
        const Loaded l = LoadFile(Path("photo.bmp"));
        EXPECT_EQ(l.BitDepth, c.Kind);
        EXPECT_LT(MeanChannelDifference(*l.Bitmap, photo, false), c.MaxMeanError);
    }
}

// The colour type byte of a PNG's IHDR.
int PngColourType(const QByteArray& png) { return png.size() > 25 ? png[25] : -1; }

TEST_F(SaveTest, PngKeepsOrDropsAlphaByKind)
{
    const TBitmap32 source = Pattern(19, 11, true); // alpha 0..255, some fully transparent
    ASSERT_TRUE(SaveBitmap32ToFile(source, Path("alpha.png"), ifPng, -1));
    // Byte 25 sits after the 8-byte signature, IHDR's length and type, width, height and bit
    // depth. Colour type 6 is RGB with alpha, written for kind -1.
    EXPECT_EQ(PngColourType(ReadAll(Path("alpha.png"))), 6);
    const Loaded withAlpha = LoadFile(Path("alpha.png"));
    EXPECT_TRUE(withAlpha.Transparent);
    EXPECT_EQ(withAlpha.BitDepth, 32);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 19; ++x)
            ASSERT_EQ(withAlpha.Bitmap->Pixel(x, y), source.Pixel(x, y)) << x << "," << y;

    // Kind 0 drops alpha: colour type 2, a 24-bit load, and the same RGB with full alpha.
    ASSERT_TRUE(SaveBitmap32ToFile(source, Path("opaque.png"), ifPng, 0));
    EXPECT_EQ(PngColourType(ReadAll(Path("opaque.png"))), 2);
    const Loaded opaque = LoadFile(Path("opaque.png"));
    EXPECT_FALSE(opaque.Transparent);
    EXPECT_EQ(opaque.BitDepth, 24);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 19; ++x)
            ASSERT_EQ(opaque.Bitmap->Pixel(x, y), source.Pixel(x, y) | 0xFF000000u);
}

// The first value of each quantisation table of a JPEG.
std::vector<int> FirstQuantValues(const QByteArray& jpeg)
{
    std::vector<int> values;
    // Starts after the 2-byte start marker and walks segments by their big-endian length, which
    // counts itself but not the marker. It stops at the scan header or at any byte that is not
    // 0xFF.
    for (qsizetype i = 2; i + 4 < jpeg.size();) {
        if (uchar(jpeg[i]) != 0xFF) break;
        const int marker = uchar(jpeg[i + 1]);
        const int length = uchar(jpeg[i + 2]) << 8 | uchar(jpeg[i + 3]);
        // Each table here is 65 bytes, an id byte then 64 one-byte values, so t + 1 is the table's
        // first value.
        if (marker == 0xDB)
            for (qsizetype t = i + 4; t + 65 <= i + 2 + length; t += 65)
                values.push_back(uchar(jpeg[t + 1]));
        if (marker == 0xDA) break;
        i += 2 + length;
    }
    return values;
}

TEST_F(SaveTest, JpegQualityIsKindTimesTen)
{
    const TBitmap32 photo = PhotoLike(32, 32);
    // libjpeg's base tables start with 16 (luminance) and 17 (chrominance), scaled by
    // 5000 / quality percent below 50 and 200 - 2 x quality above.
    const struct {
        int Kind;
        std::vector<int> Expected;
    } cases[] = {{10, {1, 1}}, {1, {80, 85}}, {9, {3, 3}}, {0, {80, 85}}, {12, {1, 1}}};
    // Kind 1 means quality 10, scale 5000 / 10 = 500%: 16 x 5 = 80, 17 x 5 = 85. Kind 9 means 90,
    // scale 20%: (16 x 20 + 50) / 100 = 3 and likewise 3. Kind 10 gives scale 0, floored at 1.
    // Kinds 0 and 12 are expected to behave as 1 and 10.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        ASSERT_TRUE(SaveBitmap32ToFile(photo, Path("q.jpg"), ifJpg, c.Kind));
        EXPECT_EQ(FirstQuantValues(ReadAll(Path("q.jpg"))), c.Expected);
    }
    // The last file written, kind 12, is reloaded to check it decodes close to the photo.
    const Loaded l = LoadFile(Path("q.jpg"));
    EXPECT_EQ(l.BitDepth, 24);
    EXPECT_LT(MeanChannelDifference(*l.Bitmap, photo, false), 4.0);
}

bool HasTransparencyExtension(const QByteArray& gif)
{
    // A plain byte search over the whole file, not a walk through its blocks.
    return gif.contains(QByteArray("\x21\xF9\x04", 3));
}

TEST_F(SaveTest, GifTransparencyOnlyBelowAlpha32)
{
    TBitmap32 source = FewColours(16, 8, 40);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            source.SetPixel(x, y, SetAlpha(source.Pixel(x, y), 32 + (x * 13 + y) % 224));
    ASSERT_TRUE(SaveBitmap32ToFile(source, Path("solid.gif"), ifGif, 0));
    EXPECT_FALSE(HasTransparencyExtension(ReadAll(Path("solid.gif"))));
    const Loaded solid = LoadFile(Path("solid.gif"));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(solid.Bitmap->Pixel(x, y), source.Pixel(x, y) | 0xFF000000u);

    // Alpha 31 falls just below the threshold of 32, so this one pixel must become transparent.
    source.SetPixel(3, 2, SetAlpha(source.Pixel(3, 2), 31));
    const auto gif = Bitmap32ToGif(source, 32, 0xFFFFFF);
    ASSERT_GE(gif->TransparentIndex, 0);
    EXPECT_EQ(gif->Palette[std::size_t(gif->TransparentIndex)] & 0xFFFFFF, 0xFFFFFFu);
    // The 40 opaque colours take indices 0..39, leaving 40 as the first free one.
    EXPECT_EQ(gif->TransparentIndex, 40); // the first index no pixel uses
    ASSERT_TRUE(SaveBitmap32ToFile(source, Path("holes.gif"), ifGif, 0));
    EXPECT_TRUE(HasTransparencyExtension(ReadAll(Path("holes.gif"))));
    const Loaded holes = LoadFile(Path("holes.gif"));
    EXPECT_EQ(holes.BitDepth, 8);
    EXPECT_FALSE(holes.Transparent);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            if (x == 3 && y == 2)
                EXPECT_EQ(AlphaComponent(holes.Bitmap->Pixel(x, y)), 0);
            else
                ASSERT_EQ(holes.Bitmap->Pixel(x, y), source.Pixel(x, y) | 0xFF000000u);
}

TEST_F(SaveTest, GifOfManyColoursNeverHidesVisiblePixels)
{
    // More colours than a palette holds, plus transparent pixels: every index could be
    // in use, yet no visible pixel may share the transparent one.
    TBitmap32 source = PhotoLike(64, 64);
    for (int i = 0; i < 64; ++i)
        source.SetPixel(i, i, 0);
    const auto gif = Bitmap32ToGif(source, 32, 0xFFFFFF);
    ASSERT_GE(gif->TransparentIndex, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(gif->Indices[std::size_t(y * 64 + x)] == gif->TransparentIndex, x == y)
                << x << "," << y;
    ASSERT_TRUE(SaveBitmap32ToFile(source, Path("photo.gif"), ifGif, 0));
    const Loaded l = LoadFile(Path("photo.gif"));
    // Copying the loaded diagonal into the reference keeps the transparent pixels out of the error
    // measure.
    TBitmap32 opaqueSource = source;
    for (int i = 0; i < 64; ++i)
        opaqueSource.SetPixel(i, i, l.Bitmap->Pixel(i, i));
    EXPECT_LT(MeanChannelDifference(*l.Bitmap, opaqueSource, false), 4.0);
}

TEST_F(SaveTest, KindsThatCannotBeWrittenReportFailureAndLeaveFilesAlone)
{
    const TBitmap32 source = Pattern(4, 4, false);
    // Each unwritable format must fail, give a reason and create no file.
    for (TImageFormat format : {ifTiff, ifIco, ifEmf, ifWmf, ifUnknown}) {
        SCOPED_TRACE(int(format));
        QString error;
        EXPECT_FALSE(SaveBitmap32ToFile(source, Path("new.out"), format, 0, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFile::exists(Path("new.out")));
    }
    // A failed save keeps the earlier file of that name as it was.
    ASSERT_TRUE(SaveBitmap32ToFile(source, Path("keep.png"), ifPng, 0));
    const QByteArray before = ReadAll(Path("keep.png"));
    // Neither an unwritable format nor an empty bitmap may change the existing file.
    EXPECT_FALSE(SaveBitmap32ToFile(source, Path("keep.png"), ifTiff, 0));
    EXPECT_FALSE(SaveBitmap32ToFile(TBitmap32(), Path("keep.png"), ifPng, 0));
    EXPECT_EQ(ReadAll(Path("keep.png")), before);
    EXPECT_FALSE(SaveBitmap32ToFile(source, Path("no/such/folder/x.png"), ifPng, 0));
}

TEST(SaveJpegStream, WritesIntoADeviceOrReportsFalse)
{
    const TBitmap32 photo = PhotoLike(24, 16);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The quality here is a percentage, not a save kind.
    EXPECT_TRUE(SaveBmpAsJpgToStream(photo, 75, buffer));
    bool transparent = true;
    int depth = 0;
    const auto decoded = LoadImageFromData(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                           std::size_t(bytes.size()), transparent, depth);
    EXPECT_EQ(decoded->Width(), 24);

    QBuffer closed;
    // A buffer that was never opened makes the save fail, as does an empty bitmap on an open
    // buffer.
    EXPECT_FALSE(SaveBmpAsJpgToStream(photo, 75, closed));
    EXPECT_FALSE(SaveBmpAsJpgToStream(TBitmap32(), 75, buffer));
}

} // namespace

// A disk that fills up while the picture is written: the system's reason comes back (the
// child process may write only 64 KB to any file, so writing fails as on a full disk).
TEST(SaveFile, AFailedWriteGivesTheSystemsReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.bmp"));
    // The parent runs this same test in a child. The child takes this branch, prints its result
    // and returns, and the parent checks that output.
    if (InTestChild()) {
        // With SIGXFSZ ignored, writing past the limit fails with EFBIG instead of killing the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        // 64 << 10 = 65,536 bytes, the soft and hard file-size limit.
        const rlimit limit{64 << 10, 64 << 10};
        setrlimit(RLIMIT_FSIZE, &limit);
        QString error;
        // 256 x 256 pixels at 3 bytes is 196,608 bytes of pixel data, well past the limit.
        const bool written = SaveBitmap32ToFile(TBitmap32(256, 256), path, ifBmp, 24, &error);
        std::printf("written %d reason [%s]\n", int(written), qPrintable(error));
        return;
    }
    const std::string out = RunCurrentTestInChild();
    EXPECT_NE(out.find("written 0 reason [" + std::string(std::strerror(EFBIG)) + "]"),
              std::string::npos)
        << out;
}

namespace {

// A smooth sky over grainy ground: parts that compress very differently, so an estimate that
// looked at one part only would be far off.
TBitmap32 SkyOverGround(int width, int height)
{
    TBitmap32 picture = PhotoLike(width, height, 3);
    // For 2400 rows the horizon is row 960. The sky's red climbs from 90 to just under 150.
    const int horizon = height * 2 / 5;
    for (int y = 0; y < horizon; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, Color32(unsigned(90 + 60 * y / horizon), 150, 230));
    return picture;
}

qint64 EstimateOf(const TBitmap32& picture, int quality)
{
    return EstimateJpegFileSize(picture.Width(), picture.Height(), quality,
                                [&picture](int y, TColor32* row) {
                                    std::copy_n(picture.ScanLine(y), picture.Width(), row);
                                });
}

TEST(JpegSizeEstimate, LargePicturesWithinFivePercentSmallOnesExact)
{
    const TBitmap32 large = SkyOverGround(2000, 2400);
    const TBitmap32 small = SkyOverGround(300, 200);
    for (int quality : {10, 50, 75, 90, 100}) {
        QByteArray written;
        ASSERT_TRUE(EncodeJpeg(large, quality, written));
        // Large pictures may be off by up to 5% either way, while small ones must give the exact
        // byte count.
        const double ratio = double(EstimateOf(large, quality)) / double(written.size());
        EXPECT_NEAR(ratio, 1.0, 0.05) << "quality " << quality;
        ASSERT_TRUE(EncodeJpeg(small, quality, written));
        EXPECT_EQ(EstimateOf(small, quality), written.size()) << "quality " << quality;
    }
}

} // namespace
