#pragma once
// TImageDraw: the editing engine of one open picture. It keeps the original picture, the
// working raster and the objects drawn over it (one row of the document table per object),
// composes them into the view's bitmap, and paints handles and tool feedback on a control
// layer above the view. It never shows anything itself: the window wires the events and
// feeds input.
//
// The view (TImgView32) must outlive the engine: the engine removes its control layer from
// the view when it is destroyed.
#include "datatable/DataTable.h"
#include "engine/ShapeRasters.h"
#include "imaging/ColorBalance.h"
#include "imaging/ImageFormat.h"
#include "kit/Bitmap32.h"
#include "kit/ViewModel.h"
#include "shapes/EngineTypes.h"
#include "shapes/Geometry.h"
#include "shapes/ImgShape.h"
#include "shapes/ShapeOwner.h"
#include "shapes/VectorGraphics.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <memory>

// Where a new engine takes its document from; the first source that applies wins: a picture
// file (ImageFile exists; Picture is its decoded bitmap), the clipboard bitmap
// (FromClipboard), else a blank Width x Height canvas.
struct TImageDrawSource {
    TImgView32* Owner = nullptr;
    const TBitmap32* ClipboardBitmap = nullptr;
    const TBitmap32* Picture = nullptr;
    // A decoded picture the engine takes over (left empty): saves copying a large picture.
    TBitmap32* PictureToAdopt = nullptr;
    TDataTable* PropDT = nullptr;
    TDataTable* StyleDT = nullptr;
    const TBitmap32* CanvasPattern = nullptr;
    const TRow* WatermarkRow = nullptr;
    QString ImageFile;
    int LanguageIndex = 0;
    bool FromClipboard = false;
    int Width = 0;
    int Height = 0;
    TColor Color = 0xFFFFFF;
    bool Transparent = false;
    // Colour depth of the picture; -1 takes it from property cell 5.
    int Bpp = -1;
};

class TImageDraw : public TShapeOwner {
public:
    using TNotifyEvent = std::function<void(TImageDraw* sender)>;
    using TGodoDoneEvent =
        std::function<void(TImageDraw* sender, int v1, int v2, int v3, int v4, int v5, int v6,
                           int v7, bool b1, const QString& stateName)>;
    using TProcessingDoneEvent =
        std::function<void(TImageDraw* sender, TProcessingMode mode, bool boolData)>;
    using TRulerChangedEvent =
        std::function<void(TImageDraw* sender, int x1, int y1, int x2, int y2)>;

    explicit TImageDraw(const TImageDrawSource& source);
    ~TImageDraw() override;
    TImageDraw(const TImageDraw&) = delete;
    TImageDraw& operator=(const TImageDraw&) = delete;

    // ---- Composition
    // Sizes the view bitmap to the working raster, reads the canvas colour, refreshes
    // SrcBmpRect and the watermark layer. Call after anything that changes the picture size.
    void InitBitmap();
    // Recomposes the view bitmap: working raster, watermark, then every visible object.
    void Draw();
    // Draws every visible object except crop frames and selections onto ABitmap.
    void DrawTo(TBitmap32& ABitmap);
    // Paints the control layer into the view's screen buffer (the layer's paint handler).
    void PaintControlLayer(TBitmap32& buffer);

    // ---- State
    void SetChanged(bool IsSaveUndo);
    void ShapeStateChanged() override;
    void SrcBmpToSrcBmp_A();
    void SrcBmpToOriBmp();
    void PixelsTest();

    // ---- Objects attached to rows
    // The object of a document row (null for a row of a kind without an object).
    static TImgShape* ShapeOfRow(const TRow* row);
    // Builds the object of every row from its cells (replacing any it had).
    void BuildShapesFromRows();

    // ---- Properties
    TControlMode ControlMode() const { return FControlMode; }
    void SetControlMode(TControlMode mode);
    float Scale() const override { return FScale; }
    void SetScale(float scale);
    int OffsetHorz() const override;
    int OffsetVert() const override;
    int Width() const { return FBitmap->Width(); }
    int Height() const { return FBitmap->Height(); }
    int ScaleWidth() const { return RoundHalfEven(Width() * double(FScale)); }
    int ScaleHeight() const { return RoundHalfEven(Height() * double(FScale)); }
    QString TimeString() const { return FTimeString; }
    void SetTimeString(const QString& s);

