// Construction and destruction of the engine: bitmaps, tables, the control layer, and the
// document taken from a picture file, the clipboard or a blank canvas.
#include "engine/DocumentCells.h"
#include "engine/HandleGlyphs.h"
#include "engine/ImageDraw.h"
#include "engine/ShapeKinds.h"
#include "imaging/PictureLimits.h"
#include "shapes/RowCells.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

using namespace DocumentCells;

namespace {

// The original file's bytes are kept for an exact restore; beyond this size the original is
// kept only as pixels.
constexpr qint64 kMaxOriginalFileBytes = qint64(512) << 20;

// Renames from to to, never replacing an existing file.
void RenameIfFree(const QString& from, const QString& to)
{
    if (QFileInfo::exists(from) && !QFileInfo::exists(to)) QFile::rename(from, to);
}

// Sidecars of older versions: "<name>.dbie" beside "<name>.<ext>" becomes
// "<name>.<ext>.dbie", and "<picture>.dbie" becomes "<picture>.vexa".
void MigrateOldSidecars(const QString& imageFile)
{
    const QFileInfo info(imageFile);
    const QString bare = info.dir().filePath(info.completeBaseName() + QStringLiteral(".dbie"));
    // "<name>.dbie" belongs to this picture only when no other picture shares its name.
    const QStringList sameName = info.dir().entryList(
        QStringList{info.completeBaseName() + QStringLiteral(".*")}, QDir::Files);
    int pictures = 0;
    for (const QString& name : sameName)
        if (GetImageFormatByExt(name) != ifUnknown) ++pictures;
    if (pictures == 1) RenameIfFree(bare, imageFile + QStringLiteral(".dbie"));
    RenameIfFree(imageFile + QStringLiteral(".dbie"), imageFile + QStringLiteral(".vexa"));
}

} // namespace

TImageDraw::TImageDraw(const TImageDrawSource& source)
    : FOwner(source.Owner), FLanguageIndex(source.LanguageIndex),
      FSelectedIds(std::make_unique<TRow>()), FCopyProp(std::make_unique<TRow>()),
      FColorBalance(std::make_unique<TGimpColorBalance>())
{
    FOwnUndoDT = std::make_unique<TUndoJournal>();
    FUndoDT = FOwnUndoDT.get();
    FSrcBmpBitsPixelPer = source.Bpp;
    FBitmap = FOwner ? &FOwner->Bitmap() : &FNoView;
    FPropDT = source.PropDT;
    FStyleDT = source.StyleDT;
    CreateBitmapsAndTables();
    FFileName = source.ImageFile;

    if (source.Document)
        OpenStoredDocument(source);
    else if (!source.ImageFile.isEmpty() && QFileInfo(source.ImageFile).isFile())
        OpenPictureFile(source);
    else if (source.FromClipboard)
        OpenClipboardBitmap(source);
    else
        OpenBlankCanvas(source);

    if (FSrcBmpBitsPixelPer == -1)
        FSrcBmpBitsPixelPer = CellInt(*FDT->PropertyRow(), propBitsPerPixel, 32);

    FCtrBmps = BuildHandleGlyphs();
    FBrushBitmap = BuildBrushBitmap();

    // The watermark is never kept as a document object; the watermark placement adds it
    // from the watermark settings row.
    RemoveNamedShapes(QStringLiteral("Watermark"));
    ApplyWatermarkRow(source.WatermarkRow);

    const TRow& props = *FDT->PropertyRow();
    FGuidesRuler->ReadGuides(props, DocumentCells::propHorzGuides, DocumentCells::propVertGuides);
    FGuidesRuler->ReadRuler(CellText(props, DocumentCells::propRuler));

    // The control layer paints through this engine, so it joins the view last: a constructor
    // that throws before here (a sidecar too large for memory) leaves no layer behind that
    // would paint through the freed engine.
    if (FOwner) {
        TPositionedLayer* layer = FOwner->AddPositionedLayer();
        layer->SetVisible(true);
        layer->SetMouseEvents(false);
        layer->OnPaint = [this](TPositionedLayer&, TBitmap32& buffer) {
            PaintControlLayer(buffer);
        };
        FControlLayer = layer;
    }
}

TImageDraw::~TImageDraw()
{
    FreeShapes();
    if (FOwner && FControlLayer) FOwner->RemoveLayer(FControlLayer);
}

