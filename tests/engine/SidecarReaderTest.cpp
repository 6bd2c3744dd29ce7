// Damaged documents: every block of a sidecar the engine wrote, cut, mis-sized or declaring
// other pixels than it holds, reads as Damaged (a newer version as Newer) without throwing;
// and a picture whose sidecar is damaged opens alone and leaves that sidecar as it was.
#include "support/EngineFixture.h"

#include "engine/DocumentCells.h"
#include "engine/SidecarBlocks.h"
#include "engine/SidecarReader.h"
#include "shapes/RowCells.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace DocumentCells;

namespace {

constexpr int kSide = 16;

// An engine on a blank 16 x 16 picture with two rectangles.
std::unique_ptr<TImageDraw> MakeDocument(TImgView32& view)
{
    auto engine = MakeBlankEngine(view, kSide, kSide);
    TRectangleRow row;
    row.Frame = {2, 2, 8, 12};
    engine->DT()->AddItem(RectangleRowText(row));
    row.Id = 2;
    row.Frame = {6, 4, 14, 14};
    engine->DT()->AddItem(RectangleRowText(row));
    engine->BuildShapesFromRows();
    return engine;
}

// A document's blocks as the reader finds them, to be changed and joined again.
struct TParts {
    QByteArray Original, Raster, Pictures, Selection;
    QString Table;
};

QByteArray Int32(std::int32_t v)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out.append(char((std::uint32_t(v) >> (8 * i)) & 0xFF));
    return out;
}

QByteArray Join(const TParts& p)
{
    const QByteArray table = p.Table.toUtf8();
    return p.Original + p.Raster + p.Pictures + p.Selection + table + Int32(int(table.size()));
}

TParts Split(const QByteArray& sidecar)
{
    const auto* end = reinterpret_cast<const unsigned char*>(sidecar.constData()) + sidecar.size();
    const qsizetype table = end[-4] | end[-3] << 8 | end[-2] << 16 | end[-1] << 24;
    TDataTable document;
    document.Init(DecodeTableText(sidecar.sliced(sidecar.size() - 4 - table, table)).value());
    const TRow& props = *document.PropertyRow();
    TParts p;
    p.Table = document.ToString(true);
    const qsizetype original = CellInt(props, propOriginalBlockSize);
    const qsizetype raster = CellInt(props, propRasterBlockSize);
    const qsizetype selection = CellInt(props, propSelectionBlockSize);
    p.Original = sidecar.left(original);
    p.Raster = sidecar.mid(original, raster);
    p.Selection = sidecar.mid(sidecar.size() - 4 - table - selection, selection);
    return p;
}

// Edits the document table's text: a property cell, or a row added.
void SetProp(TParts& p, int cell, const QString& value)
{
    TDataTable table;
    table.Init(p.Table);
    SetCellText(*table.PropertyRow(), cell, value);
    p.Table = table.ToString(true);
}

void SetProp(TParts& p, int cell, qint64 value) { SetProp(p, cell, QString::number(value)); }

// A picture object whose block is `block`, with its recorded size.
void AddPictureObject(TParts& p, const QByteArray& block, qint64 recordedSize)
{
    TDataTable table;
    table.Init(p.Table);
    TRow* row = table.AddItem(QStringLiteral("9,%1").arg(shSmall));
    SetCellText(*row, colPictureBlockSize, QString::number(recordedSize));
    p.Table = table.ToString(true);
    p.Pictures += block;
}

// The zlib stream of the bytes, as the sidecar's compressed blocks hold it.
QByteArray Zlib(const QByteArray& bytes) { return qCompress(bytes).mid(4); }

QByteArray Bmp(int width, int height)
{
    QByteArray bmp = EncodeBmp32(TBitmap32(kSide, kSide, 0xFF808080u));
    const QByteArray w = Int32(width), h = Int32(height);
    bmp.replace(18, 4, w);
    bmp.replace(22, 4, h);
    return bmp;
}

// The sidecar an engine writes next to its picture, and the in-memory form.
struct TValid {
    QByteArray File, Memory;
};