    TBitmap32* Bitmap() override { return FBitmap; }
    bool KnownOpaque(const TBitmap32& bitmap) const override;
    TImgView32* Owner() const { return FOwner; }
    TPositionedLayer* ControlLayer() const { return FControlLayer; }
    TBitmap32& OriBmp() { return FOriBmp; }
    const QByteArray& OriBmpFileMS() const { return FOriBmpFileMS; }
    TBitmap32& OriBmpThumb() { return FOriBmpThumb; }
    bool OriBmpThumbChanged() const { return FOriBmpThumbChanged; }
    TBitmap32& SrcBmp() { return FSrcBmp; }
    bool SrcBmpChanged() const { return FSrcBmpChanged; }
    void SetSrcBmpChanged(bool v) { FSrcBmpChanged = v; }
    TBitmap32& SrcBmp_A() { return FSrcBmp_A; }
    bool SrcBmp_AChanged() const { return FSrcBmp_AChanged; }
    TBitmap32& SrcBmp_T() { return FSrcBmp_T; }
    TBitmap32& SrcBmp_T2() { return FSrcBmp_T2; }
    TBitmap32& WMBmp() { return FWMBmp; }
    const TRect& SrcBmpRect() const { return FSrcBmpRect; }
    int SrcBmpBitsPixelPer() const { return FSrcBmpBitsPixelPer; }
    const THandleGlyphs& HandleGlyphs() const override { return FCtrBmps; }
    const TBitmap32& CtrBmpY() const { return FCtrBmps.Y; }
    const TBitmap32& CtrBmpG() const { return FCtrBmps.G; }
    const TBitmap32& CtrBmpB() const { return FCtrBmps.B; }
    const TBitmap32& CtrBmpW() const { return FCtrBmps.W; }
    const TBitmap32& CtrBmpY2() const { return FCtrBmps.Y2; }
    const TBitmap32& CtrBmpG2() const { return FCtrBmps.G2; }
    const TBitmap32& CtrBmpY3() const { return FCtrBmps.Y3; }
    const TBitmap32& CtrBmpAH() const { return FCtrBmps.AH; }
    const TBitmap32& CtrBmpAV() const { return FCtrBmps.AV; }
    const TBitmap32& BrushBitmap() const { return FBrushBitmap; }
    TDataTable* DT() const { return FDT.get(); }
    TDataTable* SelectionDT() const { return FSelectionDT.get(); }
    TDataTable* PropDT() const { return FPropDT; }
    TDataTable* StyleDT() const { return FStyleDT; }
    TRow* SelectedIds() const { return FSelectedIds.get(); }
    TRow* CopyProp() const { return FCopyProp.get(); }
    TGimpColorBalance& ColorBalance() { return *FColorBalance; }
    QString FileName() const { return FFileName; }
    QString Profile() const { return FProfile; }
    TImageFormat FileType() const { return FFileType; }
    bool UndoRedoing() const { return FUndoRedoing; }
    QString MsgString() const { return FMsgString; }
    int Count() const { return FCount; }
    bool CanvasTransparent() const { return FCanvasTransparent; }
    TColor32 CanvasColor() const { return FCanvasColor; }
    int CanvasCtrIndex() const { return FCanvasCtrIndex; }
    void SetCanvasCtrIndex(int v) { FCanvasCtrIndex = v; }
    const std::array<TRect, 9>& CanvasCtrRect() const { return FCanvasCtrRect; }
    // A sidecar of the picture was found; it is read by the edit-data reader, and until then
    // this engine never writes one (NotSaveDataFile stays set).
    bool SidecarFound() const { return FSidecarFound; }