void TImageDraw::CreateBitmapsAndTables()
{
    FDT = std::make_unique<TDataTable>();
    FSelectionDT = std::make_unique<TDataTable>();
    FGuidesRuler = std::make_unique<TGuidesRuler>(*this);
    FCanvasDrag = std::make_unique<TCanvasDrag>(*this);
    FWMBmp.SetDrawMode(dmBlend);
    FWMBmp.SetCombineMode(cmMerge);
}

void TImageDraw::NewDocumentProperties(TColor canvasColor, bool transparent)
{
    FDT->SetPropCount(kPropCount);
    FDT->Props(propCanvasColor)->SetValue(int(canvasColor));
    FDT->Props(propCanvasTransparent)->SetAsBool(transparent);
}

void TImageDraw::OpenPictureFile(const TImageDrawSource& source)
{
    const QString& imageFile = source.ImageFile;
    MigrateOldSidecars(imageFile);
    FProfile = imageFile + QStringLiteral(".vexa");

    QFile file(imageFile);
    if (file.size() <= kMaxOriginalFileBytes && file.open(QIODevice::ReadOnly))
        FOriBmpFileMS = file.readAll();
    FPictureStamp = FOriBmpFileMS.isEmpty() ? StampOfFile(imageFile) : StampOfBytes(FOriBmpFileMS);
    FFileType = GetImageFormatByExt(imageFile);
    if (FFileType == ifUnknown)
        FFileType = DetectImageFormat(reinterpret_cast<const std::uint8_t*>(FOriBmpFileMS.data()),
                                      std::size_t(FOriBmpFileMS.size()));

    NewDocumentProperties(0xFFFFFF, source.Transparent);
    if (!FOriBmpFileMS.isEmpty())
        FDT->Props(propOriginalFileName)->SetText(EscapeCellText(QFileInfo(imageFile).fileName()));
    if (source.PictureToAdopt)
        FSrcBmp = std::move(*source.PictureToAdopt);
    else if (source.Picture)
        FSrcBmp = *source.Picture;
    // The original shares the working raster's pixels until an edit changes one of them.
    FOriBmp.ShareFrom(FSrcBmp);
    if (QFileInfo::exists(FProfile)) ReadSidecar(source);
}

void TImageDraw::OpenClipboardBitmap(const TImageDrawSource& source)
{
    if (source.ClipboardBitmap) FSrcBmp = *source.ClipboardBitmap;
    FOriBmp.ShareFrom(FSrcBmp);
    NewDocumentProperties(0xFFFFFF, false);
    FChanged = true;
}

void TImageDraw::OpenBlankCanvas(const TImageDrawSource& source)
{
    // A size beyond the picture limits gives an empty picture rather than a huge allocation.
    if (PictureSizeAllowed(source.Width, source.Height))
        FSrcBmp.SetSize(source.Width, source.Height);
    const TBitmap32* pattern = source.CanvasPattern;
    if (pattern && !pattern->Empty()) {
        for (int y = 0; y < FSrcBmp.Height(); ++y) {
            const TColor32* src = pattern->ScanLine(y % pattern->Height());
            TColor32* dst = FSrcBmp.ScanLine(y);
            for (int x = 0; x < FSrcBmp.Width(); ++x)
                dst[x] = src[x % pattern->Width()];
        }
        FChanged = true;
    } else if (source.Transparent) {
        FSrcBmp.Clear(clTransparentWhite32);
    } else {
        FSrcBmp.Clear(Color32FromColor(source.Color));
    }
    FOriBmp.ShareFrom(FSrcBmp);
    NewDocumentProperties(source.Color, source.Transparent);
}

void TImageDraw::RemoveNamedShapes(const QString& name)
{
    for (int i = FDT->ItemCount() - 1; i >= 0; --i) {
        TRow* row = FDT->Items(i);
        if (CellText(*row, colShapeName) != name) continue;
        DiscardShapeOfRow(row);
        FDT->RemoveItemByIndex(i);
    }
}

void TImageDraw::FreeShapes()
{
    SetCurrentShape(nullptr);
    if (!FDT) return;
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        TRow* row = FDT->Items(i);
        delete ShapeOfRow(row);
        row->SetData(nullptr);
    }
}
