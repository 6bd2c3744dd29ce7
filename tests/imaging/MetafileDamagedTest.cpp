// Damaged and hostile metafiles: refused, or drawn as far as they are sound, within the
// picture limits and without reading past their bytes.
#include "support/MetafileWriter.h"
#include "support/PictureFixtures.h"

#include "imaging/ImageErrors.h"
#include "imaging/ImageLoad.h"
#include "imaging/Metafile.h"
#include "imaging/MetafileObjects.h"
#include "imaging/PictureLimits.h"
#include "imaging/Thumbnails.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace fixtures;

namespace {

constexpr int kRectangle = 0x041B, kSaveDc = 0x001E, kRestoreDc = 0x0127;
constexpr TColor32 kNone = 0, kRed = Color32(255, 0, 0), kBlue = Color32(0, 0, 255);

WmfWriter StandardWmf()
{
    WmfWriter w;
    w.Pen(5, 0, 0).Brush(0, Ref(255, 0, 0)).Select(0).Select(1);
    return w;
}

EmfWriter StandardEmf()
{
    EmfWriter e;
    e.Select(0x80000008).Brush(1, 0, Ref(255, 0, 0)).Select(1);
    return e;
}

QByteArray Wmf(const WmfWriter& w) { return w.Placeable(QRect(0, 0, 100, 100), 96); }

// Drawn at the size the header gives, or refused with the load error.
std::optional<TBitmap32> TryDraw(const QByteArray& bytes)
{
    const QSize declared = MetafileSize(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                        std::size_t(bytes.size()));
    try {
        Loaded l = LoadBytes(bytes);
        EXPECT_EQ(QSize(l.Bitmap->Width(), l.Bitmap->Height()),
                  declared.isEmpty() ? QSize(0, 0) : declared);
        return *l.Bitmap;
    } catch (const EImageLoadError&) {
        EXPECT_FALSE(declared.isValid()) << "refused although readable";
        return std::nullopt;
    }
}

// The picture as the loader gives it, and whether it was drawn only in part.
std::unique_ptr<TBitmap32> LoadNotingDamage(const QByteArray& bytes, bool& damaged)
{
    bool transparent = false;
    int depth = 0;
    return LoadImageFromData(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                             std::size_t(bytes.size()), transparent, depth, &damaged);
}

// Damaged headers may declare any size: keep the pictures small while they are drawn.
class SmallPictures {
public:
    SmallPictures() { SetPicturePixelLimit(std::int64_t(1) << 16); }
    ~SmallPictures() { SetPicturePixelLimit(kMaxPicturePixels); }
};

// Files with a record of every kind the players read, in both formats.
std::vector<std::pair<const char*, QByteArray>> RichFiles()
{
    TBitmap32 dib(3, 2, kBlue);
    WmfWriter w = StandardWmf();
    w.Box(kRectangle, 10, 10, 60, 60).Poly(0x0324, {0, 0, 50, 0, 0, 50});
    w.Add(0x02FB, Words({-20, 0, 0, 0, 400, 0, 0, 0, 0}) + QByteArray("Sans\0", 6)).Select(2);
    w.Add(0x0A32, Words({50, 10, 3, 0}) + QByteArray("abc\0", 4) + Words({9, 9, 9}));
    w.Add(0x0F43, Ints({0x00CC0020}) + Words({0, 2, 3, 0, 0, 20, 20, 70, 70}) + DibHeader(dib, 24) +
                      DibBits(dib, 24));
    w.Add(0x06FF, Words({0, 6, 0, 0, 40, 1, 4, 0, 0, 50, 50, 2, 0, 50, 0, 50, 2})).Select(3);
    w.Box(kRectangle, 0, 0, 100, 100);
    EmfWriter e = StandardEmf();
    e.Add(43, {10, 10, 60, 60}).Poly(86, {0, 0, 50, 0, 0, 50}).Poly(2, {0, 0, 9, 9, 20, 0, 30, 30});
    e.Add(91, Ints({0, 0, 0, 0, 2, 6, 3, 3}) + Words({0, 0, 9, 0, 0, 9, 20, 20, 29, 20, 20, 29}));
    e.Add(75, Ints({48, 5, 32, 1, 1, 16, 0, 0, 50, 50, 0, 0, 50, 50}));
    e.Add(81, Ints({0, 0, 0, 0, 70, 70, 0, 0, 3, 2, 80, 40, 120, 24, 0, 0x00CC0020, 20, 20}) +
                  DibHeader(dib, 24) + DibBits(dib, 24));
    return {{"wmf", Wmf(w)}, {"plain wmf", w.Plain()}, {"emf", e.Build(100, 100)}};
}

TEST(DamagedMetafiles, TruncatedAnywhere)
{
    const SmallPictures limit;
    for (const auto& [name, bytes] : RichFiles()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(TryDraw(bytes).has_value());
        for (qsizetype cut = 0; cut < bytes.size(); ++cut)
            TryDraw(bytes.left(cut));
    }
}

TEST(DamagedMetafiles, EveryByteChanged)
{
    // Each byte set to values that make lengths, counts and offsets large, small or signed.
    const SmallPictures limit;
    for (const auto& [name, bytes] : RichFiles()) {
        SCOPED_TRACE(name);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            for (const char value : {'\0', '\x7F', '\x80', '\xFF'}) {
                QByteArray damaged = bytes;
                damaged[i] = value;
                TryDraw(damaged);
            }
    }
}

TEST(DamagedMetafiles, DrawnUpToTheFirstImpossibleRecord)
{
    // A record claiming more words than remain ends the picture; so does one of no words.
    for (const QByteArray& bad : {Words({0xFFFF, 0x7FFF, kRectangle}), Words({0, 0, 0})}) {
        WmfWriter w = StandardWmf();
        w.Box(kRectangle, 0, 0, 50, 50).Add(0x0000, QByteArray());
        // The empty record above is replaced by the bad one, so the rest follows it.
        QByteArray file = Wmf(w);
        file.replace(file.size() - 2 * 3 - 6, 6, bad);
        WmfWriter after;
        after.Brush(0, Ref(0, 0, 255)).Select(2).Box(kRectangle, 50, 50, 100, 100);
        file.insert(file.size() - 6, after.Records());
        const auto picture = TryDraw(file);
        ASSERT_TRUE(picture.has_value());
        ExpectPixels(*picture, {{25, 25, kRed}, {75, 75, kNone}});
    }
}

TEST(DamagedMetafiles, CountsBeyondTheRecordSkipOnlyThatRecord)
{
    WmfWriter w = StandardWmf();
    w.Add(0x0324, Words({30000, 0, 0, 100, 0, 0, 100}));     // polygon
    w.Add(0x0538, Words({2, 3, 60000, 0, 0, 10, 0, 0, 10})); // poly-polygon
    w.Add(0x0521, Words({5000}) + QByteArray("ab"));         // text
    w.Add(0x0F43, Ints({0x00CC0020}) + Words({0, 9, 9, 0, 0, 9, 9, 0, 0}) +
                      Ints({40, 30000, 30000}) + Words({1, 24}) + Ints({0, 0, 0, 0, 0, 0}));
    w.Select(60000).Delete(60000).Add(kRestoreDc, {-30000}).Add(kRestoreDc, {30000});
    w.Box(kRectangle, 60, 60, 100, 100);
    const auto wmf = TryDraw(Wmf(w));
    ASSERT_TRUE(wmf.has_value());
    ExpectPixels(*wmf, {{80, 80, kRed}, {20, 20, kNone}});

    EmfWriter e = StandardEmf();
    e.Add(3, Ints({0, 0, 0, 0, 0x40000000, 0, 0, 100, 0}));  // polygon
    e.Add(8, Ints({0, 0, 0, 0, 0x20000000, 0x20000000, 3})); // poly-polygon
    e.Add(84, Ints({0, 0, 0, 0, 1, 0, 0, 5, 5, 0x7FFFFFFF, 0x7FFFFFF0, 0, 0, 0, 0, 0, 8}));
    e.Add(81,
          Ints({0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 0xFFFFFFF0, 40, 4, 0x7FFFFFFF, 0, 0x00CC0020, 9, 9}));
    e.Add(75, Ints({0xFFFFFF00, 5, 32, 1, 0x10000000, 16}));
    e.Select(0x7FFFFFFF).Add(40, {0x7FFFFFFF}).Pen(0x7FFFFFFF, 0, 1, 0);
    e.Add(43, {60, 60, 100, 100});
    const auto emf = TryDraw(e.Build(100, 100));
    ASSERT_TRUE(emf.has_value());
    ExpectPixels(*emf, {{80, 80, kRed}, {20, 20, kNone}});
}

TEST(DamagedMetafiles, StacksAndTablesAreCapped)
{
    WmfWriter w = StandardWmf();
    for (int i = 0; i < 3000; ++i)
        w.Add(kSaveDc, QByteArray());
    for (int i = 0; i < 20000; ++i)
        w.Brush(0, Ref(0, 0, 255));
    for (int i = 0; i < 3000; ++i)
        w.Add(kRestoreDc, {-1});
    // Slot 1 still holds the red brush; the table refused what did not fit.
    w.Select(1).Box(kRectangle, 0, 0, 100, 100);
    const auto picture = TryDraw(Wmf(w));
    ASSERT_TRUE(picture.has_value());
    ExpectPixels(*picture, {{50, 50, kRed}});
}

TEST(DamagedMetafiles, RegionsKeepTheirFirstRectanglesUpToTheCap)
{
    // One band from row 0 to 100 listing 16,000 one-pixel-wide pieces, every other column.
    QByteArray region = Words({0, 6, 0, 0, 0, 1, 0, 0, 0, 32000, 100, 32000, 0, 100});
    for (int x = 0; x < 32000; x += 2)
        region += Words({x, x + 1});
    region += Words({32000});
    WmfWriter w = StandardWmf();
    w.Add(0x06FF, region).Add(0x012C, {2}).Box(kRectangle, -5, -5, 105, 105);
    const auto picture = TryDraw(Wmf(w));
    ASSERT_TRUE(picture.has_value());
    ExpectPixels(*picture, {{50, 50, kRed}, {51, 50, kNone}, {98, 20, kRed}});
}

TEST(DamagedMetafiles, AbsurdGeometryIsSkippedNotRasterised)
{
    EmfWriter e = StandardEmf();
    e.Add(43, {-0x7FFFFFFF, -0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF});
    e.Add(38, {2, 0, 0x7FFFFFFF, 0, 0}).Select(2).Poly(4, {0, 0, 100, 100});
    e.Add(82, Ints({3, -0x7FFFFFFF}) + QByteArray(84, '\0')).Select(3);
    e.Add(84,
          Ints({0, 0, 0, 0, 1, 0, 0, 5, 5, 1, 76, 0, 0, 0, 0, 0, 0}) + QByteArray("A\0\0\0", 4));
    e.Add(35, Floats({1e30f, 0, 0, 1e30f, 0, 0})).Add(43, {0, 0, 10, 10});
    e.Add(35, Floats({1, 0, 0, 1, 0, 0}));
    for (int i = 0; i < 40; ++i)
        e.Add(32, {1000000, 1, 1000000, 1}); // window extents growing without end
    e.Add(43, {0, 0, 10, 10}).Add(9, {1, 1}).Add(17, {1});
    // A clip path millions of pixels across: only the part over the picture becomes the clip.
    e.Add(59, QByteArray()).Add(42, {-3000000, -2000000, 3000000, 2000000}).Add(60, QByteArray());
    e.Add(67, {5}).Add(43, {60, 60, 100, 100});
    const auto picture = TryDraw(e.Build(100, 100));
    ASSERT_TRUE(picture.has_value());
    ExpectPixels(*picture, {{80, 80, kRed}});
}

TEST(DamagedMetafiles, ShapesReachingFarBeyondAreCutToThePicture)
{
    // Millions of rows below a picture of 100: filled and stroked as their part that shows.
    EmfWriter e = StandardEmf();
    e.Poly(3, {0, 0, 100, 0, 50, 4000000});
    e.Add(95, {2, 0, 0, 0, 0, 0x10000, 4, 0, Ref(0, 0, 255), 0, 0}).Select(2);
    e.Poly(4, {80, -3000000, 80, 3000000});
    const auto picture = TryDraw(e.Build(100, 100));
    ASSERT_TRUE(picture.has_value());
    ExpectPixels(*picture,
                 {{50, 50, kRed}, {5, 90, kRed}, {80, 50, kBlue}, {86, 50, kRed}, {80, 99, kBlue}});
}

TEST(DamagedMetafiles, ManyClipCutsKeepTheClipSmall)
{
    WmfWriter w = StandardWmf();
    for (int y = 0; y < 100; y += 2)
        for (int x = 0; x < 100; x += 2)
            w.Box(0x0415, x, y, x + 1, y + 1);
    w.Box(kRectangle, 0, 0, 100, 100);
    const auto picture = TryDraw(Wmf(w));
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Pixel(99, 99), kRed);
}