const TValid& Valid()
{
    static const TValid valid = [] {
        TImgView32 view;
        auto engine = MakeDocument(view);
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("p.png"));
        EXPECT_TRUE(engine->SaveAs(picture).SidecarWritten);
        return TValid{ReadFile(picture + QStringLiteral(".vexa")), engine->SaveToStream()};
    }();
    return valid;
}

TEST(SidecarReaderTest, SidecarsTheEngineWritesReadWhole)
{
    for (const bool inMemory : {false, true}) {
        const QByteArray& bytes = inMemory ? Valid().Memory : Valid().File;
        TReadDocument document;
        ASSERT_EQ(ReadDocumentBytes(bytes, inMemory, document), TDocumentReadResult::Read);
        EXPECT_EQ(document.Table->ItemCount(), 2);
        EXPECT_EQ(document.Raster.Width(), kSide);
        EXPECT_EQ(document.Raster.Pixel(5, 5), 0xFFFFFFFFu);
        EXPECT_EQ(Join(Split(bytes)), bytes) << inMemory;
    }
    // The parts join again into a sidecar that reads, picture objects too.
    TParts p = Split(Valid().File);
    const QByteArray picture = DeflateBmp32(TBitmap32(3, 2, 0xFF204080u));
    AddPictureObject(p, picture, picture.size());
    TReadDocument document;
    ASSERT_EQ(ReadDocumentBytes(Join(p), false, document), TDocumentReadResult::Read);
    ASSERT_EQ(document.Pictures.size(), 1u);
    EXPECT_EQ(document.Pictures[0].second.Pixel(2, 1), 0xFF204080u);
}

struct TCase {
    std::string Name;
    bool InMemory = false;
    std::function<QByteArray(TParts)> Build;
    TDocumentReadResult Expected = TDocumentReadResult::Damaged;
};

