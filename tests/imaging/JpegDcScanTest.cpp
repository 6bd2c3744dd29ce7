// The DC-only JPEG decoder against libjpeg's own 1/8 decode of the same streams.
#include "support/PictureFixtures.h"

#include "imaging/JpegCodec.h"
#include "imaging/JpegDcScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>
#include <vector>

namespace {

using namespace fixtures;

enum class Colour { Grey, YCbCr, Rgb };

struct EncodeOptions {
    Colour Kind = Colour::YCbCr;
    int LumaH = 2, LumaV = 2; // sampling of the first component; the others are 1 x 1
    int RestartMcus = 0;
    int Quality = 90;
    bool OptimiseTables = false;
    bool Progressive = false;
    bool Arithmetic = false;
    bool ScanPerComponent = false;
    bool LongEndOfBlock = false; // AC tables where the end of block has a 16-bit code
};

QByteArray Encode(const TBitmap32& bitmap, const EncodeOptions& o)
{
    JpegEncoding e;
    e.Kind = o.Kind == Colour::Grey  ? JpegKind::Grey
             : o.Kind == Colour::Rgb ? JpegKind::Rgb
                                     : JpegKind::Colour;
    e.Quality = o.Quality;
    e.LumaH = o.LumaH;
    e.LumaV = o.LumaV;
    e.RestartMcus = o.RestartMcus;
    e.OptimiseTables = o.OptimiseTables;
    e.Progressive = o.Progressive;
    e.Arithmetic = o.Arithmetic;
    e.ScanPerComponent = o.ScanPerComponent;
    e.LongEndOfBlock = o.LongEndOfBlock;
    return BuildJpeg(bitmap, e);
}

const std::uint8_t* Bytes(const QByteArray& a)
{
    return reinterpret_cast<const std::uint8_t*>(a.constData());
}

// libjpeg's decode at 1/8 of the stored size.
TBitmap32 LibjpegEighth(const QByteArray& jpeg)
{
    const TJpegInfo info = ReadJpegInfo(Bytes(jpeg), std::size_t(jpeg.size()));
    TBitmap32 out;
    DecodeJpeg(Bytes(jpeg), std::size_t(jpeg.size()), out, (info.Width + 7) / 8,
               (info.Height + 7) / 8);
    return out;
}

struct Difference {
    int Max = 0;
    std::string FirstMismatches;
};

// Largest channel difference, rows [firstRow, lastRow), with the first mismatches.
Difference Compare(const TBitmap32& a, const TBitmap32& b, int firstRow = 0, int lastRow = -1)
{
    Difference d;
    if (lastRow < 0) lastRow = a.Height();
    std::ostringstream report;
    int reported = 0;
    for (int y = firstRow; y < lastRow; ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const TColor32 p = a.Pixel(x, y), q = b.Pixel(x, y);
            const int worst = MaxChannelDifference(p, q);
            d.Max = std::max(d.Max, worst);
            if (worst > 0 && reported++ < 4)
                report << " (" << x << "," << y << ") " << std::hex << p << " vs " << q << std::dec;
        }
    d.FirstMismatches = report.str();
    return d;
}

// Mean of each channel over the 2 x 2 groups of pixels that share a chroma block in 4:2:0,
// compared between the two pictures: the largest difference.
int GroupMeanDifference(const TBitmap32& a, const TBitmap32& b)
{
    int worst = 0;
    for (int gy = 0; gy < a.Height(); gy += 2)
        for (int gx = 0; gx < a.Width(); gx += 2)
            for (int s = 0; s < 24; s += 8) {
                int sumA = 0, sumB = 0, n = 0;
                for (int y = gy; y < std::min(gy + 2, a.Height()); ++y)
                    for (int x = gx; x < std::min(gx + 2, a.Width()); ++x, ++n) {
                        sumA += int((a.Pixel(x, y) >> s) & 0xFF);
                        sumB += int((b.Pixel(x, y) >> s) & 0xFF);
                    }
                worst = std::max(worst, (std::abs(sumA - sumB) + n / 2) / n);
            }
    return worst;
}

// Where both take each block's DC alone (grey, chroma not subsampled or subsampled in one
// direction only, which libjpeg's 1/8 scale repeats), the result is libjpeg's exactly.
// With 4:2:0, libjpeg scales each chroma block to 2 x 2 pixels through its lowest AC
// coefficients, where this decoder repeats the block's mean. The 2 x 2 outputs average to
// that mean, so each group's mean colour agrees within rounding: libjpeg rounds four chroma
// values, this decoder one (under 1 level apart), times up to 1.772 into blue, plus half a
// level of RGB rounding on each side (a whole one for green): 3 at most. Single pixels
// differ by the chroma detail inside the block; the noisy test picture stays under 12.
TEST(JpegDcScan, MatchesLibjpegEighthScale)
{
    const struct {
        const char* Name;
        int Width, Height;
        EncodeOptions Options;
        int MaxDifference, MaxGroupDifference;
    } cases[] = {
        {"grey", 61, 43, {Colour::Grey, 1, 1}, 0, 0},
        {"grey with restarts", 130, 70, {Colour::Grey, 1, 1, 7}, 0, 0},
        {"4:4:4", 100, 75, {Colour::YCbCr, 1, 1}, 0, 0},
        {"4:2:2 with restarts", 97, 60, {Colour::YCbCr, 2, 1, 3}, 0, 0},
        {"4:4:0", 90, 41, {Colour::YCbCr, 1, 2}, 0, 0},
        {"4:1:1", 123, 33, {Colour::YCbCr, 4, 1, 2}, 0, 0},
        {"4:4:4 RGB", 64, 40, {Colour::Rgb, 1, 1}, 0, 0},
        {"4:4:4 optimised tables", 77, 50, {Colour::YCbCr, 1, 1, 0, 95, true}, 0, 0},
        {"4:2:0", 203, 131, {Colour::YCbCr, 2, 2}, 12, 3},
        {"4:2:0 with restarts", 200, 129, {Colour::YCbCr, 2, 2, 5}, 12, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray jpeg = Encode(PhotoLike(c.Width, c.Height, 3), c.Options);
        TBitmap32 ours;
        ASSERT_TRUE(DecodeJpegDcOnly(Bytes(jpeg), std::size_t(jpeg.size()), ours));
        const TBitmap32 reference = LibjpegEighth(jpeg);
        ASSERT_EQ(QSize(ours.Width(), ours.Height()), QSize((c.Width + 7) / 8, (c.Height + 7) / 8));
        ASSERT_EQ(QSize(ours.Width(), ours.Height()), QSize(reference.Width(), reference.Height()));
        const Difference d = Compare(ours, reference);
        EXPECT_LE(d.Max, c.MaxDifference) << d.FirstMismatches;
        EXPECT_LE(GroupMeanDifference(ours, reference), c.MaxGroupDifference);
    }
}

// Sharp detail at the highest quality gives large AC coefficients with codes longer than the
// fast tables cover, and in the optimised tables codes of up to 16 bits.
TEST(JpegDcScan, LongCodesAreSteppedOverExactly)
{
    EncodeOptions standard{Colour::YCbCr, 1, 1, 0, 100}, optimised = standard,
                                                         longEndOfBlock = standard;
    optimised.OptimiseTables = true;
    longEndOfBlock.LongEndOfBlock = true;
    const struct {
        const char* Name;
        EncodeOptions Options;
    } cases[] = {{"standard tables", standard},
                 {"optimised tables", optimised},
                 {"16-bit end of block", longEndOfBlock}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TBitmap32 picture = Pattern(157, 93, false);
        const QByteArray jpeg = Encode(picture, c.Options);
        TBitmap32 ours;
        ASSERT_TRUE(DecodeJpegDcOnly(Bytes(jpeg), std::size_t(jpeg.size()), ours));
        const Difference d = Compare(ours, LibjpegEighth(jpeg));
        EXPECT_EQ(d.Max, 0) << d.FirstMismatches;
    }
}

TEST(JpegDcScan, LeavesOtherLayoutsToLibjpeg)
{
    const TBitmap32 photo = PhotoLike(64, 48, 5);
    EncodeOptions progressive, arithmetic, separateScans;
    progressive.Progressive = true;
    arithmetic.Arithmetic = true;
    separateScans.ScanPerComponent = true;
    const QByteArray colour = Encode(photo, {});
    const qsizetype scanStart = colour.indexOf("\xFF\xDA");
    const struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"progressive", Encode(photo, progressive)},
        {"arithmetic coding", Encode(photo, arithmetic)},
        {"one scan per component", Encode(photo, separateScans)},
        {"CMYK", BuildJpeg(photo, JpegKind::Cmyk)},
        {"cut before the scan", colour.left(scanStart)},
        {"cut inside the scan header", colour.left(scanStart + 6)},
        {"not a JPEG", QByteArray("\x89PNG\r\n\x1a\n........", 16)},
        {"empty", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap32 out(3, 2);
        EXPECT_FALSE(DecodeJpegDcOnly(Bytes(c.Bytes), std::size_t(c.Bytes.size()), out));
        EXPECT_EQ(QSize(out.Width(), out.Height()), QSize(3, 2)); // untouched
    }
}

// A stream cut inside its scan: what was decoded stays, the rest is mid grey, as libjpeg
// shows it (the MCU row where the data ends may differ).
TEST(JpegDcScan, TruncatedScanEndsInGrey)
{
    const QByteArray full = Encode(PhotoLike(120, 96, 9), {Colour::YCbCr, 1, 1});
    const qsizetype scanStart = full.indexOf("\xFF\xDA");
    const QByteArray cut = full.left(scanStart + (full.size() - scanStart) / 2);
    TBitmap32 ours;
    ASSERT_TRUE(DecodeJpegDcOnly(Bytes(cut), std::size_t(cut.size()), ours));
    const TBitmap32 reference = LibjpegEighth(cut);
    const TBitmap32 intact = LibjpegEighth(full);
    EXPECT_EQ(Compare(ours, intact, 0, 3).Max, 0);
    for (int x = 0; x < ours.Width(); ++x)
        EXPECT_EQ(ours.Pixel(x, ours.Height() - 1), Color32(128, 128, 128));
    int rowsDiffering = 0;
    for (int y = 0; y < ours.Height(); ++y)
        rowsDiffering += Compare(ours, reference, y, y + 1).Max > 0;
    EXPECT_LE(rowsDiffering, 1);
}

// Restart markers bound the damage: a corrupted interval, or one whose marker is lost, does
// not shift or spoil the intervals after it.
TEST(JpegDcScan, RestartMarkersResynchronise)
{
    const TBitmap32 photo = PhotoLike(160, 96, 11);
    const EncodeOptions options{Colour::YCbCr, 1, 1, 20}; // 20 MCUs: one row of blocks
    const QByteArray clean = Encode(photo, options);
    const TBitmap32 intact = LibjpegEighth(clean);
    std::vector<qsizetype> markers; // offsets of RST0..7
    for (qsizetype i = clean.indexOf("\xFF\xDA"); i + 1 < clean.size(); ++i)
        if (std::uint8_t(clean[i]) == 0xFF && (std::uint8_t(clean[i + 1]) & 0xF8) == 0xD0)
            markers.push_back(i);
    ASSERT_EQ(markers.size(), 11u); // 12 block rows

    // Row 3's data garbled (stuffed 0xFF 0x00 pairs kept, so no marker appears).
    QByteArray scrambled = clean;
    for (qsizetype i = markers[2] + 2; i < markers[3]; ++i)
        if (std::uint8_t(clean[i]) != 0xFF && std::uint8_t(clean[i - 1]) != 0xFF)
            scrambled[i] = char(0x5A ^ (i & 0x7F));
    // The marker closing row 4 removed: row 5's data follows row 4's, then RST5 comes where
    // RST4 was due. Row 5 cannot be placed and stays grey.
    QByteArray markerLost = clean;
    markerLost.remove(markers[4], 2);
    const struct {
        const char* Name;
        QByteArray Bytes;
        int DamagedRow;
        bool DamagedRowGrey;
    } cases[] = {{"scrambled interval", scrambled, 3, false}, {"lost marker", markerLost, 5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap32 ours;
        ASSERT_TRUE(DecodeJpegDcOnly(Bytes(c.Bytes), std::size_t(c.Bytes.size()), ours));
        ASSERT_EQ(QSize(ours.Width(), ours.Height()), QSize(20, 12));
        EXPECT_EQ(Compare(ours, intact, 0, c.DamagedRow).Max, 0);
        EXPECT_EQ(Compare(ours, intact, c.DamagedRow + 1, ours.Height()).Max, 0);
        if (c.DamagedRowGrey) {
            for (int x = 0; x < ours.Width(); ++x)
                EXPECT_EQ(ours.Pixel(x, c.DamagedRow), Color32(128, 128, 128));
        }
    }
}

// The frame header's size is checked against the picture limits before anything is
// allocated; a legal size far beyond what the data holds decodes to grey.
TEST(JpegDcScan, DeclaredSizeIsCheckedAndNotTrusted)
{
    const QByteArray jpeg = Encode(PhotoLike(32, 16, 6), {Colour::YCbCr, 1, 1});
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    ASSERT_GT(frame, 0);
    auto withSize = [&](int width, int height) {
        QByteArray b = jpeg;
        b[frame + 5] = char(height >> 8);
        b[frame + 6] = char(height);
        b[frame + 7] = char(width >> 8);
        b[frame + 8] = char(width);
        return b;
    };
    TBitmap32 out;
    for (QSize tooLarge : {QSize(40000, 8), QSize(20000, 20000), QSize(0, 16)}) {
        const QByteArray b = withSize(tooLarge.width(), tooLarge.height());
        EXPECT_FALSE(DecodeJpegDcOnly(Bytes(b), std::size_t(b.size()), out));
    }
    const QByteArray huge = withSize(8000, 6000);
    ASSERT_TRUE(DecodeJpegDcOnly(Bytes(huge), std::size_t(huge.size()), out));
    ASSERT_EQ(QSize(out.Width(), out.Height()), QSize(1000, 750));
    EXPECT_EQ(out.Pixel(0, 0), LibjpegEighth(jpeg).Pixel(0, 0)); // the one block of data
    for (int y : {10, 749})
        for (int x : {0, 999})
            EXPECT_EQ(out.Pixel(x, y), Color32(128, 128, 128));
}

// Random damage anywhere in the stream: a clean result or a refusal, never a crash or a
// read outside the data (the sanitizers watch).
TEST(JpegDcScan, RandomDamageIsSurvived)
{
    EncodeOptions restarts;
    restarts.RestartMcus = 2;
    const QByteArray sources[] = {Encode(PhotoLike(72, 40, 2), {}),
                                  Encode(PhotoLike(48, 33, 4), restarts)};
    std::mt19937 rng(17);
    for (const QByteArray& source : sources)
        for (int round = 0; round < 300; ++round) {
            QByteArray damaged = source;
            const int flips = 1 + int(rng() % 6);
            for (int i = 0; i < flips; ++i)
                damaged[qsizetype(rng() % std::uint32_t(damaged.size()))] = char(rng());
            if (round % 3 == 0) damaged.truncate(qsizetype(rng() % std::uint32_t(damaged.size())));
            TBitmap32 out;
            if (DecodeJpegDcOnly(Bytes(damaged), std::size_t(damaged.size()), out)) {
                ASSERT_FALSE(out.Empty());
            }
        }
}

} // namespace
