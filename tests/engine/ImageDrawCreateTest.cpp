/*
 * Tests how a TImageDraw engine is built from a TImageDrawSource: blank canvases, unusable sizes,
 * clipboard pictures, picture files with their sidecar files, and adopted pictures. Each test
 * makes a TImgView32 as owner, fills a source, constructs the engine, and then checks its working
 * raster (SrcBmp), its original (OriBmp), cells of the property row and its flags. Later tests
 * check what InitBitmap does to the view, the built-in handle glyphs and stripe brush, and that
 * the engine's control layer goes away with it.
 */
#include "support/EngineFixture.h"

#include "shapes/RowCells.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Scans row by row and stops at the first pixel that differs; a bitmap with no pixels gives true
// because neither loop runs.
bool AllPixelsAre(const TBitmap32& b, TColor32 c)
{
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != c) return false;
    return true;
}

TEST(ImageDrawCreateTest, BlankCanvases)
{
    // A 2 x 1 tile, black then white; in the third case x = 0 lands on the black pixel and x = 3
    // (3 mod 2 = 1) on the white one.
    TBitmap32 pattern(2, 1, 0xFF000000u);
    pattern.SetPixel(1, 0, 0xFFFFFFFFu);
    // Each case gives the source settings, the pixels expected at (0, 2) and (3, 2), and whether
    // the new engine reports itself changed.
    const struct {
        bool Transparent;
        TColor Color;
        const TBitmap32* Pattern;
        TColor32 Pixel0, Pixel1;
        bool Changed;
    } cases[] = {
        {true, 0x123456, nullptr, 0x00FFFFFFu, 0x00FFFFFFu, false},
        {false, 0x0080FF, nullptr, 0xFFFF8000u, 0xFFFF8000u, false},
        {false, 0xFFFFFF, &pattern, 0xFF000000u, 0xFFFFFFFFu, true},
    };
    // Each case gets a fresh view and engine, so no state carries over between cases.
    for (const auto& c : cases) {
        TImgView32 view;
        TImageDrawSource source;
        source.Owner = &view;
        source.Width = 5;
        source.Height = 3;
        source.Color = c.Color;
        source.Transparent = c.Transparent;
        source.CanvasPattern = c.Pattern;
        TImageDraw engine(source);
        const TBitmap32& raster = engine.SrcBmp();
        ASSERT_EQ(raster.Width(), 5);
        EXPECT_EQ(raster.Pixel(0, 2), c.Pixel0);
        EXPECT_EQ(raster.Pixel(3, 2), c.Pixel1);
        // A pattern makes the pixels differ, so the uniform check only fits the plain colours.
        if (!c.Pattern) {
            EXPECT_TRUE(AllPixelsAre(raster, c.Pixel0));
        }
        // Only the pattern case starts out changed.
        EXPECT_EQ(engine.Changed(), c.Changed);
        // The original is built together with the working raster and holds the same pixels.
        EXPECT_EQ(engine.OriBmp().Pixel(3, 2), c.Pixel1);
        // The property row has 50 cells; cell 10 keeps the canvas colour as an int and cell 14 the
        // transparent flag.
        EXPECT_EQ(engine.DT()->PropCount(), 50);
        EXPECT_EQ(CellInt(*engine.DT()->PropertyRow(), 10), int(c.Color));
        EXPECT_EQ(CellBool(*engine.DT()->PropertyRow(), 14), c.Transparent);
        EXPECT_EQ(engine.FileType(), ifUnknown);
    }
}

// A width of 100000, a negative width and 20000 x 20000 (400 million pixels) must all end with an
// empty picture, even after InitBitmap and Draw.
TEST(ImageDrawCreateTest, HostileCanvasSizesGiveAnEmptyPicture)
{
    for (auto [w, h] : {std::pair{100000, 10}, std::pair{-5, 10}, std::pair{20000, 20000}}) {
        TImgView32 view;
        TImageDrawSource source;
        source.Owner = &view;
        source.Width = w;
        source.Height = h;
        TImageDraw engine(source);
        engine.InitBitmap();
        engine.Draw();
        EXPECT_TRUE(engine.SrcBmp().Empty()) << w << " x " << h;
    }
}

// The clipboard bitmap is copied in, and the picture counts as changed at once.
TEST(ImageDrawCreateTest, ClipboardPicturesCountAsChanged)
{
    TBitmap32 clip(4, 4, 0xFF102030u);
    TImgView32 view;
    TImageDrawSource source;
    source.Owner = &view;
    source.FromClipboard = true;
    source.ClipboardBitmap = &clip;
    source.Transparent = true; // not used for clipboard pictures
    TImageDraw engine(source);
    EXPECT_TRUE(AllPixelsAre(engine.SrcBmp(), 0xFF102030u));
    EXPECT_TRUE(engine.Changed());
    // For clipboard pictures, cells 10 and 14 hold white and false whatever the source's Color and
    // Transparent say.
    EXPECT_EQ(CellInt(*engine.DT()->PropertyRow(), 10), 0xFFFFFF);
    EXPECT_FALSE(CellBool(*engine.DT()->PropertyRow(), 14));
}