std::vector<TCase> DamagedCases()
{
    using R = TDocumentReadResult;
    const auto edit = [](std::function<void(TParts&)> change) {
        return [change](TParts p) {
            change(p);
            return Join(p);
        };
    };
    const auto prop = [edit](int cell, qint64 value) {
        return edit([=](TParts& p) { SetProp(p, cell, value); });
    };
    const auto replaceRaster = [edit](QByteArray block) {
        return edit([block](TParts& p) {
            p.Raster = block;
            SetProp(p, propRasterBlockSize, block.size());
        });
    };
    const auto lengthField = [](std::int32_t length) {
        return [length](TParts p) { return Join(p).chopped(4) + Int32(length); };
    };
    const QByteArray pixels = EncodeBmp32(TBitmap32(kSide, kSide, 0xFF808080u));
    const QByteArray picture = DeflateBmp32(TBitmap32(3, 2, 0xFF204080u));

    std::vector<TCase> cases = {
        {"raster size past the data", false, prop(propRasterBlockSize, 1 << 30)},
        {"raster size one byte long", false,
         edit([](TParts& p) { SetProp(p, propRasterBlockSize, p.Raster.size() + 1); })},
        {"original size one byte short", false,
         edit([](TParts& p) { SetProp(p, propOriginalBlockSize, p.Original.size() - 1); })},
        {"selection size past the data", false, prop(propSelectionBlockSize, 1 << 30)},
        {"picture object size past the data", false,
         edit([picture](TParts& p) { AddPictureObject(p, picture, picture.size() + 1000); })},
        {"length field 0", false, lengthField(0)},
        {"length field negative", false, lengthField(-1)},
        {"length field most negative", false, lengthField(INT32_MIN)},
        {"length field beyond the data", false,
         [](TParts p) {
             const QByteArray bytes = Join(p);
             return bytes.chopped(4) + Int32(int(bytes.size()));
         }},
        {"raster size 0", false, prop(propRasterBlockSize, 0)},
        {"raster size negative", false, prop(propRasterBlockSize, -1)},
        {"original size 0", false, prop(propOriginalBlockSize, 0)},
        {"original size negative", false, prop(propOriginalBlockSize, -1)},
        {"selection size negative", false, prop(propSelectionBlockSize, -1)},
        {"picture object size negative", false,
         edit([](TParts& p) { AddPictureObject(p, QByteArray(), -5); })},
        {"version 14", false, prop(propVersion, 14), R::Newer},
        {"version 1000", false, prop(propVersion, 1000), R::Newer},
        {"version 14 in memory", true, prop(propVersion, 14), R::Newer},
        {"version 9", false, prop(propVersion, 9)},
        {"version 0", false, prop(propVersion, 0)},
        {"version not a number", false,
         edit([](TParts& p) { SetProp(p, propVersion, QStringLiteral("x")); })},
        {"table text neither UTF-8 nor GB18030", false,
         [](TParts p) {
             SetProp(p, 60, QStringLiteral("@@"));
             const QByteArray table = p.Table.toUtf8().replace("@@", "\xFF\xFF");
             return p.Original + p.Raster + p.Pictures + p.Selection + table +
                    Int32(int(table.size()));
         }},
        {"selection without its tags", false, edit([](TParts& p) {
             p.Selection = p.Selection.mid(11).chopped(12);
             SetProp(p, propSelectionBlockSize, p.Selection.size());
         })},
        {"selection without its closing tag", false, edit([](TParts& p) {
             p.Selection.chop(12);
             SetProp(p, propSelectionBlockSize, p.Selection.size());
         })},
        {"zlib raster cut short", false, edit([](TParts& p) {
             p.Raster.chop(6);
             SetProp(p, propRasterBlockSize, p.Raster.size());
         })},
        {"zlib original cut short", false, edit([](TParts& p) {
             p.Original.chop(6);
             SetProp(p, propOriginalBlockSize, p.Original.size());
         })},
        {"zlib picture object cut short", false, edit([picture](TParts& p) {
             AddPictureObject(p, picture.chopped(6), picture.size() - 6);
         })},
        {"zlib raster with bytes after its stream", false, edit([](TParts& p) {
             p.Raster += "tail";
             SetProp(p, propRasterBlockSize, p.Raster.size());
         })},
        {"zlib raster inflating to more than its header declares", false,
         replaceRaster(Zlib(pixels + QByteArray(64, '\0')))},
        {"zlib raster inflating to less than its header declares", false,
         replaceRaster(Zlib(pixels.chopped(4)))},
        {"zlib picture object inflating to more than its header declares", false,
         edit([](TParts& p) {
             const QByteArray block = Zlib(EncodeBmp32(TBitmap32(3, 2)) + "more");
             AddPictureObject(p, block, block.size());
         })},
        {"zlib raster wider than the limits", false, replaceRaster(Zlib(Bmp(40000, 1)))},
        {"zlib raster larger than the limits", false, replaceRaster(Zlib(Bmp(20000, 20000)))},
        {"zlib raster within the limits, far more than its block holds", false,
         replaceRaster(Zlib(Bmp(16384, 16384)))},
        {"zlib raster of 24-bit pixels", false,
         replaceRaster(Zlib(QByteArray(pixels).replace(28, 1, "\x18")))},
        {"plain raster cut short", true, edit([](TParts& p) {
             p.Raster.chop(4);
             SetProp(p, propRasterBlockSize, p.Raster.size());
         })},
        {"plain raster wider than the limits", true, replaceRaster(Bmp(40000, 1))},
        {"plain raster larger than the limits", true, replaceRaster(Bmp(20000, -20000))},
        {"plain raster in a file", false, replaceRaster(pixels)},
    };
    // The document cut off inside each of its blocks.
    for (const bool inMemory : {false, true}) {
        const TParts p = Split(inMemory ? Valid().Memory : Valid().File);
        const qsizetype ends[] = {p.Original.size(), p.Raster.size(), p.Selection.size(),
                                  p.Table.toUtf8().size(), 4};
        qsizetype start = 0;
        for (const qsizetype length : ends) {
            for (const qsizetype cut : {start + 1, start + length / 2, start + length - 1})
                cases.push_back({"cut at " + std::to_string(cut) + (inMemory ? " in memory" : ""),
                                 inMemory, [cut](TParts q) { return Join(q).left(cut); }});
            start += length;
        }
    }
    return cases;
}