TEST(DamagedMetafiles, SizesBeyondTheLimitsAreScaledDownToThem)
{
    // A frame of ten by five metres on a device of 100 pixels per inch.
    const QByteArray huge =
        StandardEmf().Build(QRect(0, 0, 39370, 19685), QRect(0, 0, 1000000, 500000));
    const QSize s = MetafileSize(reinterpret_cast<const std::uint8_t*>(huge.constData()),
                                 std::size_t(huge.size()));
    EXPECT_TRUE(PictureSizeAllowed(s.width(), s.height()));
    EXPECT_GT(std::int64_t(s.width()) * s.height(), kMaxPicturePixels * 99 / 100);
    EXPECT_NEAR(double(s.width()) / s.height(), 2.0, 0.01);

    // A placeable header of 32767 units at one unit per inch.
    const QByteArray wide = StandardWmf().Placeable(QRect(0, 0, 32767, 10), 1);
    const QSize w = MetafileSize(reinterpret_cast<const std::uint8_t*>(wide.constData()),
                                 std::size_t(wide.size()));
    EXPECT_TRUE(PictureSizeAllowed(w.width(), w.height()));
    EXPECT_NEAR(double(w.width()) / w.height(), 3276.7, 40);
}

TEST(DamagedMetafiles, BrushPatternsKeepToTheOutputSizeAndTheTableBudget)
{
    using namespace metafile;
    const auto patternBrush = [](int w, int h) {
        TGdiObject object;
        object.Kind = TGdiKind::Brush;
        object.Brush.Style = bsDibPattern;
        object.Brush.Pattern = QImage(w, h, QImage::Format_ARGB32);
        return object;
    };
    TGdiObjectTable table;
    // A pattern never needs to be larger than the output.
    table.SetPatternLimit(QSize(100, 50));
    ASSERT_TRUE(table.AddAtLowestFree(patternBrush(400, 30)));
    EXPECT_EQ(table.Get(0)->Brush.Pattern.size(), QSize(100, 30));

    // Patterns of a megapixel each: three more fit the budget, the rest draw their colour.
    table.SetPatternLimit(QSize(4096, 4096));
    for (std::uint32_t slot = 1; slot <= 40; ++slot)
        ASSERT_TRUE(table.Put(slot, patternBrush(1024, 1024)));
    for (std::uint32_t slot = 1; slot <= 40; ++slot)
        EXPECT_EQ(table.Get(slot)->Brush.Pattern.isNull(), slot > 3) << slot;
    EXPECT_LE(table.PatternPixels(), TGdiObjectTable::kMaxPatternPixels);

    // Deleting or replacing a brush gives its pixels back.
    table.Remove(1);
    table.Put(2, TGdiObject());
    ASSERT_TRUE(table.Put(39, patternBrush(1024, 1024)));
    ASSERT_TRUE(table.AddAtLowestFree(patternBrush(1024, 1024))); // slot 1 again
    EXPECT_FALSE(table.Get(39)->Brush.Pattern.isNull());
    EXPECT_FALSE(table.Get(1)->Brush.Pattern.isNull());
    EXPECT_EQ(table.PatternPixels(), 3000 + 3 * (std::int64_t(1) << 20));
}