    bool Changed() const { return FChanged; }
    void SetChangedFlag(bool v) { FChanged = v; }
    bool Modified() const { return FModified; }
    void SetModified(bool v) { FModified = v; }
    bool Busing() const { return FBusing; }
    void SetBusing(bool v) { FBusing = v; }
    bool PixelsTesting() const { return FPixelsTesting; }
    void SetPixelsTesting(bool v) { FPixelsTesting = v; }
    bool NotSaveDataFile() const { return FNotSaveDataFile; }
    void SetNotSaveDataFile(bool v) { FNotSaveDataFile = v; }
    bool PressCtl() const { return FPressCtl; }
    void SetPressCtl(bool v) { FPressCtl = v; }
    bool PressSht() const override { return FPressSht; }
    void SetPressSht(bool v) { FPressSht = v; }
    bool PressAlt() const { return FPressAlt; }
    void SetPressAlt(bool v) { FPressAlt = v; }
    bool LeftMouseDown() const { return FLeftMouseDown; }
    void SetLeftMouseDown(bool v) { FLeftMouseDown = v; }
    int LanguageIndex() const { return FLanguageIndex; }
    void SetLanguageIndex(int v) { FLanguageIndex = v; }
    int CanvasCtrDx() const { return FCanvasCtrDx; }
    void SetCanvasCtrDx(int v) { FCanvasCtrDx = v; }
    int CanvasCtrDy() const { return FCanvasCtrDy; }
    void SetCanvasCtrDy(int v) { FCanvasCtrDy = v; }
    int CanvasDx() const { return FCanvasDx; }
    void SetCanvasDx(int v) { FCanvasDx = v; }
    int CanvasDy() const { return FCanvasDy; }
    void SetCanvasDy(int v) { FCanvasDy = v; }
    float CropFixedRate() const override { return FCropFixedRate; }
    void SetCropFixedRate(float v) { FCropFixedRate = v; }

    // Tool state read by the control layer (set by the window while a tool is active).
    int MovedX() const { return FMovedX; }
    int MovedY() const { return FMovedY; }
    void SetMoved(int x, int y)
    {
        FMovedX = x;
        FMovedY = y;
    }
    TShapeType ToolType() const { return FToolType; }
    void SetToolType(TShapeType t) { FToolType = t; }
    TProcessBitmapMode ProcessMode() const { return FProcessMode; }
    void SetProcessMode(TProcessBitmapMode m) { FProcessMode = m; }
    int ProcessWidth() const { return FProcessWidth; }
    void SetProcessWidth(int w) { FProcessWidth = w; }
    TEffectMode EffectMode() const { return FEffectMode; }
    void SetEffectMode(TEffectMode m) { FEffectMode = m; }
    const TRect& EffectDrawRect() const { return FEffectDrawRect; }
    void SetEffectDrawRect(const TRect& r) { FEffectDrawRect = r; }
    TColor EffectDrawColor() const { return FEffectDrawColor; }
    void SetEffectDrawColor(TColor c) { FEffectDrawColor = c; }
    bool ShapeCreating() const { return FShapeCreating; }
    void SetShapeCreating(bool v) { FShapeCreating = v; }
    TImgShape* CurrentShape() const { return FCurrentShape; }
    void SetCurrentShape(TImgShape* shape);
    int ShapeId() const { return FShapeId; }
    TShapeType ObjectType() const { return FObjectType; }

    // ---- Events (fired synchronously with the engine as sender)
    TNotifyEvent OnShapeSelected;
    TNotifyEvent OnShapeModified;
    TNotifyEvent OnShapeStateChanged;
    TNotifyEvent OnSrcBmp_AChanged;
    TNotifyEvent OnOriBmpChanged;
    TGodoDoneEvent OnGodoDone;
    TProcessingDoneEvent OnProcessingDone;
    TNotifyEvent OnTimeStringChanged;
    TRulerChangedEvent OnRulerChanged;
    TNotifyEvent OnChanged;
    TNotifyEvent OnCountChanged;

private:
    // Construction steps, by source of the document.
    void CreateBitmapsAndTables();
    void OpenPictureFile(const TImageDrawSource& source);
    void OpenClipboardBitmap(const TImageDrawSource& source);
    void OpenBlankCanvas(const TImageDrawSource& source);
    void NewDocumentProperties(TColor canvasColor, bool transparent);
    void RemoveNamedShapes(const QString& name);
    // Deletes the object of a document row (unselected, no longer current) and detaches it.
    void DiscardShapeOfRow(TRow* row);
    void FreeShapes();

    void ShapeSelectionChanged(int shapeId, bool selected) override;

    // Control layer parts.
    void PaintBrushCursor(TBitmap32& buffer);
    void PaintEffectRect(TBitmap32& buffer);
    void PaintObjectHandles(TBitmap32& buffer);
    void PaintCanvasHandles(TBitmap32& buffer);
    void PaintCanvasResizeFeedback(TBitmap32& buffer);