// The name holds a comma and a pipe; the bytes start with the PNG signature and continue with
// text.
TEST(ImageDrawCreateTest, PictureFileKeepsItsBytesAndEscapedName)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a,b|c.png"));
    // The explicit length keeps exactly 29 bytes: the 8-byte signature plus 21 characters.
    const QByteArray bytes("\x89PNG\r\n\x1a\n-not-really-a-picture", 29);
    WriteFile(file, bytes);
    TBitmap32 picture(3, 2, 0xFF445566u);
    TImgView32 view;
    TImageDrawSource source;
    source.Owner = &view;
    source.ImageFile = file;
    source.Picture = &picture;
    source.Bpp = 24;
    TImageDraw engine(source);
    // The file is reported as PNG even though its bytes past the signature are no picture, and the
    // pixels come from source.Picture.
    EXPECT_EQ(engine.FileType(), ifPng);
    // The sidecar profile path is the full picture path with ".vexa" appended.
    EXPECT_EQ(engine.Profile(), file + QStringLiteral(".vexa"));
    EXPECT_EQ(engine.OriBmpFileMS(), bytes);
    // Cell 4 stores the name with ',' turned into \x1a and '|' into \x1b; the literal is split so
    // that the hex escapes do not swallow the letters b and c after them.
    EXPECT_EQ(engine.DT()->Props(4)->Text(), QStringLiteral("a\x1a"
                                                            "b\x1b"
                                                            "c.png"));
    EXPECT_TRUE(AllPixelsAre(engine.SrcBmp(), 0xFF445566u));
    EXPECT_EQ(engine.SrcBmpBitsPixelPer(), 24);
    EXPECT_FALSE(engine.Changed());
    // With no sidecar on disk, nothing is found and the data file may still be saved.
    EXPECT_FALSE(engine.SidecarFound());
    EXPECT_FALSE(engine.NotSaveDataFile());
}

TEST(ImageDrawCreateTest, AdoptedPictureBecomesWorkingAndOriginalBitmaps)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.bmp"));
    WriteFile(file, QByteArray("BM"));
    TBitmap32 picture(4, 3, 0xFF102030u);
    TImgView32 view;
    TImageDrawSource source;
    source.Owner = &view;
    source.ImageFile = file;
    source.PictureToAdopt = &picture;
    TImageDraw engine(source);
    // Adopting moves the pixels: the caller's bitmap is left empty.
    EXPECT_TRUE(picture.Empty());
    ASSERT_EQ(engine.SrcBmp().Width(), 4);
    EXPECT_TRUE(AllPixelsAre(engine.SrcBmp(), 0xFF102030u));
    // The original is a bitmap of its own: raster edits leave it alone.
    engine.SrcBmp().SetPixel(0, 0, 0xFF000000u);
    EXPECT_TRUE(AllPixelsAre(engine.OriBmp(), 0xFF102030u));
}