TEST(DamagedMetafiles, AWmfWithoutAWindowIsSizedFromWhatItDrawsWithinAModestSize)
{
    const struct {
        QRect Drawn;
        QSize Expected;
    } cases[] = {
        {QRect(QPoint(0, 0), QPoint(120, 60)), QSize(120, 60)},
        // Across the whole 16-bit plane: at most 2048 pixels on the longer side.
        {QRect(QPoint(-32000, -16000), QPoint(32000, 16000)), QSize(2048, 1024)},
    };
    for (const auto& c : cases) {
        WmfWriter w = StandardWmf();
        w.Box(kRectangle, c.Drawn.left(), c.Drawn.top(), c.Drawn.right(), c.Drawn.bottom());
        const QByteArray plain = w.Plain();
        const QSize s = MetafileSize(reinterpret_cast<const std::uint8_t*>(plain.constData()),
                                     std::size_t(plain.size()));
        EXPECT_NEAR(s.width(), c.Expected.width(), 2) << c.Drawn.width();
        EXPECT_NEAR(s.height(), c.Expected.height(), 2) << c.Drawn.width();
        const auto picture = TryDraw(plain);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->Pixel(s.width() / 2, s.height() / 2), kRed);
    }
}

TEST(DamagedMetafiles, BitmapsBeyondTheDrawingsBudgetEndItAsDamaged)
{
    const SmallPictures small; // one picture of 65,536 pixels; the budget adds 4 x 100 x 100
    // A run-length bitmap of 200 x 200 whose data is a single end-of-bitmap code.
    const QByteArray rle = Ints({40, 200, 200}) + Words({1, 8}) + Ints({1, 2, 0, 0, 1, 0}) +
                           Ints({0x0000FF}) + QByteArray("\x00\x01", 2);
    const auto stretched = [&](int count) {
        WmfWriter w = StandardWmf();
        w.Box(kRectangle, 0, 0, 50, 50);
        for (int i = 0; i < count; ++i)
            w.Add(0x0F43, Ints({0x00CC0020}) + Words({0, 200, 200, 0, 0, 10, 10, 90, 0}) + rle);
        w.Box(kRectangle, 60, 60, 100, 100);
        return Wmf(w);
    };
    for (const int count : {2, 3, 20}) {
        SCOPED_TRACE(count);
        const QByteArray bytes = stretched(count);
        const bool cut = count > 2; // the third bitmap is beyond the budget
        bool damaged = false;
        const auto picture = LoadNotingDamage(bytes, damaged);
        ASSERT_TRUE(picture);
        EXPECT_EQ(damaged, cut);
        ExpectPixels(*picture, {{25, 25, kRed}, {80, 80, cut ? kNone : kRed}});
    }
}