TEST(SidecarReaderTest, DamagedBlocksAreRefused)
{
    for (const TCase& c : DamagedCases()) {
        SCOPED_TRACE(c.Name);
        const QByteArray bytes = c.Build(Split(c.InMemory ? Valid().Memory : Valid().File));
        TReadDocument document;
        TDocumentReadResult result = TDocumentReadResult::Read;
        EXPECT_NO_THROW(result = ReadDocumentBytes(bytes, c.InMemory, document));
        EXPECT_EQ(result, c.Expected);
    }
}

// A picture whose saved sidecar is replaced by spoil(sidecar) opens alone in that state, and
// its save leaves the spoilt sidecar as it was.
void ExpectOpensAloneKeepingTheSidecar(const std::function<QByteArray(const QByteArray&)>& spoil,
                                       TSidecarState expected)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.png"));
    const QString sidecar = file + QStringLiteral(".vexa");
    TImgView32 writerView;
    ASSERT_TRUE(MakeDocument(writerView)->SaveAs(file).Written);
    const QByteArray spoilt = spoil(ReadFile(sidecar));
    WriteFile(sidecar, spoilt);

    TBitmap32 picture(kSide, kSide, 0xFF445566u);
    TImgView32 view;
    TImageDrawSource source;
    source.Owner = &view;
    source.ImageFile = file;
    source.Picture = &picture;
    TImageDraw engine(source);
    engine.InitBitmap();
    EXPECT_EQ(engine.SidecarState(), expected);
    EXPECT_TRUE(engine.NotSaveDataFile());
    EXPECT_EQ(engine.DT()->ItemCount(), 0);
    EXPECT_EQ(engine.SrcBmp().Pixel(5, 5), 0xFF445566u);

    const TSaveResult saved = engine.Save();
    EXPECT_TRUE(saved.Written);
    EXPECT_FALSE(saved.SidecarWritten);
    EXPECT_EQ(ReadFile(sidecar), spoilt);
}

TEST(SidecarReaderTest, DamagedSidecarLeavesThePictureAloneAndIsNotWrittenOver)
{
    ExpectOpensAloneKeepingTheSidecar([](const QByteArray& whole) { return whole.chopped(40); },
                                      TSidecarState::Damaged);
}

TEST(SidecarReaderTest, PictureObjectsBeyondTheDocumentBudgetAreRefusedBeforeInflating)
{
    // Blocks that hold only a header: inflating one would find it cut short, so TooLarge
    // shows that the budget is counted from the headers before anything is inflated.
    using R = TDocumentReadResult;
    const QByteArray quarter = Zlib(Bmp(8192, 8192)); // 2^26 pixels declared
    const QByteArray whole = Zlib(Bmp(16384, 16384)); // 2^28 pixels declared
    const struct {
        const char* Name;
        std::vector<QByteArray> Blocks;
        R Expected;
    } cases[] = {
        {"four 8192 x 8192 objects", {quarter, quarter, quarter, quarter}, R::TooLarge},
        {"one object of the largest picture", {whole}, R::TooLarge},
        {"two 8192 x 8192 objects: within the budget, then cut short",
         {quarter, quarter},
         R::Damaged},
        {"an object whose header is not a picture",
         {quarter, QByteArray("not a zlib stream")},
         R::Damaged},
    };
    for (const auto& c : cases) {
        for (const bool inMemory : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (inMemory ? " in memory" : ""));
            TParts p = Split(inMemory ? Valid().Memory : Valid().File);
            for (const QByteArray& block : c.Blocks)
                AddPictureObject(p, block, block.size());
            TReadDocument document;
            EXPECT_EQ(ReadDocumentBytes(Join(p), inMemory, document), c.Expected);
            EXPECT_TRUE(document.Pictures.empty());
        }
    }

    // A picture beside such a sidecar opens alone and keeps the sidecar.
    ExpectOpensAloneKeepingTheSidecar(
        [&](const QByteArray& whole) {
            TParts parts = Split(whole);
            for (int i = 0; i < 4; ++i)
                AddPictureObject(parts, quarter, quarter.size());
            return Join(parts);
        },
        TSidecarState::TooLarge);
}

} // namespace