    // View
    TImgView32* FOwner = nullptr;
    TPositionedLayer* FControlLayer = nullptr;
    TControlMode FControlMode = cmObject;
    float FScale = 1.0f;
    TBitmap32* FBitmap = nullptr;
    TGPFont FBitmapFont{QStringLiteral("Tahoma"), 12, 0};
    TBitmap32 FNoView; // composition target when the engine runs without a view
    // Set while Draw composes over a fully opaque raster (objects keep it opaque).
    bool FComposingOpaque = false;
    TShapeRasters FShapeRasters;

    // Canvas handles (index 1..8; 0 unused)
    std::array<TRect, 9> FCanvasCtrRect{};
    int FCanvasCtrIndex = 0;
    int FCanvasCtrDx = 0;
    int FCanvasCtrDy = 0;
    int FCanvasDx = 0;
    int FCanvasDy = 0;

    // Input state
    bool FPressCtl = false;
    bool FPressSht = false;
    bool FPressAlt = false;
    bool FLeftMouseDown = false;
    int FMovedX = 0;
    int FMovedY = 0;
    int FLastMoveOffsetX = 0;
    int FLastMoveOffsetY = 0;

    // File
    QString FFileName;
    TImageFormat FFileType = ifUnknown;
    QString FProfile;
    int FLanguageIndex = 0;
    bool FChanged = false;
    bool FModified = false;
    bool FNotSaveDataFile = false;
    bool FSidecarFound = false;

    // Tables
    std::unique_ptr<TDataTable> FDT;
    std::unique_ptr<TDataTable> FSelectionDT;
    TDataTable* FPropDT = nullptr;
    TDataTable* FStyleDT = nullptr;
    std::unique_ptr<TRow> FSelectedIds;
    std::unique_ptr<TRow> FCopyProp;

    // Undo
    int FUndoIndex = 0;
    bool FUndoRedoing = false;
    int FUndoTempCount = 0;
    bool FSaveUndoDone = false;

    // Adjustments
    int FBrightnessValue = 0;
    int FContrastValue = 0;
    int FHueValue = 0;
    int FSaturationValue = 0;
    int FBalanceRedValue = 0;
    int FBalanceGreenValue = 0;
    int FBalanceBlueValue = 0;
    bool FBalanceLuminosity = true;
    std::unique_ptr<TGimpColorBalance> FColorBalance;

    // Bitmaps
    TBitmap32 FOriBmp;
    QByteArray FOriBmpFileMS;
    TBitmap32 FOriBmpThumb;
    bool FOriBmpThumbChanged = true;
    TBitmap32 FSrcBmp;
    bool FSrcBmpChanged = false;
    TBitmap32 FSrcBmp_A;
    bool FSrcBmp_AChanged = false;
    TBitmap32 FSrcBmp_T;
    TBitmap32 FSrcBmp_T2;
    TRect FSrcBmpRect;
    int FSrcBmpBitsPixelPer = 32;
    THandleGlyphs FCtrBmps;
    TBitmap32 FBrushBitmap;

    // Watermark layer (rendered by the watermark placement)
    TBitmap32 FWMBmp;
    bool FWMEnabled = false;

    // Objects
    int FShapeId = -1;
    bool FShapeCreating = false;
    TImgShape* FCurrentShape = nullptr;
    TShapeType FObjectType = shNone;
    TShapeType FToolType = shNone;

    // Paint tools
    TProcessBitmapMode FProcessMode = pbmPencil;
    int FProcessWidth = 1;
    int FGradientStartX = kAnchorNotSet;
    int FProcessStartX = kAnchorNotSet;
    bool FAntialiasing = true;

    // Canvas
    TColor32 FCanvasColor = 0xFFFFFFFFu;
    bool FCanvasTransparent = false;

    // Crop
    int FCropRateIndex = -2;
    float FCropFixedRate = -1;

    // Guides and ruler (filled by the guide and ruler code)
    std::unique_ptr<TRow> FHorzGuidesRow;
    std::unique_ptr<TRow> FVertGuidesRow;
    int FHorzGuidesIndex = -1;
    int FVertGuidesIndex = -1;
    int FRulerPickMode = -1;

    // Effect drawing
    TEffectMode FEffectMode = emNone;
    TRect FEffectDrawRect;
    TColor FEffectDrawColor = 0;

    // Status
    bool FBusing = false;
    bool FPixelsTesting = false;
    QString FMsgString;
    QString FTimeString;
    int FCount = 0;
};