TEST(DamagedMetafiles, RasterisingBeyondTheDrawingsBudgetEndsItAsDamaged)
{
    // Polygons whose long edges cross every row (and each other), and lines dashed finely.
    const auto crossing = [](WmfWriter& w, int points) {
        QByteArray params = Words({points});
        for (int i = 0; i < points; ++i)
            params += Words({int(i * 7919L % 100), i % 2 ? 99 : 0});
        w.Add(0x0324, params);
    };
    struct Case {
        const char* Name;
        std::function<void(WmfWriter&)> Draw;
        bool Cut;
    };
    const Case cases[] = {
        {"a polygon crossing itself thousands of times", [&](WmfWriter& w) { crossing(w, 3000); },
         false},
        {"twenty polygons of 30,000 points",
         [&](WmfWriter& w) {
             for (int i = 0; i < 20; ++i)
                 crossing(w, 30000);
         },
         true},
        {"twenty thousand dashed lines",
         [](WmfWriter& w) {
             w.Pen(1, 1, 0).Select(2);
             for (int i = 0; i < 20000; ++i)
                 w.Poly(0x0325, {0, i % 100, 99, (i * 13) % 100});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WmfWriter w = StandardWmf();
        w.Box(kRectangle, 0, 0, 20, 20);
        c.Draw(w);
        w.Box(kRectangle, 80, 80, 100, 100);
        const QByteArray bytes = Wmf(w);
        bool damaged = false;
        const auto picture = LoadNotingDamage(bytes, damaged);
        ASSERT_TRUE(picture);
        EXPECT_EQ(damaged, c.Cut);
        // What came before is drawn; what comes after only when the drawing went on.
        ExpectPixels(*picture, {{10, 10, kRed}});
        if (!c.Cut) ExpectPixels(*picture, {{90, 90, kRed}});
    }
}

TEST(DamagedMetafiles, EmptyAreasAndBadHeaders)
{
    // No area: an empty picture, not an error.
    EXPECT_TRUE(LoadBytes(StandardWmf().Placeable(QRect(0, 0, 0, 50), 96)).Bitmap->Empty());
    EXPECT_TRUE(
        LoadBytes(StandardEmf().Build(QRect(QPoint(0, 0), QPoint(-1, -1)), QRect(0, 0, 1, 1)))
            .Bitmap->Empty());
    // Headers that are not sound: the load error.
    QByteArray badSize = StandardEmf().Build(100, 100);
    badSize[4] = char(0xF0); // header record longer than the file
    QByteArray badType = Wmf(StandardWmf());
    badType[22] = 7;
    for (const QByteArray& bytes : {badSize, badType, Wmf(StandardWmf()).left(30)})
        EXPECT_THROW(LoadBytes(bytes), EImageLoadError);
}

TEST(MetafileThumbnails, DrawnAtTheThumbnailSize)
{
    QTemporaryDir dir;
    EmfWriter e = StandardEmf();
    e.Add(43, {0, 0, 400, 200});
    const QString path = WriteFile(dir, "wide.emf", e.Build(400, 200));
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full" : "quick");
        TBitmap32 thumb;
        int w = 0, h = 0;
        EXPECT_TRUE(MakeThumbOfFile(path, thumb, 100, 100, full, w, h));
        EXPECT_EQ(w, 400);
        EXPECT_EQ(h, 200);
        EXPECT_EQ(thumb.Width(), 100);
        EXPECT_EQ(thumb.Height(), 50);
        ExpectPixels(thumb, {{50, 25, kRed}});
    }
}

} // namespace