TEST(ImageDrawCreateTest, OlderSidecarNamesAreMigratedAndNeverOverwritten)
{
    const struct {
        QStringList Existing; // files beside picture.jpg before opening
        QStringList After;    // sidecar files afterwards, with their contents as names
    } cases[] = {
        {{"picture.dbie"}, {"picture.jpg.vexa=picture.dbie"}},
        {{"picture.jpg.dbie"}, {"picture.jpg.vexa=picture.jpg.dbie"}},
        {{"picture.dbie", "picture.jpg.vexa"},
         {"picture.jpg.dbie=picture.dbie", "picture.jpg.vexa=picture.jpg.vexa"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString picturePath = dir.filePath(QStringLiteral("picture.jpg"));
        WriteFile(picturePath, "jpeg");
        // Each file's content is its own name, so the listing afterwards shows which file ended up
        // where.
        for (const QString& name : c.Existing)
            WriteFile(dir.filePath(name), name.toUtf8());
        TBitmap32 picture(2, 2, clWhite32);
        TImgView32 view;
        TImageDrawSource source;
        source.Owner = &view;
        source.ImageFile = picturePath;
        source.Picture = &picture;
        TImageDraw engine(source);

        QStringList after;
        // The listing is sorted by name and skips the picture itself.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files, QDir::Name)) {
            if (name == QStringLiteral("picture.jpg")) continue;
            QFile f(dir.filePath(name));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            after << name + u'=' + QString::fromUtf8(f.readAll());
        }
        EXPECT_EQ(after, c.After) << c.Existing.join(u' ').toStdString();
        // A sidecar found is never written over by this engine.
        const bool found = !c.After.isEmpty();
        EXPECT_EQ(engine.SidecarFound(), found);
        EXPECT_EQ(engine.NotSaveDataFile(), found);
        EXPECT_EQ(engine.FileType(), ifJpg);
    }
}

TEST(ImageDrawCreateTest, InitBitmapSizesTheViewAndReadsTheCanvas)
{
    const struct {
        bool Transparent;
        TColor Color;
        TColor32 Canvas;
    } cases[] = {{false, 0x0080FF, 0xFFFF8000u}, {true, 0x0080FF, 0xFFFFFFFFu}};
    for (const auto& c : cases) {
        TImgView32 view;
        TImageDrawSource source;
        source.Owner = &view;
        source.Width = 7;
        source.Height = 4;
        source.Color = c.Color;
        source.Transparent = c.Transparent;
        TImageDraw engine(source);
        // InitBitmap sizes the view's bitmap to the source size, here 7 x 4.
        engine.InitBitmap();
        EXPECT_EQ(view.Bitmap().Width(), 7);
        EXPECT_EQ(view.Bitmap().Height(), 4);
        EXPECT_EQ(engine.Width(), 7);
        EXPECT_EQ(engine.SrcBmpRect(), (TRect{0, 0, 7, 4}));
        EXPECT_EQ(engine.CanvasTransparent(), c.Transparent);
        EXPECT_EQ(engine.CanvasColor(), c.Canvas);
    }
}

TEST(ImageDrawCreateTest, HandleGlyphsAndStripePattern)
{
    TImgView32 view;
    auto engine = MakeBlankEngine(view, 4, 4);
    const struct {
        const TBitmap32* Glyph;
        int W, H;
        TPoint Centre;
        TColor32 CentreColor;
        TColor32 Corner;
    } cases[] = {
        {&engine->CtrBmpY(), 7, 7, {3, 3}, 0xFFFFFF00u, 0xFF000000u},
        {&engine->CtrBmpG(), 7, 7, {3, 3}, 0xFF00FF00u, 0xFF000000u},
        {&engine->CtrBmpB(), 7, 7, {3, 3}, 0xFF87CEEBu, 0xFF000000u},
        {&engine->CtrBmpW(), 6, 6, {2, 2}, 0xFFFFFFFFu, 0xFF000000u},
        {&engine->CtrBmpY2(), 7, 7, {3, 3}, 0xFFFFFFFFu, 0},
        {&engine->CtrBmpG2(), 7, 7, {3, 3}, 0xFF00FF00u, 0},
        {&engine->CtrBmpY3(), 9, 9, {4, 4}, 0xFFFFFF00u, 0},
        {&engine->CtrBmpAH(), 15, 7, {7, 3}, 0xFF0000FFu, 0},
        {&engine->CtrBmpAV(), 7, 15, {3, 7}, 0xFF0000FFu, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Glyph->Width(), c.W);
        EXPECT_EQ(c.Glyph->Height(), c.H);
        EXPECT_EQ(c.Glyph->Pixel(c.Centre.X, c.Centre.Y), c.CentreColor) << c.W << "x" << c.H;
        EXPECT_EQ(c.Glyph->Pixel(0, 0), c.Corner) << c.W << "x" << c.H;
        EXPECT_EQ(c.Glyph->DrawMode(), dmBlend);
    }
    // The arrows point along their length: the tip rows are thin.
    EXPECT_EQ(engine->CtrBmpAH().Pixel(7, 0), 0u);
    EXPECT_EQ(engine->CtrBmpAH().Pixel(0, 3), 0xFF0000FFu);
    EXPECT_EQ(engine->CtrBmpAV().Pixel(3, 0), 0xFF0000FFu);

    // Diagonal stripes: black runs per column.
    const int blackTop[8][2][2] = {{{0, 3}, {-1, -1}}, {{0, 2}, {7, 7}},   {{0, 1}, {6, 7}},
                                   {{0, 0}, {5, 7}},   {{4, 7}, {-1, -1}}, {{3, 6}, {-1, -1}},
                                   {{2, 5}, {-1, -1}}, {{1, 4}, {-1, -1}}};
    const TBitmap32& stripes = engine->BrushBitmap();
    ASSERT_EQ(stripes.Width(), 8);
    ASSERT_EQ(stripes.Height(), 8);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            bool black = false;
            for (const auto& run : blackTop[x])
                black = black || (y >= run[0] && y <= run[1]);
            EXPECT_EQ(stripes.Pixel(x, y), black ? 0xFF000000u : 0xFFFFFFFFu) << x << "," << y;
        }
}

TEST(ImageDrawCreateTest, DestroyingTheEngineRemovesItsControlLayer)
{
    TImgView32 view;
    {
        // The engine adds exactly one layer to the view: visible, and ignoring the mouse.
        auto engine = MakeBlankEngine(view, 4, 4);
        EXPECT_EQ(view.LayerCount(), 1);
        EXPECT_EQ(engine->ControlLayer(), view.Layer(0));
        EXPECT_TRUE(engine->ControlLayer()->Visible());
        EXPECT_FALSE(engine->ControlLayer()->MouseEvents());
    }
    // Leaving the scope destroys the engine, and the view's layer count drops back to 0.
    EXPECT_EQ(view.LayerCount(), 0);
}

} // namespace
